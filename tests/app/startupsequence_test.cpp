// The start-up sequence against real parts: a private MariaDB server as the connection
// directory, SQLite files standing in for the distributor's SQL Server, a loopback update site
// and b2b.ini / arkon.ini files on disk. Only the process starter records instead of starting.

#include "data/connectiondirectory.h"
#include "app/iprocessstarter.h"
#include "app/startupsequence.h"
#include "common/settings.h"
#include "data/tdm.h"
#include "support/deadport.h"
#include "support/directoryserver.h"
#include "support/scripteddialogs.h"
#include "support/updatesite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>
#include <sodium.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using App::StartupOutcome;
using App::StartupSequence;

namespace {

const QString Workstation = u"BAYI-PC"_s;
const QString UpUrl = u"http://guncelleme.avrel.test/b2b"_s;
const QByteArray UpdaterBody = "updater program v2.80";
const QString FallbackPassword = u"Yedek-Parola-7"_s;

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

struct Call
{
    QString verb;
    QString file;
    QString parameters;
};

class RecordingStarter : public App::IProcessStarter
{
public:
    bool start(const QString &verb, const QString &file, const QString &parameters) override
    {
        calls.append({verb, file, parameters});
        return true;
    }
    QList<Call> calls;
};

struct KeyPair
{
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];

    KeyPair() { crypto_sign_keypair(publicKey, secretKey); }
    QString publicKeyText() const
    {
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char *>(publicKey), sizeof publicKey).toBase64());
    }
    QByteArray sign(const QByteArray &data) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(data.constData()),
                             quint64(data.size()), secretKey);
        return signature;
    }
};

struct SettingsValues
{
    bool directoryConfigured = true;
    bool directoryReachable = true;
    QString fallbackFile;   // empty: the fallback ERP that accepts
    bool updateSiteConfigured = true;
};

// Everything a run works on, in a temporary folder:
//   <root>/program/            program folder and working directory (b2b.ini, Test.tn, Update.exe)
//   <root>/arkon.ini           the override file ("../arkon.ini" from the working directory)
//   <root>/erp\MAIN,1433       the ERP the directory names: host "<root>/erp", instance MAIN
//   <root>/override.sqlite     the ERP the override file names
//   <root>/fallback.sqlite     the ERP of the fallback settings
// Every ERP holds KIMLIK(AD) with its own name, so a test asks the open connection which one it is.
class StartupSequenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GE(sodium_init(), 0);
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(m_directoryServer.isReady()) << qPrintable(m_directoryServer.errorText());
        ASSERT_TRUE(m_directoryServer.recreateTable()) << qPrintable(m_directoryServer.errorText());
        ASSERT_TRUE(m_site.isListening());
        ASSERT_TRUE(QDir().mkpath(programFolder()));

        ASSERT_TRUE(makeErp(directoryErpFile(), u"directory"_s));
        ASSERT_TRUE(makeErp(path(u"override.sqlite"_s), u"override"_s));
        ASSERT_TRUE(makeErp(path(u"fallback.sqlite"_s), u"fallback"_s));

        serveUpdater(UpdaterBody, m_key.sign(UpdaterBody));
        writeSettings();
    }

    QString path(const QString &name) const { return m_root.filePath(name); }
    QString programFolder() const { return path(u"program"_s); }
    QString updaterPath() const { return programFolder() + u"/Update.exe"_s; }
    QString directoryErpFile() const { return path(u"erp"_s) + u"\\MAIN,1433"_s; }
    // A database file in a folder that does not exist: the server refuses the connection.
    QString refusedErp() const { return path(u"yok/erp.sqlite"_s); }

    static bool makeErp(const QString &file, const QString &name)
    {
        const QString connection = QUuid::createUuid().toString();
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connection);
            db.setDatabaseName(file);
            if (db.open()) {
                QSqlQuery query(db);
                ok = query.exec(u"CREATE TABLE KIMLIK (AD TEXT)"_s)
                     && query.exec(u"INSERT INTO KIMLIK VALUES ('%1')"_s.arg(name));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return ok;
    }

    void writeFile(const QString &file, const QString &content)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content.toUtf8());
    }

    void writeSettings(SettingsValues values = SettingsValues())
    {
        if (values.fallbackFile.isEmpty())
            values.fallbackFile = path(u"fallback.sqlite"_s);
        QString ini = u"[Directory]\n"_s;
        if (values.directoryConfigured) {
            ini += u"Server=%1\nPort=%2\nDatabase=%3\nUser=%4\nPassword=%5\n"_s
                       .arg(m_directoryServer.host())
                       .arg(values.directoryReachable ? m_directoryServer.port() : m_deadDirectory.port())
                       .arg(m_directoryServer.database(), m_directoryServer.user(),
                            m_directoryServer.password());
        } else {
            ini += u"Server=\n"_s;
        }
        ini += u"[Fallback]\nDriver=SQLITE\nDataSource=%1\nCatalog=DEMO\nUser=demo\nPassword=%2\n"_s
                   .arg(values.fallbackFile, FallbackPassword);
        ini += u"[Update]\nSite=%1\nPublicKey=%2\n"_s.arg(
            values.updateSiteConfigured ? m_site.url() : QString(), m_key.publicKeyText());
        writeFile(programFolder() + u"/b2b.ini"_s, ini);
    }

    void serveUpdater(const QByteArray &body, const std::optional<QByteArray> &signature)
    {
        m_site.setFile(u"Update.exe"_s, body);
        if (signature)
            m_site.setFile(u"Update.exe.sig"_s, *signature);
        else
            m_site.removeFile(u"Update.exe.sig"_s);
    }

    // The distributor's row; erpHost is the SERVER_IP, the file <host>\MAIN,1433 is the ERP.
    void setDirectoryRow(const QString &erpHost, const QVariant &appVersion = 2.71)
    {
        DirectoryServer::Row row;
        row.serverIp = erpHost;
        row.sqlInstance = u"MAIN"_s;
        row.sqlPort = 1433;
        row.sqlData = u"VODRA2024"_s;
        row.sqlUser = u"b2bkullanici"_s;
        row.sqlPassword = u"Gizli-Şifre1"_s;
        row.appVersion = appVersion;
        row.upUrl = UpUrl;
        ASSERT_TRUE(m_directoryServer.clear()) << qPrintable(m_directoryServer.errorText());
        ASSERT_TRUE(m_directoryServer.insert(row)) << qPrintable(m_directoryServer.errorText());
    }

    void writeOverride(const QString &content) { writeFile(path(u"arkon.ini"_s), content); }

    void putUpdater(const QByteArray &body)
    {
        QFile file(updaterPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(body);
    }

    StartupSequence &sequence()
    {
        if (!m_sequence) {
            App::StartupEnvironment environment{programFolder(), u"b2b"_s, programFolder(),
                                                [] { return Workstation; }};
            m_sequence = std::make_unique<StartupSequence>(m_dm, m_dialogs, m_settings, m_starter,
                                                           environment);
            // The SQLite files stand in for the distributor's SQL Server.
            m_sequence->setErpBackend(Data::Backend::Sqlite);
        }
        return *m_sequence;
    }

    // The name of the ERP the open connection reaches; empty when nothing is open.
    QString openErp()
    {
        if (!m_dm.isConnected())
            return {};
        Data::Dataset &query = *m_dm.General;
        query.close();
        query.setSql(u"SELECT AD FROM KIMLIK"_s);
        if (!query.open())
            return u"<unreadable>"_s;
        return query.fieldByName(u"AD"_s).toString();
    }

    QTemporaryDir m_root;
    DirectoryServer m_directoryServer;
    DeadPort m_deadDirectory;   // an unreachable directory
    UpdateSite m_site;
    KeyPair m_key;
    Common::Settings m_settings{m_root.filePath(u"program/b2b.ini"_s)};
    Data::TDM m_dm;
    ScriptedDialogs m_dialogs;
    RecordingStarter m_starter;
    std::unique_ptr<StartupSequence> m_sequence;
};

// --- the failure table ------------------------------------------------------------------

enum class Directory { NotConfigured, Row, NoRow, Down };
enum class Erp { Accepts, Refuses };
enum class Override { None, Accepts, Refuses };
enum class Site { Serves, NotFound, NotConfigured };
enum class Signature { Good, Bad, Missing };

struct FailureCase
{
    const char *name;
    // situation
    Directory directory;
    Erp directoryErp;
    Override override;
    Erp fallback;
    bool folderWritable;
    bool updaterPresent;
    Site site;
    Signature signature;
    double appVersion;
    // what must happen
    const char *openErp;          // "" when no connection is open
    QStringList messages;         // message boxes, in order
    int errorBoxes;
    int downloads;                // GETs of "/Update.exe"
    bool updaterStarted;
    bool terminate;
};

// Failure reports name the case, not its bytes.
void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class StartupFailureTable : public StartupSequenceTest,
                            public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(StartupFailureTable, OpensTheRightConnectionShowsTheRightMessagesAndEndsWhenItMust)
{
    const FailureCase &c = GetParam();

    SettingsValues settings;
    settings.directoryConfigured = c.directory != Directory::NotConfigured;
    settings.directoryReachable = c.directory != Directory::Down;
    settings.fallbackFile = c.fallback == Erp::Accepts ? path(u"fallback.sqlite"_s) : refusedErp();
    settings.updateSiteConfigured = c.site != Site::NotConfigured;
    writeSettings(settings);

    const QString erpHost = c.directoryErp == Erp::Accepts ? path(u"erp"_s) : path(u"yok/erp"_s);
    if (c.directory == Directory::Row || c.directory == Directory::Down)
        setDirectoryRow(erpHost, c.appVersion);
    if (c.directory == Directory::NoRow) {
        DirectoryServer::Row other;
        other.customer = u"Başka Bayi"_s;
        other.serverIp = path(u"erp"_s);
        other.sqlInstance = u"MAIN"_s;
        other.sqlPort = 1433;
        other.appVersion = 9.99;
        ASSERT_TRUE(m_directoryServer.insert(other));
    }

    if (c.override == Override::Accepts)
        writeOverride(u"[SQL]\nServer=%1\nData=VODRA\nUsername=sa\nPass=x\n"_s.arg(path(u"override.sqlite"_s)));
    if (c.override == Override::Refuses)
        writeOverride(u"[SQL]\nServer=%1\nData=VODRA\nUsername=sa\nPass=x\n"_s.arg(refusedErp()));

    // A folder named like the probe file: the probe cannot be created, even for root.
    if (!c.folderWritable) {
        ASSERT_TRUE(QDir(programFolder()).mkdir(u"Test.tn"_s));
    }
    if (c.updaterPresent)
        putUpdater(UpdaterBody);
    if (c.site == Site::NotFound)
        m_site.removeFile(u"Update.exe"_s);
    if (c.signature == Signature::Bad)
        serveUpdater(UpdaterBody, KeyPair().sign(UpdaterBody));
    if (c.signature == Signature::Missing)
        serveUpdater(UpdaterBody, std::nullopt);

    const StartupOutcome outcome = sequence().run();

    EXPECT_EQ(openErp(), QString::fromUtf8(c.openErp));
    EXPECT_EQ(outcome.connected(), *c.openErp != '\0');
    EXPECT_EQ(m_dialogs.messages(), c.messages);
    EXPECT_EQ(m_dialogs.errors().size(), c.errorBoxes) << qPrintable(m_dialogs.errors().join(u" | "_s));
    // Whether the updater was asked for; the network stack may repeat a request once on a
    // dropped connection, so the count is not compared beyond that.
    EXPECT_EQ(m_site.requests(u"Update.exe"_s) > 0, c.downloads > 0);
    EXPECT_EQ(m_starter.calls.size(), c.updaterStarted ? 1 : 0);
    EXPECT_EQ(outcome.terminateRequested, c.terminate);
    EXPECT_FALSE(QFileInfo(programFolder() + u"/Test.tn"_s).isFile()) << "the probe file is left behind";
}

const QStringList None;
const QStringList NotAdministrator{text(StartupSequence::NotAdministratorMessage)};
const QStringList UpdaterMissing{text(StartupSequence::UpdaterMissingMessage)};
const QStringList NotVerified{text(StartupSequence::UpdaterNotVerifiedMessage)};

INSTANTIATE_TEST_SUITE_P(
    Situations, StartupFailureTable,
    ::testing::Values(
        // name, directory, its ERP, override, fallback ERP, writable, Update.exe present, site,
        // signature, APP_VERSION | open ERP, messages, error boxes, downloads, started, ends
        FailureCase{"AllWell", Directory::Row, Erp::Accepts, Override::None, Erp::Accepts, true, true,
                    Site::Serves, Signature::Good, 2.71, "directory", None, 0, 0, false, false},
        // the version check then cannot query the directory either: the program ends, silently
        FailureCase{"DirectoryUnreachable", Directory::Down, Erp::Accepts, Override::None, Erp::Accepts,
                    true, true, Site::Serves, Signature::Good, 2.80, "fallback", None, 0, 0, false, true},
        // the version check reads 0 and the program goes on
        FailureCase{"NoRowForTheDistributor", Directory::NoRow, Erp::Accepts, Override::None,
                    Erp::Accepts, true, true, Site::Serves, Signature::Good, 0, "fallback", None, 0, 0,
                    false, false},
        FailureCase{"ServerRefusesDirectoryValues", Directory::Row, Erp::Refuses, Override::None,
                    Erp::Accepts, true, true, Site::Serves, Signature::Good, 2.71, "fallback", None, 0, 0,
                    false, false},
        FailureCase{"OverrideReplacesDirectoryValues", Directory::Row, Erp::Accepts, Override::Accepts,
                    Erp::Accepts, true, true, Site::Serves, Signature::Good, 2.71, "override", None, 0, 0,
                    false, false},
        // the fallback path applies the override file again, which the server refuses again
        FailureCase{"ServerRefusesOverrideValues", Directory::Row, Erp::Accepts, Override::Refuses,
                    Erp::Accepts, true, true, Site::Serves, Signature::Good, 2.71, "", None, 1, 0, false,
                    false},
        FailureCase{"OverrideWinsWithDirectoryDown", Directory::Down, Erp::Accepts, Override::Accepts,
                    Erp::Accepts, true, true, Site::Serves, Signature::Good, 2.71, "override", None, 0, 0,
                    false, true},
        // probe, fetch and version check are skipped: no message, no download, no end
        FailureCase{"ServerRefusesFallbackValues", Directory::Down, Erp::Accepts, Override::None,
                    Erp::Refuses, false, false, Site::Serves, Signature::Good, 2.80, "", None, 1, 0, false,
                    false},
        // the run goes on after the message: here up to the updater's start
        FailureCase{"FolderNotWritable", Directory::Row, Erp::Accepts, Override::None, Erp::Accepts,
                    false, true, Site::Serves, Signature::Good, 2.72, "directory", NotAdministrator, 0, 0,
                    true, true},
        // the version check is skipped although a newer version waits
        FailureCase{"DownloadFails", Directory::Row, Erp::Accepts, Override::None, Erp::Accepts, true,
                    false, Site::NotFound, Signature::Good, 2.80, "directory", None, 1, 1, false, false},
        FailureCase{"NewerVersionUpdaterPresent", Directory::Row, Erp::Accepts, Override::None,
                    Erp::Accepts, true, true, Site::Serves, Signature::Good, 2.80, "directory", None, 0, 0,
                    true, true},
        FailureCase{"NewerVersionUpdaterFetchedFirst", Directory::Row, Erp::Accepts, Override::None,
                    Erp::Accepts, true, false, Site::Serves, Signature::Good, 2.80, "directory", None, 0, 1,
                    true, true},
        FailureCase{"NewerVersionUpdaterMissing", Directory::Row, Erp::Accepts, Override::None,
                    Erp::Accepts, true, false, Site::NotConfigured, Signature::Good, 2.80, "directory",
                    UpdaterMissing, 0, 0, false, true},
        FailureCase{"SignatureOfAnotherKey", Directory::Row, Erp::Accepts, Override::None, Erp::Accepts,
                    true, true, Site::Serves, Signature::Bad, 2.80, "directory", NotVerified, 0, 0, false,
                    true},
        FailureCase{"SignatureMissing", Directory::Row, Erp::Accepts, Override::None, Erp::Accepts, true,
                    true, Site::Serves, Signature::Missing, 2.80, "directory", NotVerified, 0, 0, false,
                    true},
        // no directory server in b2b.ini: the demo ERP, and no version check to end the program
        FailureCase{"EmbeddedDefault", Directory::NotConfigured, Erp::Accepts, Override::None,
                    Erp::Accepts, true, true, Site::Serves, Signature::Good, 2.80, "fallback", None, 0, 0,
                    false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// --- single behaviours ------------------------------------------------------------------------

TEST_F(StartupSequenceTest, TamperedUpdaterIsNotStarted)
{
    setDirectoryRow(path(u"erp"_s), 2.80);
    putUpdater(UpdaterBody + "!");   // the site's signature is of the genuine body

    const StartupOutcome outcome = sequence().run();

    EXPECT_TRUE(m_starter.calls.isEmpty());
    EXPECT_EQ(m_dialogs.messages(), NotVerified);
    EXPECT_TRUE(outcome.terminateRequested);
}

struct VersionCase
{
    const char *name;
    const char *columnType;
    QVariant appVersion;
    bool starts;
};

// Failure reports name the case, not its bytes.
void PrintTo(const VersionCase &c, std::ostream *os)
{
    *os << c.name;
}

class StartupVersionCheck : public StartupSequenceTest,
                            public ::testing::WithParamInterface<VersionCase>
{
};

TEST_P(StartupVersionCheck, StartsTheUpdaterOnlyForANewerVersion)
{
    const VersionCase &c = GetParam();
    ASSERT_TRUE(m_directoryServer.recreateTable(QString::fromLatin1(c.columnType)));
    setDirectoryRow(path(u"erp"_s), c.appVersion);
    putUpdater(UpdaterBody);

    const StartupOutcome outcome = sequence().run();

    EXPECT_TRUE(m_dialogs.texts().isEmpty()) << qPrintable(m_dialogs.texts().join(u" | "_s));
    EXPECT_EQ(outcome.terminateRequested, c.starts);
    if (!c.starts) {
        EXPECT_TRUE(m_starter.calls.isEmpty());
        return;
    }
    ASSERT_EQ(m_starter.calls.size(), 1);
    EXPECT_EQ(m_starter.calls[0].verb, u"open"_s);
    EXPECT_EQ(m_starter.calls[0].file, programFolder() + u"/Update.exe"_s);
    EXPECT_EQ(m_starter.calls[0].parameters, u"Avrel Oto b2b "_s + UpUrl);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, StartupVersionCheck,
    ::testing::Values(VersionCase{"Equal", "DOUBLE", 2.71, false},
                      VersionCase{"OneStepNewer", "DOUBLE", 2.72, true},
                      VersionCase{"Older", "DOUBLE", 2.7, false},
                      VersionCase{"Empty", "DOUBLE", QVariant(), false},
                      // a single-precision 2.71 is a hair above the double 2.71
                      VersionCase{"EqualInAFloatColumn", "FLOAT", 2.71, false},
                      VersionCase{"NewerInAFloatColumn", "FLOAT", 2.72, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StartupSequenceTest, PresentUpdaterIsNeverDownloadedAgain)
{
    setDirectoryRow(path(u"erp"_s));

    sequence().run();
    ASSERT_EQ(m_site.requests(u"Update.exe"_s), 1);
    QFile fetched(updaterPath());
    ASSERT_TRUE(fetched.open(QIODevice::ReadOnly));
    EXPECT_EQ(fetched.readAll(), UpdaterBody);
    EXPECT_TRUE(fetched.permissions() & QFile::ExeOwner);
    fetched.close();

    // An old updater stays as it is, however old.
    putUpdater("eski güncelleyici");
    QFile old(updaterPath());
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime(QDate(2009, 1, 1), QTime(0, 0)),
                                QFileDevice::FileModificationTime));
    old.close();
    sequence().run();
    sequence().run();

    EXPECT_EQ(m_site.requests(u"Update.exe"_s), 1);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("eski güncelleyici"));
    EXPECT_TRUE(m_dialogs.texts().isEmpty()) << qPrintable(m_dialogs.texts().join(u" | "_s));
}

TEST_F(StartupSequenceTest, SecondActivationWithTheSameAnswerKeepsConnectionAndOpenDatasets)
{
    setDirectoryRow(path(u"erp"_s));
    putUpdater(UpdaterBody);
    ASSERT_EQ(sequence().run().connection, StartupOutcome::Connection::Directory);

    Data::Dataset &open = *m_dm.Cari;
    open.close();
    open.setSql(u"SELECT AD FROM KIMLIK"_s);
    ASSERT_TRUE(open.open()) << qPrintable(open.lastError().text);
    QSignalSpy closed(&m_dm, &Data::TDM::connectionClosed);

    EXPECT_EQ(sequence().run().connection, StartupOutcome::Connection::Directory);
    EXPECT_TRUE(open.isOpen());
    EXPECT_EQ(closed.count(), 0);

    // Another answer from the directory is another connection: the open dataset is closed.
    ASSERT_TRUE(makeErp(path(u"erp2"_s) + u"\\MAIN,1433"_s, u"directory 2"_s));
    setDirectoryRow(path(u"erp2"_s));
    EXPECT_EQ(sequence().run().connection, StartupOutcome::Connection::Directory);
    EXPECT_FALSE(open.isOpen());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(openErp(), u"directory 2"_s);
}

struct ConnectionTextCase
{
    const char *name;
    const char *arkonIni;   // nullptr: no override file; %1 is the temporary folder
    const char *expected;   // %1 is the temporary folder
};

// Failure reports name the case, not its bytes.
void PrintTo(const ConnectionTextCase &c, std::ostream *os)
{
    *os << c.name;
}

class StartupConnectionText : public StartupSequenceTest,
                              public ::testing::WithParamInterface<ConnectionTextCase>
{
};

TEST_P(StartupConnectionText, IsAssignedExactlyAsBuilt)
{
    const ConnectionTextCase &c = GetParam();
    setDirectoryRow(path(u"erp"_s));
    if (c.arkonIni)
        writeOverride(QString::fromUtf8(c.arkonIni).arg(m_root.path()));

    sequence().run();

    EXPECT_EQ(m_dm.connectionString(), QString::fromUtf8(c.expected).arg(m_root.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, StartupConnectionText,
    ::testing::Values(
        ConnectionTextCase{
            "DirectoryValues", nullptr,
            "Provider=SQLOLEDB.1;Password=Gizli-Şifre1;Persist Security Info=True;User ID=b2bkullanici;"
            "Initial Catalog=VODRA2024;Data Source=%1/erp\\MAIN,1433;Use Procedure for Prepare=1;"
            "Auto Translate=True;Packet Size=4096;Workstation ID=BAYI-PC;Use Encryption for Data=False;"
            "Tag with column collation when possible=False"},
        ConnectionTextCase{
            "OverrideValues",
            "[SQL]\nPass=Şube*2024\nUsername=sube\nData=VODRA_SUBE\nServer=%1/override.sqlite\n",
            "Provider=SQLOLEDB.1;Password=Şube*2024;Persist Security Info=True;User ID=sube;"
            "Initial Catalog=VODRA_SUBE;Data Source=%1/override.sqlite;Use Procedure for Prepare=1;"
            "Auto Translate=True;Packet Size=4096;Workstation ID=BAYI-PC;Use Encryption for Data=False;"
            "Tag with column collation when possible=False"},
        // keys missing from the override file are empty, never the directory's values
        ConnectionTextCase{
            "OverrideWithServerOnly", "[SQL]\nServer=%1/override.sqlite\n",
            "Provider=SQLOLEDB.1;Password=;Persist Security Info=True;User ID=;"
            "Initial Catalog=;Data Source=%1/override.sqlite;Use Procedure for Prepare=1;"
            "Auto Translate=True;Packet Size=4096;Workstation ID=BAYI-PC;Use Encryption for Data=False;"
            "Tag with column collation when possible=False"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StartupSequenceTest, EmbeddedDefaultSaysSoOnceOnStderr)
{
    SettingsValues settings;
    settings.directoryConfigured = false;
    writeSettings(settings);
    putUpdater(UpdaterBody);

    ::testing::internal::CaptureStderr();
    const StartupOutcome first = sequence().run();
    const StartupOutcome second = sequence().run();
    const QString stderrText = QString::fromStdString(::testing::internal::GetCapturedStderr());

    EXPECT_EQ(first.connection, StartupOutcome::Connection::Fallback);
    EXPECT_EQ(second.connection, StartupOutcome::Connection::Fallback);
    EXPECT_EQ(openErp(), u"fallback"_s);
    EXPECT_EQ(stderrText.count(text(StartupSequence::EmbeddedDefaultNotice) + u'\n'), 1)
        << qPrintable(stderrText);
    EXPECT_FALSE(stderrText.contains(FallbackPassword)) << "a password of the settings on stderr";
}

} // namespace
