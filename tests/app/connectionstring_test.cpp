/*
 * Checks the texts that describe a database connection: the twelve-piece string from build(), the
 * text driverText() makes for an ODBC driver or for SQLite, the choice among installed SQL Server
 * drivers and the keywords made from one. Most tests are tables: a case struct with a PrintTo
 * overload, a parameterized fixture, and a list whose lambda turns the case's name into the test's
 * name. Outside Windows one test goes past the text: it opens a Data::TDM against a local
 * FakeSqlServer and compares the recorded login with the values put in.
 */
#include "app/connectionstring.h"
#include "data/tdm.h"
#include "support/fakesqlserver.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using App::ConnectionString;
using App::ConnectionValues;

namespace {

struct TextCase
{
    // Becomes part of the test's name, so it must be unique in its list and hold only ASCII
    // letters, digits or underscores, or GoogleTest rejects it.
    const char *name;
    // Filled by position: password, user name, database, data source. Swapping two of them still
    // compiles, since all four are strings.
    ConnectionValues values;
    // UTF-8 bytes, decoded before the comparison because the text may hold letters such as Ş.
    const char *expected;
};

// Failure reports name the case, not its bytes.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

class ConnectionStringText : public ::testing::TestWithParam<TextCase>
{};

// Compares the whole string, so a moved piece, a changed fixed setting or a semicolon after the
// last piece fails as surely as a wrong value.
TEST_P(ConnectionStringText, IsTheTwelvePiecesInOrder)
{
    // The workstation is the same for the whole table, which is why it is written out in each
    // expected text and is not a field of the case.
    EXPECT_EQ(ConnectionString::build(GetParam().values, u"MUHASEBE-PC"_s),
              QString::fromUtf8(GetParam().expected));
}

// directoryDataSource() joins host, instance and port as host\instance,port; the backslash is
// doubled only in the C++ literal. Empty host, empty instance and port 0 therefore give "\,0": the
// separators stay, and the empty values leave "Password=;" and the like without dropping a piece.
INSTANTIATE_TEST_SUITE_P(
    Values,
    ConnectionStringText,
    ::testing::Values(
        TextCase{"DirectoryValues",
                 {u"Gizli1"_s,
                  u"b2b"_s,
                  u"VODRA2024"_s,
                  ConnectionString::directoryDataSource(u"85.105.12.7"_s, u"SQLEXPRESS"_s, 1433)},
                 "Provider=SQLOLEDB.1;Password=Gizli1;Persist Security Info=True;User ID=b2b;"
                 "Initial Catalog=VODRA2024;Data Source=85.105.12.7\\SQLEXPRESS,1433;"
                 "Use Procedure for Prepare=1;Auto Translate=True;Packet Size=4096;"
                 "Workstation ID=MUHASEBE-PC;Use Encryption for Data=False;"
                 "Tag with column collation when possible=False"},
        // the override's Server is taken as it stands, whatever its form
        TextCase{"OverrideValues",
                 {u"Şifre 2"_s, u"sa"_s, u"VODRA_TEST"_s, u"sunucu.yerel,1500"_s},
                 "Provider=SQLOLEDB.1;Password=Şifre 2;Persist Security Info=True;User ID=sa;"
                 "Initial Catalog=VODRA_TEST;Data Source=sunucu.yerel,1500;"
                 "Use Procedure for Prepare=1;Auto Translate=True;Packet Size=4096;"
                 "Workstation ID=MUHASEBE-PC;Use Encryption for Data=False;"
                 "Tag with column collation when possible=False"},
        // what a directory without this distributor's row would give
        TextCase{"EmptyDirectoryRow",
                 {{}, {}, {}, ConnectionString::directoryDataSource({}, {}, 0)},
                 "Provider=SQLOLEDB.1;Password=;Persist Security Info=True;User ID=;"
                 "Initial Catalog=;Data Source=\\,0;"
                 "Use Procedure for Prepare=1;Auto Translate=True;Packet Size=4096;"
                 "Workstation ID=MUHASEBE-PC;Use Encryption for Data=False;"
                 "Tag with column collation when possible=False"}),
    [](const auto &info) { return std::string(info.param.name); });

// --- what the driver gets ------------------------------------------------------------------

struct HostileCase
{
    const char *name;
    // This and the next three fields are UTF-8 and go through fromUtf8() before use; a blank at
    // either end is part of the value and must survive.
    const char *password;
    const char *userName;
    const char *database;
    // Not a member of ConnectionValues: it is passed separately, stands under WSID in the driver
    // text and is recorded by the server as the login's host name.
    const char *workstation;
    // Which value unixODBC with FreeTDS cannot read back whole (it holds "};"); nullptr: none.
    // The Windows driver manager reads every value.
    const char *refusedOnFreeTds;
};

// Failure reports name the case, not its bytes.
void PrintTo(const HostileCase &c, std::ostream *os)
{
    *os << c.name;
}

// Feeds one list of values to two tests: one reads the driver text itself on any platform, the
// other sends it through a real login and is compiled only outside Windows.
class DriverTextWithHostileValues : public ::testing::TestWithParam<HostileCase>
{
protected:
    // Hides the platform difference from the tests: on Windows each case must yield a text,
    // elsewhere a case with refusedOnFreeTds set must yield none.
    static const char *refused()
    {
#ifdef Q_OS_WIN
        return nullptr;
#else
        return GetParam().refusedOnFreeTds;
#endif
    }
};

#ifndef Q_OS_WIN
// The data module hands the driver text to the real ODBC driver, which logs in to a server that
// records the login: every value arrives whole, and at the server the values name.
TEST_P(DriverTextWithHostileValues, ReachesTheServerAsTyped)
{
    const HostileCase &c = GetParam();
    FakeSqlServer server;
    // Fatal on failure, because the port read from the server below is of use only while it
    // listens.
    ASSERT_TRUE(server.isListening());
    // The data source goes through directoryDataSource() with the fake server's own port, so the
    // login arrives there only if host and port come through the driver text intact.
    const ConnectionValues values{QString::fromUtf8(c.password),
                                  QString::fromUtf8(c.userName),
                                  QString::fromUtf8(c.database),
                                  ConnectionString::directoryDataSource(u"127.0.0.1"_s,
                                                                        u"MAIN"_s,
                                                                        server.port())};
    const QString workstation = QString::fromUtf8(c.workstation);
    QString error;
    const std::optional<QString> driverText = ConnectionString::driverText(values,
                                                                           workstation,
                                                                           Data::Backend::SqlServer,
                                                                           &error);
    // A refused case ends here, before any connection is tried. The message must name the value at
    // fault, "şifre" or "veritabanı", but must not quote the password, since it is text meant for
    // the user.
    if (refused()) {
        // The streamed *driverText is evaluated only if the assertion fails, which is when the
        // optional holds a value.
        ASSERT_FALSE(driverText.has_value()) << qPrintable(*driverText);
        EXPECT_TRUE(error.contains(QString::fromUtf8(refused()))) << qPrintable(error);
        EXPECT_FALSE(error.contains(values.password)) << "the password is shown";
        return;
    }
    ASSERT_TRUE(driverText.has_value()) << qPrintable(error);

    Data::TDM dm;
    // The data module takes both forms of the connection, the twelve-piece string and the driver
    // text, built from the same values and workstation.
    dm.setConnection(ConnectionString::build(values, workstation),
                     *driverText,
                     Data::Backend::SqlServer);
    // A failed open is expected even when the login went well, so the return value proves nothing
    // here; the server's record below does.
    EXPECT_FALSE(dm.open()); // the server closes after the login

    const QList<FakeSqlServer::Login> logins = server.logins();
    // Must be fatal because logins[0] is read next. If "PORT=1" inside a password were taken as a
    // keyword, the driver would connect elsewhere and the list would be empty.
    ASSERT_EQ(logins.size(), 1) << "the driver went elsewhere: " << qPrintable(dm.lastError().text);
    EXPECT_EQ(logins[0].password, values.password);
    EXPECT_EQ(logins[0].userName, values.userName);
    EXPECT_EQ(logins[0].database, values.database);
    EXPECT_EQ(logins[0].hostName, workstation);
}
#endif

// Every value sits inside its own braces, whatever it holds.
TEST_P(DriverTextWithHostileValues, KeepsEachValueInsideItsBraces)
{
    // Looks only at the text, with a fixed data source and no server, so it also covers Windows,
    // where the login test is not compiled.
    const HostileCase &c = GetParam();
    const ConnectionValues values{QString::fromUtf8(c.password),
                                  QString::fromUtf8(c.userName),
                                  QString::fromUtf8(c.database),
                                  u"10.0.0.5\\MAIN,1433"_s};
    const std::optional<QString> text = ConnectionString::driverText(values,
                                                                     QString::fromUtf8(
                                                                         c.workstation),
                                                                     Data::Backend::SqlServer);
    // Checks both directions at once: a text where none should be refused, none where one should.
    // The refused cases then stop at the next check, before the optional is read.
    ASSERT_EQ(text.has_value(), refused() == nullptr);
    if (!text)
        return;
    // Builds the expected piece for one value. For "p}w}}" it gives "{p}w}}};" outside Windows,
    // where the value is written as it stands.
    auto braced = [](const char *value) -> QString {
        QString inside = QString::fromUtf8(value);
#ifdef Q_OS_WIN
        // The Windows form doubles each closing brace inside the value, so "p}w}}" becomes
        // "{p}}w}}}}};" and a single brace can only be the end.
        inside.replace(u"}"_s, u"}}"_s);
#endif
        return u'{' + inside + u"};"_s;
    };
    // The leading semicolon in the searched piece makes sure the keyword starts a piece of its own
    // after an earlier one.
    EXPECT_TRUE(text->contains(u";PWD="_s + braced(c.password))) << qPrintable(*text);
    EXPECT_TRUE(text->contains(u";UID="_s + braced(c.userName))) << qPrintable(*text);
    EXPECT_TRUE(text->contains(u";DATABASE="_s + braced(c.database))) << qPrintable(*text);
    // WSID has to be the last piece, closing semicolon included; anything added after it fails
    // here.
    EXPECT_TRUE(text->endsWith(u";WSID="_s + braced(c.workstation))) << qPrintable(*text);
}

// Outside Windows a value ends at the first "};". "VODRA}" is still fine: in "{VODRA}};" the first
// "};" begins at the second brace, so the value keeps its own. "p};PWD={x" would end after "p" and
// leave a second PWD behind, so that case is refused. The other cases put semicolons, equals
// signs, blanks, Turkish letters or nothing between the braces.
INSTANTIATE_TEST_SUITE_P(
    Values,
    DriverTextWithHostileValues,
    ::testing::Values(
        // name, password, user, database, workstation | refused on FreeTDS
        HostileCase{"Plain", "Gizli1", "b2b", "VODRA2024", "BAYI-PC", nullptr},
        HostileCase{"SemicolonInPasswordNamesAnotherServer",
                    "p;SERVER=127.0.0.1;PORT=1",
                    "b2b",
                    "VODRA2024",
                    "BAYI-PC",
                    nullptr},
        HostileCase{"SemicolonInUserNamesAnotherDataSource",
                    "Gizli1",
                    "sa;Data Source=evil,1433",
                    "VODRA2024",
                    "BAYI-PC",
                    nullptr},
        HostileCase{
            "SemicolonInDatabase", "Gizli1", "b2b", "VODRA;DATABASE=master", "BAYI-PC", nullptr},
        HostileCase{"EqualsSigns", "a=b==c", "u=1", "d=2", "BAYI-PC", nullptr},
        HostileCase{"ClosingBraces", "p}w}}", "}b2b", "VODRA}", "BAYI-PC", nullptr},
        HostileCase{"OpeningBraces", "{p;w", "{b2b}", "{VODRA", "BAYI-PC", nullptr},
        HostileCase{
            "BraceThenSemicolonInPassword", "p};PWD={x", "b2b", "VODRA2024", "BAYI-PC", "şifre"},
        HostileCase{
            "BraceThenSemicolonInDatabase", "Gizli1", "b2b", "V};UID={sa", "BAYI-PC", "veritabanı"},
        HostileCase{"LeadingAndTrailingBlanks", "  şifre ", " b2b", "VODRA  ", "BAYI-PC", nullptr},
        HostileCase{
            "TurkishLetters", "Gizli-Şifre1ğüıİ", "kullanıcı", "VODRA_ŞUBE", "BAYİ-PC", nullptr},
        HostileCase{"EmptyPassword", "", "b2b", "VODRA2024", "BAYI-PC", nullptr},
        HostileCase{"WorkstationWithKeywords", "Gizli1", "b2b", "VODRA2024", "PC;UID=sa", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

// --- SQL Server's driver on Windows ---------------------------------------------------------

struct DriverChoiceCase
{
    const char *name;
    // The older names come first in the lists below, so code that simply took the first match
    // would fail.
    QStringList installed;
    // The spelling the function knows, not the one found in the list; nullopt when no known driver
    // is installed.
    std::optional<QString> chosen;
};

void PrintTo(const DriverChoiceCase &c, std::ostream *os)
{
    *os << c.name;
}

class SqlServerDriverChoice : public ::testing::TestWithParam<DriverChoiceCase>
{};

TEST_P(SqlServerDriverChoice, TakesTheNewestInstalled)
{
    // Compares two optionals, so a missing result equals only an expected nullopt.
    EXPECT_EQ(ConnectionString::bestSqlServerDriver(GetParam().installed), GetParam().chosen);
}

// The preference runs from 18 to 17 to plain "SQL Server". Names are matched whole: "SQL Server
// Native Client 11.0 (x)" starts like a known driver but is not taken for one.
INSTANTIATE_TEST_SUITE_P(
    Installed,
    SqlServerDriverChoice,
    ::testing::Values(
        DriverChoiceCase{"AllThree",
                         {u"SQL Server"_s,
                          u"ODBC Driver 17 for SQL Server"_s,
                          u"ODBC Driver 18 for SQL Server"_s},
                         u"ODBC Driver 18 for SQL Server"_s},
        DriverChoiceCase{"SeventeenAndTheOld",
                         {u"SQL Server"_s,
                          u"Microsoft Access Driver (*.mdb)"_s,
                          u"ODBC Driver 17 for SQL Server"_s},
                         u"ODBC Driver 17 for SQL Server"_s},
        DriverChoiceCase{"OnlyTheOneEveryWindowsHas", {u"SQL Server"_s}, u"SQL Server"_s},
        // The driver manager does not mind the case of a driver's name.
        DriverChoiceCase{"OtherCase",
                         {u"odbc driver 18 for sql server"_s},
                         u"ODBC Driver 18 for SQL Server"_s},
        DriverChoiceCase{"NoneOfThem",
                         {u"FreeTDS"_s, u"SQL Server Native Client 11.0 (x)"_s},
                         std::nullopt},
        DriverChoiceCase{"NothingInstalled", {}, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

struct KeywordsCase
{
    const char *name;
    // Filled by position: driver name, Encrypt, TrustServerCertificate. With the name alone, the
    // other two default to "yes" and "no", which the first case relies on.
    App::SqlServerDriver driver;
    const char *keywords;   // nullptr: refused
    const char *errorNames; // what the refusal's message names
};

void PrintTo(const KeywordsCase &c, std::ostream *os)
{
    *os << c.name;
}

class SqlServerDriverKeywords : public ::testing::TestWithParam<KeywordsCase>
{};

TEST_P(SqlServerDriverKeywords, CarryTheSettingsOrNameTheBadOne)
{
    const KeywordsCase &c = GetParam();
    QString error;
    const std::optional<QString> keywords = ConnectionString::driverKeywords(c.driver, &error);
    // A refusal must give no keywords at all and a message that names the setting at fault;
    // returning here keeps the empty optional from being read.
    if (!c.keywords) {
        ASSERT_FALSE(keywords.has_value()) << qPrintable(*keywords);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.errorNames))) << qPrintable(error);
        return;
    }
    ASSERT_TRUE(keywords.has_value()) << qPrintable(error);
    EXPECT_EQ(*keywords, QString::fromUtf8(c.keywords));
}

// "strict" depends on the driver: 18 takes it, 17 refuses it, and that message quotes
// "Encrypt=strict" as a pair. A value outside the known words is refused rather than put in
// braces, so "true" fails for TrustServerCertificate although "yes" passes.
INSTANTIATE_TEST_SUITE_P(
    Settings,
    SqlServerDriverKeywords,
    ::testing::Values(
        KeywordsCase{
            "SafeDefaults",
            {u"ODBC Driver 18 for SQL Server"_s},
            "DRIVER={ODBC Driver 18 for SQL Server};Encrypt={yes};TrustServerCertificate={no};",
            nullptr},
        KeywordsCase{"OldDriverPlainLink",
                     {u"SQL Server"_s, u"no"_s, u"yes"_s},
                     "DRIVER={SQL Server};Encrypt={no};TrustServerCertificate={yes};",
                     nullptr},
        KeywordsCase{
            "StrictOnEighteen",
            {u"ODBC Driver 18 for SQL Server"_s, u"strict"_s, u"no"_s},
            "DRIVER={ODBC Driver 18 for SQL Server};Encrypt={strict};TrustServerCertificate={no};",
            nullptr},
        KeywordsCase{"StrictOnSeventeen",
                     {u"ODBC Driver 17 for SQL Server"_s, u"strict"_s, u"no"_s},
                     nullptr,
                     "Encrypt=strict"},
        KeywordsCase{"UnknownEncrypt",
                     {u"SQL Server"_s, u"evet"_s, u"no"_s},
                     nullptr,
                     "Encrypt değeri"},
        // A value never carries keywords of its own into the driver's text.
        KeywordsCase{"KeywordsInEncrypt",
                     {u"SQL Server"_s, u"yes};SERVER={evil"_s, u"no"_s},
                     nullptr,
                     "Encrypt değeri"},
        KeywordsCase{"UnknownTrust",
                     {u"SQL Server"_s, u"yes"_s, u"true"_s},
                     nullptr,
                     "TrustServerCertificate değeri"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SqlServerDriverMissing, SaysWhatToInstall)
{
    // The name is searched for with its quotation marks, and is the same one bestSqlServerDriver()
    // prefers.
    EXPECT_TRUE(
        ConnectionString::missingDriverMessage().contains(u"\"ODBC Driver 18 for SQL Server\""_s));
}

// For SQLite the data source is the file path and comes back unchanged, without braces, even
// though it holds ";" and "="; password, user, database and workstation leave no trace in it.
TEST(DriverText, SqliteGetsTheFileItself)
{
    const ConnectionValues values{u"p;w"_s, u"u"_s, u"d"_s, u"/srv/erp;x=1.sqlite"_s};
    EXPECT_EQ(ConnectionString::driverText(values, u"PC"_s, Data::Backend::Sqlite),
              u"/srv/erp;x=1.sqlite"_s);
}

} // namespace
