/*
 * Checks the log line a database request leaves in the category dealer.data.sql: the statement or
 * call, its values, the time taken, and the rows or the error, parted by " | ". A message handler
 * installed in SetUp() diverts these lines into a list of the fixture; the tests then run real
 * requests on a demo database and compare the lines. Nothing is logged until turnOn() sets the
 * filter rule. A value counts as secret by the name of its parameter, and is then shown as ***.
 */
#include "app/signinstatements.h"
#include "catalogue/productsearch.h"
#include "data/statementtrace.h"
#include "support/devdbfixture.h"
#include "support/scripteddialogs.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// The lines of the statement trace, caught on their way to the program's message handler.
QStringList *caughtLines = nullptr;
// The handler in place before the test. Other messages are passed on to it, and TearDown() puts it
// back.
QtMessageHandler previousHandler = nullptr;

// Qt takes a plain function as its message handler, with no room for a pointer to the fixture, so
// the list and the earlier handler are reached through the two globals.
void catchTrace(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Messages of other categories go on to the earlier handler, so warnings from the tested code
    // still show.
    if (caughtLines && qstrcmp(context.category, "dealer.data.sql") == 0)
        caughtLines->append(message);
    else if (previousHandler)
        previousHandler(type, context, message);
}

// The demo ERP with every line of the trace caught; the trace itself is off until turnOn(),
// as a deployer finds it.
class TracedErp : public DevDbTest::SmallErp
{
protected:
    void SetUp() override
    {
        SmallErp::SetUp();
        // Set before the handler is installed, so that the first line it sees already has a list
        // to go to.
        caughtLines = &m_lines;
        previousHandler = qInstallMessageHandler(catchTrace);
    }

    void TearDown() override
    {
        // Filter rules hold for the whole process. Left in place, the rule from turnOn() would
        // break the test that expects the trace to be off.
        QLoggingCategory::setFilterRules(QString());
        // Once the old handler is back, no later message can reach m_lines, which goes with the
        // fixture.
        qInstallMessageHandler(previousHandler);
        caughtLines = nullptr;
    }

    static void turnOn() { QLoggingCategory::setFilterRules(u"dealer.data.sql.debug=true"_s); }

    QStringList linesStartingWith(const QString &start) const
    {
        QStringList found;
        for (const QString &line : m_lines) {
            if (line.startsWith(start))
                found << line;
        }
        return found;
    }

    QString all() const { return m_lines.join(u'\n'); }

    QStringList m_lines;
};

TEST_F(TracedErp, ASearchShowsItsProcedureCallAsTheServerGetsIt)
{
    // Turned on before the login, so statements the login sends may be in m_lines as well. The
    // tests therefore pick their lines by how they start.
    turnOn();
    logInDemoDealer();
    ScriptedDialogs dialogs;
    Catalogue::ProductSearch search(dialogs, m_dm);
    // Typed in small letters; the call is expected to carry 'FREN'.
    const auto found = search.searchText(u"fren"_s);
    ASSERT_NE(found.dataset, nullptr) << qPrintable(dialogs.texts().join(u" | "_s));
    const int rows = found.dataset->recordCount();
    // The pattern below says "rows", and a single row would be logged as "1 row", so the search
    // has to find at least two.
    ASSERT_GT(rows, 1);
    const QString customer = QString::number(demoCustomerId());

    const QStringList calls = linesStartingWith(u"EXEC stoksearch;1 "_s);
    ASSERT_EQ(calls.size(), 1) << qPrintable(all());
    // The embedded ERP's procedure gives a return value as well.
    const QRegularExpression expected(
        u"^EXEC stoksearch;1 @carigrupid=\\?, @SFIELD=\\? \\| @carigrupid=%1, @SFIELD='FREN' "
        "\\| \\d+\\.\\d ms \\| %2 rows(; RETURN_VALUE=0)?$"_s.arg(customer)
            .arg(rows));
    // The pattern wants the call with its '?' first, then the values by name with text in quotes,
    // the time with one decimal, and last the number of rows, which must equal the record count of
    // the dataset.
    EXPECT_TRUE(expected.match(calls.first()).hasMatch()) << qPrintable(calls.first());

    // The search log's write, and the success booking in T-SQL as written, not as the
    // development ERP runs it.
    const QStringList logged = linesStartingWith(u"INSERT INTO B2B_SEARCHLOG "_s);
    ASSERT_EQ(logged.size(), 1) << qPrintable(all());
    // The value of :S is not compared, just that it is quoted text.
    EXPECT_TRUE(logged.first().contains(u":A=%1, :B='FREN', :S='"_s.arg(customer)))
        << qPrintable(logged.first());
    EXPECT_TRUE(logged.first().endsWith(u" ms | 1 row changed"_s)) << qPrintable(logged.first());
    ASSERT_TRUE(search.bookSuccess(u"FREN"_s, found.dataset->value(0, u"KOD"_s).toString()));
    const QStringList booked = linesStartingWith(u"UPDATE B2B_SEARCHLOG "_s);
    ASSERT_EQ(booked.size(), 1) << qPrintable(all());
    // SQLite has no TOP, so finding it here shows that the logged text is not the one the
    // development database ran.
    EXPECT_TRUE(booked.first().contains(u"SELECT TOP 1 ID"_s)) << qPrintable(booked.first());
}

TEST_F(TracedErp, IsOffUntilItsRuleTurnsItOn)
{
    // The same search as in the test above, but without turnOn(), must leave no line at all.
    logInDemoDealer();
    ScriptedDialogs dialogs;
    Catalogue::ProductSearch search(dialogs, m_dm);
    ASSERT_NE(search.searchText(u"fren"_s).dataset, nullptr);
    EXPECT_EQ(all(), u""_s);
}

// A password sent in a statement and in a procedure call shows in neither line.
TEST_F(TracedErp, APasswordNeverShows)
{
    turnOn();
    const QString secret = u"Gizli-Parola-7391"_s;
    const int customer = demoCustomerId();
    const QVariant user = scalar(u"SELECT ID FROM TVK_B2BUSERS WHERE CARIID=:C AND SIRANO=1"_s,
                                 {{u"C"_s, customer}});
    int changed = -1;
    Common::Error error;
    ASSERT_TRUE(m_dm.runCounted(App::Statements::PasswordUpdate,
                                {{u"PASSWORD"_s, secret}, {u"ID"_s, user}},
                                changed,
                                error))
        << qPrintable(error.text);
    // Sends the same password by the other route, as a named procedure parameter, since calls and
    // plain statements are logged in different forms.
    Data::ProcedureCall registration(u"TVK_B2BUSER_INSUPD;1"_s);
    registration.in(u"INSUPD"_s, 1)
        .in(u"CARIID"_s, customer)
        .in(u"SIRANO"_s, 1)
        .in(u"MAC"_s, u"00-11-22-33-44-55"_s)
        .in(u"HDDSERIAL"_s, u"5A3C19D2"_s)
        .in(u"PASSWORD"_s, secret)
        .in(u"DURUM"_s, 1)
        .in(u"ADISOYADI"_s, u"ALİ VELİ"_s);
    Data::ResultSet result;
    ASSERT_TRUE(m_dm.callProcedure(registration, result, error)) << qPrintable(error.text);

    // Looks through all caught lines, so the password would also be found in a statement other
    // than the two examined below.
    EXPECT_FALSE(all().contains(secret)) << qPrintable(all());
    const QStringList update = linesStartingWith(u"UPDATE TVK_B2BUSERS SET PASSWORD=:PASSWORD"_s);
    ASSERT_EQ(update.size(), 1) << qPrintable(all());
    // Only the value is hidden. The parameter keeps its name and place, so the line still tells
    // what was sent, and :ID stays readable.
    EXPECT_TRUE(update.first().contains(u"| :PASSWORD=***, :ID=%1 |"_s.arg(user.toInt())))
        << qPrintable(update.first());
    const QStringList call = linesStartingWith(u"EXEC TVK_B2BUSER_INSUPD;1 "_s);
    ASSERT_EQ(call.size(), 1) << qPrintable(all());
    // The neighbours on both sides of the password show their values, so hiding one parameter does
    // not spill over to the next.
    EXPECT_TRUE(call.first().contains(u"@HDDSERIAL='5A3C19D2', @PASSWORD=***, @DURUM=1"_s))
        << qPrintable(call.first());
}

struct NameCase
{
    const char *label;
    // UTF-16 units, which QString::fromUtf16() takes as they are, so letters such as Ş and İ do
    // not depend on the encoding of narrow strings.
    const char16_t *name;
    bool secret;
};

// Lets gtest show the label of a failing case.
void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.label;
}

class ParameterNames : public ::testing::TestWithParam<NameCase>
{};

TEST_P(ParameterNames, ASecretIsKnownByItsName)
{
    EXPECT_EQ(Data::StatementTrace::isSecret(QString::fromUtf16(GetParam().name)),
              GetParam().secret);
}

// The names mark out the rule. A telling word counts anywhere in the name (SQL_PASSWORD,
// CLIENT_SECRET), in small or capital letters (pwd, Parola), and with or without '@'. ŞİFRE must
// be found too, although Ş and İ are not ASCII letters and a plain ASCII comparison with "sifre"
// would miss it. Short names such as P and PAR must not be taken for the start of a password word,
// or harmless values would be hidden.
INSTANTIATE_TEST_SUITE_P(Trace,
                         ParameterNames,
                         ::testing::Values(NameCase{"password", u"PASSWORD", true},
                                           NameCase{"procedure_password", u"@PASSWORD", true},
                                           NameCase{"directory_password", u"SQL_PASSWORD", true},
                                           NameCase{"pwd_in_small_letters", u"pwd", true},
                                           NameCase{"new_sifre", u"YENISIFRE", true},
                                           NameCase{"sifre_in_turkish_capitals", u"ŞİFRE", true},
                                           NameCase{"parola", u"Parola", true},
                                           NameCase{"secret", u"CLIENT_SECRET", true},
                                           NameCase{"key", u"API_KEY", true},
                                           NameCase{"token", u"TOKEN", true},
                                           NameCase{"search_field", u"SFIELD", false},
                                           NameCase{"customer_group", u"@carigrupid", false},
                                           NameCase{"code", u"KOD", false},
                                           NameCase{"order_note", u"P", false},
                                           NameCase{"customer_id", u"PAR", false},
                                           NameCase{"disk_serial", u"HDDSERIAL", false}),
                         [](const auto &info) { return std::string(info.param.label); });

// How each line ends: the rows a statement gave or changed, or the error that stopped it.
enum class Call { Run, RunCounted };

struct OutcomeCase
{
    const char *name;
    // Chooses run() or runCounted(), and with it whether the line ends in "1 row" or "1 row
    // changed".
    Call call;
    const char16_t *sql;
    const char16_t *code;
    const char16_t *ending; // a regular expression, anchored at the end
};

void PrintTo(const OutcomeCase &c, std::ostream *os)
{
    *os << c.name;
}

class TracedOutcome : public TracedErp, public ::testing::WithParamInterface<OutcomeCase>
{};

TEST_P(TracedOutcome, EndsInTheRowsOrTheError)
{
    const OutcomeCase &c = GetParam();
    turnOn();
    const QString sql = QString::fromUtf16(c.sql);
    const QList<QPair<QString, QVariant>> params{{u"K"_s, QString::fromUtf16(c.code)}};
    Common::Error error;
    if (c.call == Call::Run) {
        Data::ResultSet result;
        // The return value is left unchecked because the refused case fails on purpose; the line
        // it leaves is what is tested.
        m_dm.run(sql, params, result, error);
    } else {
        int changed = -1;
        m_dm.runCounted(sql, params, changed, error);
    }
    // One request leaves one line, also when it fails.
    ASSERT_EQ(m_lines.size(), 1) << qPrintable(all());
    const QString line = m_lines.first();
    // The start is compared as plain text, since the '*' and '.' in it would have a meaning of
    // their own in a pattern. A pattern is needed only for the rest, where the time differs from
    // run to run.
    EXPECT_TRUE(line.startsWith(sql + u" | :K='"_s + QString::fromUtf16(c.code) + u"' | "_s))
        << qPrintable(line);
    // The closing '$' keeps an expected "1 row" from also accepting "1 row changed".
    const QRegularExpression ending(u"\\| \\d+\\.\\d ms \\| "_s + QString::fromUtf16(c.ending)
                                    + u'$');
    EXPECT_TRUE(ending.match(line).hasMatch()) << qPrintable(line);
}

// The counted write sets ADI to itself, so one row counts as changed while the data stays the
// same. In the refused case the error text of SQLite stands where the number of rows would be,
// after the time as usual.
INSTANTIATE_TEST_SUITE_P(Trace,
                         TracedOutcome,
                         ::testing::Values(OutcomeCase{"one_row",
                                                       Call::Run,
                                                       u"SELECT KOD, ADI FROM CARI WHERE KOD=:K",
                                                       u"120.01.001",
                                                       u"1 row"},
                                           OutcomeCase{"no_row",
                                                       Call::Run,
                                                       u"SELECT KOD, ADI FROM CARI WHERE KOD=:K",
                                                       u"999.99.999",
                                                       u"0 rows"},
                                           OutcomeCase{"counted_write",
                                                       Call::RunCounted,
                                                       u"UPDATE CARI SET ADI=ADI WHERE KOD=:K",
                                                       u"120.01.001",
                                                       u"1 row changed"},
                                           OutcomeCase{"refused",
                                                       Call::Run,
                                                       u"SELECT * FROM NO_SUCH_TABLE WHERE KOD=:K",
                                                       u"x",
                                                       u"failed: .*no such table.*"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
