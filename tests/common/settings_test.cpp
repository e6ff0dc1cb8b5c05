/*
 * Feeds ini text to Settings and checks what each getter makes of it: the value as typed, a
 * normalised one, one derived from another key, or a default. Most tests go through the fixture,
 * whose write() stores the text as b2b.ini in a temporary folder and returns the path for the
 * constructor. The encryption defaults are followed one step further, into the keywords handed to
 * the ODBC driver. The last two tests leave that folder and look at the default path and at the
 * file in the source tree.
 */
#include "app/connectionstring.h"
#include "common/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class SettingsFile : public ::testing::Test
{
protected:
    // Each call overwrites the same b2b.ini, so a test finishes with one Settings object before it
    // writes for the next. The local QFile closes on return, which puts the content on disk before
    // Settings reads it. EXPECT is used because ASSERT cannot stand in a function that returns a
    // value.
    QString write(const QByteArray &content)
    {
        const QString file = m_dir.filePath(u"b2b.ini"_s);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return file;
    }

    QTemporaryDir m_dir;
};

// The names a deployer types, as the shipped file documents them.
TEST_F(SettingsFile, EveryKeyReachesItsGetter)
{
    const Common::Settings s(write("[Directory]\n"
                                   "Server=dir.example.com\nPort=3307\nDatabase=b2bdir\n"
                                   "User=reader\nPassword=p1\n"
                                   "[Fallback]\n"
                                   "Driver=sqlserver\nDataSource=10.0.0.5\\SQLEXPRESS,1433\n"
                                   "Catalog=ERP\nUser=sa\nPassword=p2\n"
                                   "[SqlServer]\nEncrypt=Strict\nTrustServerCertificate=YES\n"
                                   "[Update]\nSite=http://127.0.0.1:8080\n"
                                   "[Web]\nIpEchoSite=http://echo.example.com\n"
                                   "MakerPage=https://maker.example.com\n"
                                   "[Payment]\nSite=https://pay.example.com\n"
                                   "Service=http://pay.example.com:34064/Service2.asmx\n"
                                   "[Company]\nName=Avrel Otomotiv\nLines=A.Ş. | | Bursa\n"));
    EXPECT_TRUE(s.directoryConfigured());
    EXPECT_EQ(s.directoryServer(), u"dir.example.com"_s);
    EXPECT_EQ(s.directoryPort(), 3307);
    EXPECT_EQ(s.directoryDatabase(), u"b2bdir"_s);
    EXPECT_EQ(s.directoryUser(), u"reader"_s);
    EXPECT_EQ(s.directoryPassword(), u"p1"_s);
    // The driver name comes back in upper case whatever was typed, while the two SqlServer options
    // below come back in lower case: Strict gives strict and YES gives yes.
    EXPECT_EQ(s.fallbackDriver(), u"SQLSERVER"_s);
    EXPECT_FALSE(s.fallbackIsSqlite());
    EXPECT_EQ(s.fallbackDataSource(), u"10.0.0.5\\SQLEXPRESS,1433"_s);
    EXPECT_EQ(s.fallbackCatalog(), u"ERP"_s);
    EXPECT_EQ(s.fallbackUser(), u"sa"_s);
    EXPECT_EQ(s.fallbackPassword(), u"p2"_s);
    EXPECT_EQ(s.sqlServerEncrypt(), u"strict"_s);
    EXPECT_EQ(s.sqlServerTrustServerCertificate(), u"yes"_s);
    EXPECT_EQ(s.updateSite(), u"http://127.0.0.1:8080"_s);
    EXPECT_EQ(s.ipEchoSite(), u"http://echo.example.com"_s);
    EXPECT_EQ(s.makerPage(), u"https://maker.example.com"_s);
    EXPECT_EQ(s.paymentSite(), u"https://pay.example.com"_s);
    EXPECT_EQ(s.paymentService(), u"http://pay.example.com:34064/Service2.asmx"_s);
    EXPECT_EQ(s.companyName(), u"Avrel Otomotiv"_s);
    // The value is split at the bars and each part is trimmed. The empty part in the middle is
    // kept, because it stands for a blank line: three entries, not two.
    EXPECT_EQ(s.companyLines(), (QStringList{u"A.Ş."_s, QString(), u"Bursa"_s}));
}

TEST_F(SettingsFile, PaymentAddressesNamespaceAndButton)
{
    const Common::Settings derived(
        write("[Payment]\nService=https://pay.example.com:34064/Service2.asmx\n"
              "ShowButton=yes\n"));
    // Without a StatusService key the address is derived from Service by adding "?wsdl".
    EXPECT_EQ(derived.paymentStatusService(), u"https://pay.example.com:34064/Service2.asmx?wsdl"_s);
    EXPECT_EQ(derived.paymentNamespace(), u"http://tempuri.org/"_s);
    // The word yes does not switch the button on; the second file below does it with 1.
    EXPECT_FALSE(derived.virtualPosShown());

    const Common::Settings stated(write("[Payment]\nService=https://a/Service2.asmx\n"
                                        "StatusService=https://b/status.asmx\n"
                                        "DefaultService=https://c:34063/service1.asmx\n"
                                        "Namespace=urn:odeme\nShowButton=1\n"));
    // A stated address is taken as it is, with no "?wsdl" added.
    EXPECT_EQ(stated.paymentStatusService(), u"https://b/status.asmx"_s);
    EXPECT_EQ(stated.paymentDefaultService(), u"https://c:34063/service1.asmx"_s);
    EXPECT_EQ(stated.paymentNamespace(), u"urn:odeme"_s);
    EXPECT_TRUE(stated.virtualPosShown());

    const Common::Settings none(write("[Payment]\n"));
    // With no Service there is nothing to derive from, so the result must be empty and not a bare
    // "?wsdl".
    EXPECT_TRUE(none.paymentStatusService().isEmpty());
}

// Without b2b.ini the program runs on the embedded ERP and asks no directory; a SQL Server named
// later is reached encrypted, its certificate checked, unless the file says otherwise: the driver
// gets exactly that.
TEST_F(SettingsFile, MissingFileMeansTheEmbeddedErpAndACheckedSqlServerLink)
{
    // Nothing has been written in this test, so the path names a file that does not exist and the
    // getters answer with their defaults.
    const Common::Settings s(m_dir.filePath(u"b2b.ini"_s));
    EXPECT_FALSE(s.exists());
    EXPECT_FALSE(s.directoryConfigured());
    EXPECT_TRUE(s.fallbackIsSqlite());
    EXPECT_TRUE(s.companyLines().isEmpty());
    // Passes the defaults on to the code that builds the driver's keywords, so a default that
    // changed in spelling or strength shows up in the final string.
    const std::optional<QString> keywords = App::ConnectionString::driverKeywords(
        {u"ODBC Driver 18 for SQL Server"_s,
         s.sqlServerEncrypt(),
         s.sqlServerTrustServerCertificate()});
    // The optional must hold a value before it is dereferenced below, hence ASSERT.
    ASSERT_TRUE(keywords);
    EXPECT_EQ(*keywords,
              u"DRIVER={ODBC Driver 18 for SQL Server};Encrypt={yes};TrustServerCertificate={no};"_s);
}

// A server of blanks only counts as not set. The port falls back to 3306 both for text that is no
// number and for 70000, which is above the highest port, 65535.
TEST_F(SettingsFile, BadPortFallsBackAndBlankServerIsNotConfigured)
{
    const Common::Settings s(write("[Directory]\nServer=   \nPort=abc\n"));
    EXPECT_FALSE(s.directoryConfigured());
    EXPECT_EQ(s.directoryPort(), 3306);
    const Common::Settings outOfRange(write("[Directory]\nPort=70000\n"));
    EXPECT_EQ(outOfRange.directoryPort(), 3306);
}

TEST_F(SettingsFile, SqliteFileIsTakenFromTheProgramFolder)
{
    // A relative name is resolved against the folder that holds the ini file, and the path is
    // cleaned: data/../demo.sqlite becomes demo.sqlite in that folder.
    const Common::Settings relative(
        write("[Fallback]\nDriver=SQLITE\nDataSource=data/../demo.sqlite\n"));
    EXPECT_EQ(relative.fallbackDatabaseFile(), QDir(m_dir.path()).filePath(u"demo.sqlite"_s));

    // An absolute path is kept unchanged. The file is not created here, so the getter may not
    // depend on its existence.
    const QString absolute = QDir(m_dir.path()).filePath(u"elsewhere/erp.sqlite"_s);
    const Common::Settings fixed(write("[Fallback]\nDataSource=" + absolute.toUtf8() + "\n"));
    EXPECT_EQ(fixed.fallbackDatabaseFile(), absolute);
}

// Without an argument the path comes from the executable's folder and not from the working
// directory. Qt needs a QCoreApplication instance to tell that folder.
TEST(SettingsDefaultPath, BesideTheExecutable)
{
    EXPECT_EQ(Common::Settings().path(),
              QDir(QCoreApplication::applicationDirPath()).filePath(u"b2b.ini"_s));
}

// The file shipped with the program: embedded demo database, no directory, no updater.
TEST(ShippedSettings, RunTheEmbeddedDemo)
{
    // B2B_SOURCE_DIR has to be defined by the build as a string literal, as it is joined to the
    // rest at compile time.
    const QString file = QStringLiteral(B2B_SOURCE_DIR "/config/b2b.ini");
    const Common::Settings s(file);
    // Stops here if the file is missing. Several values below equal the defaults, such as port
    // 3306 and the embedded driver, and would pass without any file.
    ASSERT_TRUE(s.exists());
    EXPECT_FALSE(s.directoryConfigured());
    EXPECT_EQ(s.directoryPort(), 3306);
    EXPECT_TRUE(s.fallbackIsSqlite());
    EXPECT_EQ(s.fallbackDataSource(), u"demo-erp.sqlite"_s);
    // Absolute as the platform writes it (on Windows with its drive).
    EXPECT_EQ(s.fallbackDatabaseFile(),
              QFileInfo(QStringLiteral(B2B_SOURCE_DIR "/config/demo-erp.sqlite")).absoluteFilePath());
    EXPECT_TRUE(s.updateSite().isEmpty());
    EXPECT_TRUE(s.ipEchoSite().isEmpty()); // the demo works offline
    EXPECT_EQ(s.sqlServerEncrypt(), u"yes"_s);
    EXPECT_EQ(s.sqlServerTrustServerCertificate(), u"no"_s);
    EXPECT_TRUE(s.paymentService().endsWith(u"/Service2.asmx"_s));
    EXPECT_TRUE(s.paymentService().startsWith(u"https://"_s));
    EXPECT_TRUE(s.paymentSite().startsWith(u"https://"_s));
    EXPECT_FALSE(s.virtualPosShown()); // the demo offers no payment site
    EXPECT_EQ(s.companyName(), u"Avrel Otomotiv"_s);

    // Seven about-window lines, the second one empty, Turkish letters intact.
    const QStringList lines = s.companyLines();
    // ASSERT guards the at() calls below, which must not go past the end of the list.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines.at(0).startsWith(u"Avrel Otomotiv"_s));
    EXPECT_TRUE(lines.at(0).endsWith(u"A.Ş."_s));
    EXPECT_TRUE(lines.at(1).isEmpty());
    // Bytes that are not valid UTF-8 decode to the replacement character, so this catches a
    // shipped file saved in another encoding.
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(QChar::ReplacementCharacter));
}

} // namespace
