// The start-up sequence against real parts: a private MariaDB server as the connection
// directory, SQLite files standing in for the distributor's SQL Server, a loopback update site
// and b2b.ini / arkon.ini files on disk. Only the process starter records instead of starting.

#include "app/iprocessstarter.h"
#include "app/processstarter.h"
#include "app/startupsequence.h"
#include "common/settings.h"
#include "data/connectiondirectory.h"
#include "data/tdm.h"
#include "support/deadport.h"
#include "support/directoryserver.h"
#include "support/fakesqlserver.h"
#include "support/loopbacksite.h"
#include "support/scripteddialogs.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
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
const QByteArray UpdaterVersion = "2.80";
const QString FallbackPassword = u"Yedek-Parola-7"_s;

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

struct Call
{
    QString verb;
    QString file;
    QStringList arguments;
    QByteArray bytes; // what the file held when it was started
};

class RecordingStarter : public App::IProcessStarter
{
public:
    bool start(const QString &verb, const QString &file, const QStringList &arguments) override
    {
        QFile started(file);
        started.open(QIODevice::ReadOnly);
        calls.append({verb, file, arguments, started.readAll()});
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
        crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()),
                             nullptr,
                             reinterpret_cast<const unsigned char *>(data.constData()),
                             quint64(data.size()),
                             secretKey);
        return signature;
    }
};

// The manifest as the update site's tool writes it: the genuine one of body unless told.
QByteArray manifestOf(const QByteArray &body,
                      const QByteArray &version = UpdaterVersion,
                      qint64 size = -1,
                      const QByteArray &hashedBytes = {})
{
    const QByteArray hashed = hashedBytes.isNull() ? body : hashedBytes;
    return "file=Update.exe\nversion=" + version
           + "\nsize=" + QByteArray::number(size < 0 ? body.size() : size) + "\nsha256="
           + QCryptographicHash::hash(hashed, QCryptographicHash::Sha256).toHex() + "\n";
}

struct SettingsValues
{
    bool directoryConfigured = true;
    bool directoryReachable = true;
    QString fallbackFile; // empty: the fallback ERP that accepts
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
        ASSERT_TRUE(QDir().mkpath(privateBase()));

        ASSERT_TRUE(makeErp(directoryErpFile(), u"directory"_s));
        ASSERT_TRUE(makeErp(path(u"override.sqlite"_s), u"override"_s));
        ASSERT_TRUE(makeErp(path(u"fallback.sqlite"_s), u"fallback"_s));

        serveUpdater(UpdaterBody);
        writeSettings();
    }

    QString path(const QString &name) const { return m_root.filePath(name); }
    QString programFolder() const { return path(u"program"_s); }
    QString updaterPath() const { return programFolder() + u"/Update.exe"_s; }
    // Where the private copies of a verified updater are made.
    QString privateBase() const { return path(u"private"_s); }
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
                       .arg(values.directoryReachable ? m_directoryServer.port()
                                                      : m_deadDirectory.port())
                       .arg(m_directoryServer.database(),
                            m_directoryServer.user(),
                            m_directoryServer.password());
        } else {
            ini += u"Server=\n"_s;
        }
        ini += u"[Fallback]\nDriver=SQLITE\nDataSource=%1\nCatalog=DEMO\nUser=demo\nPassword=%2\n"_s
                   .arg(values.fallbackFile, FallbackPassword);
        ini += u"[Update]\nSite=%1\n"_s.arg(values.updateSiteConfigured ? m_site.url() : QString());
        writeFile(programFolder() + u"/b2b.ini"_s, ini);
    }

    // The update site: the updater, its manifest and the manifest's signature by signer (none
    // when nullptr).
    void serveUpdater(const QByteArray &body, const QByteArray &manifest, const KeyPair *signer)
    {
        m_site.setFile(u"Update.exe"_s, body);
        m_site.setFile(u"Update.exe.manifest"_s, manifest);
        if (signer)
            m_site.setFile(u"Update.exe.manifest.sig"_s, signer->sign(manifest));
        else
            m_site.removeFile(u"Update.exe.manifest.sig"_s);
    }
    void serveUpdater(const QByteArray &body) { serveUpdater(body, manifestOf(body), &m_key); }

    // The distributor's row; erpHost is the SERVER_IP, the file <host>\MAIN,1433 is the ERP.
    void setDirectoryRow(const QString &erpHost,
                         const QVariant &appVersion = 2.71,
                         const QString &upUrl = UpUrl)
    {
        DirectoryServer::Row row;
        row.serverIp = erpHost;
        row.sqlInstance = u"MAIN"_s;
        row.sqlPort = 1433;
        row.sqlData = u"VODRA2024"_s;
        row.sqlUser = u"b2bkullanici"_s;
        row.sqlPassword = u"Gizli-Şifre1"_s;
        row.appVersion = appVersion;
        row.upUrl = upUrl;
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

    // The program as built for these tests: m_key is the key it was built with.
    StartupSequence &sequence(App::IProcessStarter *starter = nullptr)
    {
        if (!m_sequence) {
            App::StartupEnvironment environment{
                .programFolder = programFolder(),
                .programFileName = u"b2b"_s,
                .workingDirectory = programFolder(),
                .computerName = [] { return Workstation; },
                .updaterPublicKey = m_key.publicKeyText(),
                .privateFolderBase = privateBase(),
            };
            m_sequence = std::make_unique<StartupSequence>(m_dm,
                                                           m_dialogs,
                                                           m_settings,
                                                           starter ? *starter : m_starter,
                                                           environment);
            // The SQLite files stand in for the distributor's SQL Server.
            m_sequence->setErpBackend(Data::Backend::Sqlite);
            m_sequence->setLimits(m_limits);
        }
        return *m_sequence;
    }

    // The name of the ERP the open connection reaches; empty when nothing is open.
    QString openErp()
    {
        if (!m_dm.isConnected())
            return {};
        Data::ResultSet name;
        Common::Error error;
        if (!m_dm.run(u"SELECT AD FROM KIMLIK"_s, {}, name, error) || name.rowCount() == 0)
            return u"<unreadable>"_s;
        return name.value(0, u"AD"_s).toString();
    }

    QTemporaryDir m_root;
    DirectoryServer m_directoryServer;
    DeadPort m_deadDirectory; // an unreachable directory
    LoopbackSite m_site;
    KeyPair m_key;
    // Short waits on loopback, so a test of a stalled site stays fast.
    App::StartupLimits m_limits{{std::chrono::seconds{2},
                                 std::chrono::seconds{2},
                                 std::chrono::seconds{2}},
                                {std::chrono::seconds{10}, 64 * 1024, 1024}};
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
    const char *openErp;  // "" when no connection is open
    QStringList messages; // message boxes, in order
    int errorBoxes;
    int downloads; // GETs of "/Update.exe"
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
{};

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
        writeOverride(u"[SQL]\nServer=%1\nData=VODRA\nUsername=sa\nPass=x\n"_s.arg(
            path(u"override.sqlite"_s)));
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
    const KeyPair otherKey;
    if (c.signature == Signature::Bad)
        serveUpdater(UpdaterBody, manifestOf(UpdaterBody), &otherKey);
    if (c.signature == Signature::Missing)
        serveUpdater(UpdaterBody, manifestOf(UpdaterBody), nullptr);

    const StartupOutcome outcome = sequence().run();

    EXPECT_EQ(openErp(), QString::fromUtf8(c.openErp));
    EXPECT_EQ(outcome.connected(), *c.openErp != '\0');
    EXPECT_EQ(m_dialogs.messages(), c.messages);
    EXPECT_EQ(m_dialogs.errors().size(), c.errorBoxes)
        << qPrintable(m_dialogs.errors().join(u" | "_s));
    // Whether the updater was asked for; the network stack may repeat a request once on a
    // dropped connection, so the count is not compared beyond that.
    EXPECT_EQ(m_site.requests(u"Update.exe"_s) > 0, c.downloads > 0);
    EXPECT_EQ(m_starter.calls.size(), c.updaterStarted ? 1 : 0);
    EXPECT_EQ(outcome.terminateRequested, c.terminate);
    EXPECT_FALSE(QFileInfo(programFolder() + u"/Test.tn"_s).isFile())
        << "the probe file is left behind";
}

const QStringList None;
const QStringList NotAdministrator{text(StartupSequence::NotAdministratorMessage)};
const QStringList UpdaterMissing{text(StartupSequence::UpdaterMissingMessage)};
const QStringList NotVerified{text(StartupSequence::UpdaterNotVerifiedMessage)};

INSTANTIATE_TEST_SUITE_P(
    Situations,
    StartupFailureTable,
    ::testing::Values(
        // name, directory, its ERP, override, fallback ERP, writable, Update.exe present, site,
        // signature, APP_VERSION | open ERP, messages, error boxes, downloads, started, ends
        FailureCase{"AllWell",
                    Directory::Row,
                    Erp::Accepts,
                    Override::None,
                    Erp::Accepts,
                    true,
                    true,
                    Site::Serves,
                    Signature::Good,
                    2.71,
                    "directory",
                    None,
                    0,
                    0,
                    false,
                    false},
        // the version check then cannot query the directory either: the program ends, silently
        FailureCase{"DirectoryUnreachable",
                    Directory::Down,
                    Erp::Accepts,
                    Override::None,
                    Erp::Accepts,
                    true,
                    true,
                    Site::Serves,
                    Signature::Good,
                    2.80,
                    "fallback",
                    None,
                    0,
                    0,
                    false,
                    true},
        // the version check reads 0 and the program goes on
        FailureCase{"NoRowForTheDistributor",
                    Directory::NoRow,
                    Erp::Accepts,
                    Override::None,
                    Erp::Accepts,
                    true,
                    true,
                    Site::Serves,
                    Signature::Good,
                    0,
                    "fallback",
                    None,
                    0,
                    0,
                    false,
                    false},
        FailureCase{"ServerRefusesDirectoryValues",
                    Directory::Row,
                    Erp::Refuses,
                    Override::None,
                    Erp::Accepts,
                    true,
                    true,
                    Site::Serves,
                    Signature::Good,
                    2.71,
                    "fallback",
                    None,
                    0,
                    0,
                    false,
                    false},
        FailureCase{"OverrideReplacesDirectoryValues",
                    Directory::Row,
                    Erp::Accepts,
                    Override::Accepts,
                    Erp::Accepts,
                    true,
                    true,
                    Site::Serves,
                    Signature::Good,
                    2.71,
                    "override",
                    None,
                    0,
                    0,
                    false,
                    false},
        // the fallback path applies the override file again, which the server refuses again
        FailureCase{"ServerRefusesOverrideValues",
                    Directory::Row,
                    Erp::Accepts,
                    Override::Refuses,
                    Erp::Accepts,
                    true,
                    true,
                    Site::Serves,
                    Signature::Good,
                    2.71,
                    "",
                    None,
                    1,
                    0,
                    false,
                    false},
        FailureCase{"OverrideWinsWithDirectoryDown",
                    Directory::Down,
                    Erp::Accepts,
                    Override::Accepts,
                    Erp::Accepts,
                    true,
                    true,
                    Site::Serves,
                    Signature::Good,
                    2.71,
                    "override",
                    None,
                    0,
                    0,
                    false,
                    true},
        // probe, fetch and version check are skipped: no message, no download, no end
        FailureCase{"ServerRefusesFallbackValues",
                    Directory::Down,
                    Erp::Accepts,
                    Override::None,
                    Erp::Refuses,
                    false,
                    false,
                    Site::Serves,
                    Signature::Good,
                    2.80,
                    "",
                    None,
                    1,
                    0,
                    false,
                    false},
        // the run goes on after the message: here up to the updater's start
        FailureCase{"FolderNotWritable",
                    Directory::Row,
                    Erp::Accepts,
                    Override::None,
                    Erp::Accepts,
                    false,
                    true,
                    Site::Serves,
                    Signature::Good,
                    2.72,
                    "directory",
                    NotAdministrator,
                    0,
                    0,
                    true,
                    true},
        // the version check is skipped although a newer version waits
        FailureCase{"DownloadFails",
                    Directory::Row,
                    Erp::Accepts,
                    Override::None,
                    Erp::Accepts,
                    true,
                    false,
                    Site::NotFound,
                    Signature::Good,
                    2.80,
                    "directory",
                    None,
                    1,
                    1,
                    false,
                    false},
        FailureCase{"NewerVersionUpdaterPresent",
                    Directory::Row,
                    Erp::Accepts,
                    Override::None,
                    Erp::Accepts,
                    true,
                    true,
                    Site::Serves,
                    Signature::Good,
                    2.80,
                    "directory",
                    None,
                    0,
                    0,
                    true,
                    true},
        FailureCase{"NewerVersionUpdaterFetchedFirst",
                    Directory::Row,
                    Erp::Accepts,
                    Override::None,
                    Erp::Accepts,
                    true,
                    false,
                    Site::Serves,
                    Signature::Good,
                    2.80,
                    "directory",
                    None,
                    0,
                    1,
                    true,
                    true},
        FailureCase{"NewerVersionUpdaterMissing",
                    Directory::Row,
                    Erp::Accepts,
                    Override::None,
                    Erp::Accepts,
                    true,
                    false,
                    Site::NotConfigured,
                    Signature::Good,
                    2.80,
                    "directory",
                    UpdaterMissing,
                    0,
                    0,
                    false,
                    true},
        FailureCase{"SignatureOfAnotherKey",
                    Directory::Row,
                    Erp::Accepts,
                    Override::None,
                    Erp::Accepts,
                    true,
                    true,
                    Site::Serves,
                    Signature::Bad,
                    2.80,
                    "directory",
                    NotVerified,
                    0,
                    0,
                    false,
                    true},
        FailureCase{"SignatureMissing",
                    Directory::Row,
                    Erp::Accepts,
                    Override::None,
                    Erp::Accepts,
                    true,
                    true,
                    Site::Serves,
                    Signature::Missing,
                    2.80,
                    "directory",
                    NotVerified,
                    0,
                    0,
                    false,
                    true},
        // no directory server in b2b.ini: the demo ERP, and no version check to end the program
        FailureCase{"EmbeddedDefault",
                    Directory::NotConfigured,
                    Erp::Accepts,
                    Override::None,
                    Erp::Accepts,
                    true,
                    true,
                    Site::Serves,
                    Signature::Good,
                    2.80,
                    "fallback",
                    None,
                    0,
                    0,
                    false,
                    false}),
    [](const auto &info) { return std::string(info.param.name); });

// --- single behaviours ------------------------------------------------------------------------

TEST_F(StartupSequenceTest, TamperedUpdaterIsNotStarted)
{
    setDirectoryRow(path(u"erp"_s), 2.80);
    putUpdater(UpdaterBody + "!"); // the site's manifest is of the genuine body

    const StartupOutcome outcome = sequence().run();

    EXPECT_TRUE(m_starter.calls.isEmpty());
    EXPECT_EQ(m_dialogs.messages(), NotVerified);
    EXPECT_TRUE(outcome.terminateRequested);
    // The file that failed goes, so the next start fetches the genuine one and starts it.
    EXPECT_FALSE(QFile::exists(updaterPath()));
    const int downloads = m_site.requests(u"Update.exe"_s);
    m_dialogs.clear();
    EXPECT_TRUE(sequence().run().terminateRequested);
    EXPECT_GT(m_site.requests(u"Update.exe"_s), downloads);
    ASSERT_EQ(m_starter.calls.size(), 1);
    EXPECT_EQ(m_starter.calls[0].bytes, UpdaterBody);
    EXPECT_TRUE(m_dialogs.texts().isEmpty()) << qPrintable(m_dialogs.texts().join(u" | "_s));
}

// A newer version waits and the site cannot give the manifest's signature now: nothing is known
// against the present file, so it stays for the next start.
TEST_F(StartupSequenceTest, UpdaterIsKeptWhenTheSignatureCannotBeFetched)
{
    setDirectoryRow(path(u"erp"_s), 2.80);
    putUpdater(UpdaterBody);
    m_site.removeFile(u"Update.exe.manifest.sig"_s);

    EXPECT_TRUE(sequence().run().terminateRequested);
    EXPECT_EQ(m_dialogs.messages(), NotVerified);
    EXPECT_TRUE(m_starter.calls.isEmpty());
    EXPECT_TRUE(QFile::exists(updaterPath()));
}

// Bytes that do not match the signed manifest are never written into the program folder.
TEST_F(StartupSequenceTest, DownloadThatFailsTheCheckIsNotKept)
{
    setDirectoryRow(path(u"erp"_s), 2.80);
    m_site.setFile(u"Update.exe"_s, UpdaterBody + "!");

    StartupOutcome outcome = sequence().run();

    EXPECT_FALSE(QFile::exists(updaterPath()));
    ASSERT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_TRUE(
        m_dialogs.errors()[0].startsWith(text(StartupSequence::UpdaterDownloadFailedMessage)));
    // The version check is skipped, as after any failed download.
    EXPECT_FALSE(outcome.terminateRequested);
    EXPECT_TRUE(m_starter.calls.isEmpty());

    // Once the site is mended the next start fetches it again.
    m_site.setFile(u"Update.exe"_s, UpdaterBody);
    m_dialogs.clear();
    outcome = sequence().run();
    EXPECT_TRUE(outcome.terminateRequested);
    QFile kept(updaterPath());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), UpdaterBody);
    EXPECT_EQ(m_starter.calls.size(), 1);
    EXPECT_TRUE(m_dialogs.texts().isEmpty()) << qPrintable(m_dialogs.texts().join(u" | "_s));
}

// The key is the program's own: a key written into the writable b2b.ini changes nothing.
TEST_F(StartupSequenceTest, KeyInTheSettingsFileIsIgnored)
{
    const KeyPair attacker;
    const QByteArray forged = "#!/bin/sh\necho forged\n";
    QFile ini(programFolder() + u"/b2b.ini"_s);
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("PublicKey=" + attacker.publicKeyText().toLatin1() + "\n");
    ini.close();
    serveUpdater(forged, manifestOf(forged), &attacker);
    putUpdater(forged);
    setDirectoryRow(path(u"erp"_s), 2.80);

    EXPECT_TRUE(sequence().run().terminateRequested);
    EXPECT_TRUE(m_starter.calls.isEmpty());
    EXPECT_EQ(m_dialogs.messages(), NotVerified);
}

// --- the signed manifest ---------------------------------------------------------------------

// What the update site serves beside the updater, always signed with the program's key.
enum class Served {
    Genuine,      // the manifest of the updater served
    OlderRelease, // an earlier release's updater with its own genuine manifest: a roll-back
    SizeDiffers,  // a manifest that announces one byte more than the updater has
    HashDiffers,  // a manifest with the digest of other bytes of the same size
};
enum class Stage {
    Fetch, // Update.exe is missing and is fetched
    Start, // Update.exe, the site's very bytes, is present when a newer version waits
};

struct ManifestCase
{
    const char *name;
    Served served;
    Stage stage;
    // what must happen
    bool started;
    bool kept;              // Update.exe is in the program folder afterwards
    const char *errorStart; // the error box begins so; nullptr: no error box
    QStringList messages;
};

void PrintTo(const ManifestCase &c, std::ostream *os)
{
    *os << c.name;
}

class StartupManifestCheck : public StartupSequenceTest,
                             public ::testing::WithParamInterface<ManifestCase>
{};

TEST_P(StartupManifestCheck, StartsOnlyTheUpdaterItsSignedManifestDescribes)
{
    const ManifestCase &c = GetParam();
    const QByteArray older = "updater program v2.70";
    const QByteArray otherBytes = QByteArray(UpdaterBody.size(), 'x');
    QByteArray served = UpdaterBody;
    switch (c.served) {
    case Served::Genuine:
        serveUpdater(UpdaterBody);
        break;
    case Served::OlderRelease:
        served = older;
        serveUpdater(older, manifestOf(older, "2.70"), &m_key);
        break;
    case Served::SizeDiffers:
        serveUpdater(UpdaterBody,
                     manifestOf(UpdaterBody, UpdaterVersion, UpdaterBody.size() + 1),
                     &m_key);
        break;
    case Served::HashDiffers:
        serveUpdater(UpdaterBody, manifestOf(UpdaterBody, UpdaterVersion, -1, otherBytes), &m_key);
        break;
    }
    if (c.stage == Stage::Start)
        putUpdater(served);
    setDirectoryRow(path(u"erp"_s), 2.80);

    const StartupOutcome outcome = sequence().run();

    ASSERT_EQ(m_starter.calls.size(), c.started ? 1 : 0);
    if (c.started) {
        EXPECT_EQ(m_starter.calls[0].bytes, served);
    }
    EXPECT_EQ(QFile::exists(updaterPath()), c.kept);
    if (c.errorStart) {
        ASSERT_EQ(m_dialogs.errors().size(), 1);
        EXPECT_TRUE(m_dialogs.errors()[0].startsWith(QString::fromUtf8(c.errorStart)))
            << qPrintable(m_dialogs.errors()[0]);
    } else {
        EXPECT_TRUE(m_dialogs.errors().isEmpty()) << qPrintable(m_dialogs.errors().join(u" | "_s));
    }
    EXPECT_EQ(m_dialogs.messages(), c.messages);
    // A failed fetch skips the version check; otherwise the newer version ends the program.
    EXPECT_EQ(outcome.terminateRequested, c.stage == Stage::Start || c.started);
}

const QStringList NotVerifiedMessage{text(StartupSequence::UpdaterNotVerifiedMessage)};
const char DownloadRefused[] = "Güncelleme programı indirilemedi.\n";

INSTANTIATE_TEST_SUITE_P(
    Manifests,
    StartupManifestCheck,
    ::testing::Values(
        // name, what the site serves, stage | started, Update.exe kept, error box, messages
        ManifestCase{"GenuineFetched", Served::Genuine, Stage::Fetch, true, true, nullptr, {}},
        ManifestCase{"GenuinePresent", Served::Genuine, Stage::Start, true, true, nullptr, {}},
        ManifestCase{"OlderReleaseFetched",
                     Served::OlderRelease,
                     Stage::Fetch,
                     false,
                     false,
                     DownloadRefused,
                     {}},
        // The refused manifest says nothing about the file in the folder: it stays, unstarted.
        ManifestCase{"OlderReleasePresent",
                     Served::OlderRelease,
                     Stage::Start,
                     false,
                     true,
                     nullptr,
                     NotVerifiedMessage},
        ManifestCase{"SizeDiffersFetched",
                     Served::SizeDiffers,
                     Stage::Fetch,
                     false,
                     false,
                     DownloadRefused,
                     {}},
        ManifestCase{"SizeDiffersPresent",
                     Served::SizeDiffers,
                     Stage::Start,
                     false,
                     false,
                     nullptr,
                     NotVerifiedMessage},
        ManifestCase{"HashDiffersFetched",
                     Served::HashDiffers,
                     Stage::Fetch,
                     false,
                     false,
                     DownloadRefused,
                     {}},
        ManifestCase{"HashDiffersPresent",
                     Served::HashDiffers,
                     Stage::Start,
                     false,
                     false,
                     nullptr,
                     NotVerifiedMessage}),
    [](const auto &info) { return std::string(info.param.name); });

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
{};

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
    // What starts is a copy of the verified bytes in a folder of this user's own, never the
    // file in the program folder that others may be able to write.
    const QFileInfo started(m_starter.calls[0].file);
    EXPECT_EQ(started.fileName(), u"Update.exe"_s);
    EXPECT_EQ(started.absoluteDir().absolutePath().section(u'/', 0, -2), privateBase());
    EXPECT_EQ(QFileInfo(started.absolutePath()).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                  | QFile::WriteUser | QFile::ExeUser);
    EXPECT_EQ(m_starter.calls[0].bytes, UpdaterBody);
    EXPECT_EQ(m_starter.calls[0].arguments, (QStringList{u"Avrel"_s, u"Oto"_s, u"b2b"_s, UpUrl}));
}

INSTANTIATE_TEST_SUITE_P(Versions,
                         StartupVersionCheck,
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
    const char *arkonIni; // nullptr: no override file; %1 is the temporary folder
    const char *expected; // %1 is the temporary folder
};

// Failure reports name the case, not its bytes.
void PrintTo(const ConnectionTextCase &c, std::ostream *os)
{
    *os << c.name;
}

class StartupConnectionText : public StartupSequenceTest,
                              public ::testing::WithParamInterface<ConnectionTextCase>
{};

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
    Sources,
    StartupConnectionText,
    ::testing::Values(
        ConnectionTextCase{
            "DirectoryValues",
            nullptr,
            "Provider=SQLOLEDB.1;Password=Gizli-Şifre1;Persist Security Info=True;User "
            "ID=b2bkullanici;"
            "Initial Catalog=VODRA2024;Data Source=%1/erp\\MAIN,1433;Use Procedure for Prepare=1;"
            "Auto Translate=True;Packet Size=4096;Workstation ID=BAYI-PC;Use Encryption for "
            "Data=False;"
            "Tag with column collation when possible=False"},
        ConnectionTextCase{
            "OverrideValues",
            "[SQL]\nPass=Şube*2024\nUsername=sube\nData=VODRA_SUBE\nServer=%1/override.sqlite\n",
            "Provider=SQLOLEDB.1;Password=Şube*2024;Persist Security Info=True;User ID=sube;"
            "Initial Catalog=VODRA_SUBE;Data Source=%1/override.sqlite;Use Procedure for Prepare=1;"
            "Auto Translate=True;Packet Size=4096;Workstation ID=BAYI-PC;Use Encryption for "
            "Data=False;"
            "Tag with column collation when possible=False"},
        // keys missing from the override file are empty, never the directory's values
        ConnectionTextCase{
            "OverrideWithServerOnly",
            "[SQL]\nServer=%1/override.sqlite\n",
            "Provider=SQLOLEDB.1;Password=;Persist Security Info=True;User ID=;"
            "Initial Catalog=;Data Source=%1/override.sqlite;Use Procedure for Prepare=1;"
            "Auto Translate=True;Packet Size=4096;Workstation ID=BAYI-PC;Use Encryption for "
            "Data=False;"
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

// --- network waits that never end by themselves -----------------------------------------------

enum class Stall {
    UpdaterSilent,   // the update site takes the request for Update.exe and says nothing
    UpdaterEndless,  // … or sends a body that never ends
    UpdaterIsAPage,  // … or answers with a web page
    ManifestSilent,  // the manifest's request hangs before the updater is fetched
    SignatureSilent, // the manifest signature's request hangs before the updater is fetched
    SignatureEndless,
    CheckSignatureSilent, // the manifest signature's request hangs at the version check
    DirectorySilent,      // the directory server takes the connection and says nothing
    DirectoryQueryHangs,  // the directory's query waits on a lock for ever
};

struct StallCase
{
    const char *name;
    Stall stall;
    // what must happen
    const char *openErp;
    const char *errorStart; // the error box begins so; nullptr: no error box
    QStringList messages;
    bool terminate;
    bool updaterKept;
};

// Failure reports name the case, not its bytes.
void PrintTo(const StallCase &c, std::ostream *os)
{
    *os << c.name;
}

class StartupStalledNetwork : public StartupSequenceTest,
                              public ::testing::WithParamInterface<StallCase>
{};

TEST_P(StartupStalledNetwork, EndsInTheFailurePathInsteadOfWaitingForEver)
{
    const StallCase &c = GetParam();
    using B = LoopbackSite::Behaviour;
    m_limits.updater.timeout = std::chrono::milliseconds{500};
    m_limits.directory = {std::chrono::seconds{1}, std::chrono::seconds{1}, std::chrono::seconds{1}};
    setDirectoryRow(path(u"erp"_s), 2.80);
    QTcpServer silentDirectory; // never accepts: the connection waits in its backlog
    ASSERT_TRUE(silentDirectory.listen(QHostAddress::LocalHost, 0));

    switch (c.stall) {
    case Stall::UpdaterSilent:
        m_site.setBehaviour(u"Update.exe"_s, B::Stall);
        break;
    case Stall::UpdaterEndless:
        m_site.setBehaviour(u"Update.exe"_s, B::EndlessBody);
        break;
    case Stall::UpdaterIsAPage:
        m_site.setFile(u"Update.exe"_s, "<html><body>Bakımdayız</body></html>", "text/html");
        break;
    case Stall::ManifestSilent:
        m_site.setBehaviour(u"Update.exe.manifest"_s, B::Stall);
        break;
    case Stall::SignatureSilent:
        m_site.setBehaviour(u"Update.exe.manifest.sig"_s, B::Stall);
        break;
    case Stall::SignatureEndless:
        m_site.setBehaviour(u"Update.exe.manifest.sig"_s, B::EndlessBody);
        break;
    case Stall::CheckSignatureSilent:
        putUpdater(UpdaterBody);
        m_site.setBehaviour(u"Update.exe.manifest.sig"_s, B::Stall);
        break;
    case Stall::DirectorySilent: {
        putUpdater(UpdaterBody);
        QString ini = u"[Directory]\nServer=127.0.0.1\nPort=%1\nDatabase=x\nUser=x\nPassword=x\n"_s
                          .arg(silentDirectory.serverPort());
        ini += u"[Fallback]\nDriver=SQLITE\nDataSource=%1\n[Update]\nSite=%2\n"_s
                   .arg(path(u"fallback.sqlite"_s), m_site.url());
        writeFile(programFolder() + u"/b2b.ini"_s, ini);
        break;
    }
    case Stall::DirectoryQueryHangs:
        putUpdater(UpdaterBody);
        ASSERT_TRUE(m_directoryServer.lockTable()) << qPrintable(m_directoryServer.errorText());
        break;
    }

    const StartupOutcome outcome = sequence().run();
    if (c.stall == Stall::DirectoryQueryHangs) {
        ASSERT_TRUE(m_directoryServer.unlockTable()) << qPrintable(m_directoryServer.errorText());
    }

    EXPECT_EQ(openErp(), QString::fromUtf8(c.openErp));
    if (c.errorStart) {
        ASSERT_EQ(m_dialogs.errors().size(), 1);
        EXPECT_TRUE(m_dialogs.errors()[0].startsWith(QString::fromUtf8(c.errorStart)))
            << qPrintable(m_dialogs.errors()[0]);
    } else {
        EXPECT_TRUE(m_dialogs.errors().isEmpty()) << qPrintable(m_dialogs.errors().join(u" | "_s));
    }
    EXPECT_EQ(m_dialogs.messages(), c.messages);
    EXPECT_EQ(outcome.terminateRequested, c.terminate);
    EXPECT_TRUE(m_starter.calls.isEmpty());
    EXPECT_EQ(QFile::exists(updaterPath()), c.updaterKept);
}

const char DownloadFailed[] = "Güncelleme programı indirilemedi.\n";

INSTANTIATE_TEST_SUITE_P(
    Stalls,
    StartupStalledNetwork,
    ::testing::Values(
        // name, what stalls | open ERP, error box, messages, ends, Update.exe left
        StallCase{
            "UpdaterSilent", Stall::UpdaterSilent, "directory", DownloadFailed, None, false, false},
        StallCase{"UpdaterEndless",
                  Stall::UpdaterEndless,
                  "directory",
                  DownloadFailed,
                  None,
                  false,
                  false},
        StallCase{"UpdaterIsAPage",
                  Stall::UpdaterIsAPage,
                  "directory",
                  DownloadFailed,
                  None,
                  false,
                  false},
        StallCase{"ManifestSilent",
                  Stall::ManifestSilent,
                  "directory",
                  DownloadFailed,
                  None,
                  false,
                  false},
        StallCase{"SignatureSilent",
                  Stall::SignatureSilent,
                  "directory",
                  DownloadFailed,
                  None,
                  false,
                  false},
        StallCase{"SignatureEndless",
                  Stall::SignatureEndless,
                  "directory",
                  DownloadFailed,
                  None,
                  false,
                  false},
        StallCase{"CheckSignatureSilent",
                  Stall::CheckSignatureSilent,
                  "directory",
                  nullptr,
                  NotVerified,
                  true,
                  true},
        // the fallback, then the version check cannot ask the directory: the program ends
        StallCase{"DirectorySilent", Stall::DirectorySilent, "fallback", nullptr, None, true, true},
        StallCase{"DirectoryQueryHangs",
                  Stall::DirectoryQueryHangs,
                  "fallback",
                  nullptr,
                  None,
                  true,
                  true}),
    [](const auto &info) { return std::string(info.param.name); });

// --- the writability probe --------------------------------------------------------------------

enum class Leftover { LinkToAFile, LinkToNowhere, File };

struct ProbeCase
{
    const char *name;
    Leftover leftover;
};

// Failure reports name the case, not its bytes.
void PrintTo(const ProbeCase &c, std::ostream *os)
{
    *os << c.name;
}

class StartupProbe : public StartupSequenceTest, public ::testing::WithParamInterface<ProbeCase>
{};

// Whatever is left under the probe's name, the probe writes nothing but a new file of its own.
TEST_P(StartupProbe, NeverWritesThroughWhatIsLeftUnderItsName)
{
    const ProbeCase &c = GetParam();
    setDirectoryRow(path(u"erp"_s));
    putUpdater(UpdaterBody);
    const QString probe = programFolder() + u"/Test.tn"_s;
    const QString victim = path(u"victim.txt"_s);
    switch (c.leftover) {
    case Leftover::LinkToAFile:
        writeFile(victim, u"başka bir dosya"_s);
        ASSERT_TRUE(QFile::link(victim, probe));
        break;
    case Leftover::LinkToNowhere:
        ASSERT_TRUE(QFile::link(victim, probe));
        break;
    case Leftover::File:
        writeFile(probe, u"eski"_s);
        break;
    }

    sequence().run();

    EXPECT_TRUE(m_dialogs.texts().isEmpty()) << qPrintable(m_dialogs.texts().join(u" | "_s));
    EXPECT_FALSE(QFileInfo(probe).exists() || QFileInfo(probe).isSymLink()) << "the probe is left";
    if (c.leftover == Leftover::LinkToAFile) {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(file.readAll()), u"başka bir dosya"_s);
    } else {
        EXPECT_FALSE(QFile::exists(victim)) << "a file was made through the link";
    }
}

INSTANTIATE_TEST_SUITE_P(Leftovers,
                         StartupProbe,
                         ::testing::Values(ProbeCase{"LinkToAFile", Leftover::LinkToAFile},
                                           ProbeCase{"LinkToNowhere", Leftover::LinkToNowhere},
                                           ProbeCase{"FileOfAnEarlierRun", Leftover::File}),
                         [](const auto &info) { return std::string(info.param.name); });

#ifndef Q_OS_WIN
// The directory's values reach SQL Server whole: a ';' in them adds no keyword to what the
// driver reads (here the server closes after the login, so the fallback follows).
TEST_F(StartupSequenceTest, DirectoryValuesReachTheServerWhole)
{
    FakeSqlServer server;
    ASSERT_TRUE(server.isListening());
    DirectoryServer::Row row;
    row.serverIp = u"127.0.0.1"_s;
    row.sqlInstance = u"MAIN"_s;
    row.sqlPort = server.port();
    row.sqlData = u"VODRA;DATABASE=master"_s;
    row.sqlUser = u"b2b {bayi}"_s;
    row.sqlPassword = u"p;SERVER=127.0.0.1;PORT=1"_s;
    row.appVersion = 2.71;
    row.upUrl = UpUrl;
    ASSERT_TRUE(m_directoryServer.clear());
    ASSERT_TRUE(m_directoryServer.insert(row)) << qPrintable(m_directoryServer.errorText());
    putUpdater(UpdaterBody);
    sequence().setErpBackend(Data::Backend::SqlServer);

    EXPECT_EQ(sequence().run().connection, StartupOutcome::Connection::Fallback);

    const QList<FakeSqlServer::Login> logins = server.logins();
    ASSERT_EQ(logins.size(), 1) << "the driver went elsewhere";
    EXPECT_EQ(logins[0].password, row.sqlPassword);
    EXPECT_EQ(logins[0].userName, row.sqlUser);
    EXPECT_EQ(logins[0].database, row.sqlData);
    EXPECT_EQ(logins[0].hostName, Workstation);
}
#endif

// --- starting the updater for real ------------------------------------------------------------

#ifndef Q_OS_WIN
struct AddressCase
{
    const char *name;
    const char *upUrl;
};

void PrintTo(const AddressCase &c, std::ostream *os)
{
    *os << c.name;
}

class StartupUpdaterRun : public StartupSequenceTest,
                          public ::testing::WithParamInterface<AddressCase>
{};

// A signed shell script as the updater: it writes where it runs from and each argument it was
// given on a line of its own. The update address arrives as one argument, whatever it holds.
TEST_P(StartupUpdaterRun, VerifiedUpdaterRunsFromItsPrivateCopyWithTheAddressAsOneArgument)
{
    const QString upUrl = QString::fromUtf8(GetParam().upUrl);
    const QString out = path(u"updater-ran.txt"_s);
    const QByteArray script = "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"" + out.toUtf8()
                              + ".part\"\nmv \"" + out.toUtf8() + ".part\" \"" + out.toUtf8()
                              + "\"\n";
    serveUpdater(script);
    setDirectoryRow(path(u"erp"_s), 2.80, upUrl);
    App::ProcessStarter starter;

    const StartupOutcome outcome = sequence(&starter).run();

    EXPECT_TRUE(outcome.terminateRequested);
    EXPECT_TRUE(m_dialogs.texts().isEmpty()) << qPrintable(m_dialogs.texts().join(u" | "_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(out); }, 10000));
    QFile ran(out);
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(ran.readAll()).split(u'\n');
    ASSERT_EQ(lines.takeLast(), QString()); // after the last line end
    ASSERT_EQ(lines.size(), 5) << qPrintable(lines.join(u" | "_s));
    EXPECT_TRUE(lines[0].startsWith(privateBase() + u"/b2b-updater-"_s)) << qPrintable(lines[0]);
    EXPECT_TRUE(lines[0].endsWith(u"/Update.exe"_s)) << qPrintable(lines[0]);
    EXPECT_EQ(lines.mid(1), (QStringList{u"Avrel"_s, u"Oto"_s, u"b2b"_s, upUrl}));
}

INSTANTIATE_TEST_SUITE_P(
    Addresses,
    StartupUpdaterRun,
    ::testing::Values(AddressCase{"Plain", "http://guncelleme.avrel.test/b2b"},
                      AddressCase{"Blanks", "http://guncelleme.avrel.test/yeni sürüm/b2b  kurulum"},
                      AddressCase{"Quotes",
                                  "http://guncelleme.avrel.test/b2b?ad=\"yeni sürüm\"&not='2.80'"},
                      AddressCase{"BackslashesAndQuotes", "http://guncelleme.avrel.test/a\\\" b\\"},
                      AddressCase{"Empty", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// Verified bytes that are no program: the user is told before the program ends.
TEST_F(StartupSequenceTest, UpdaterThatCannotBeStartedSaysSo)
{
    setDirectoryRow(path(u"erp"_s), 2.80);
    putUpdater(UpdaterBody); // signed, but not a program this system can run
    App::ProcessStarter starter;

    const StartupOutcome outcome = sequence(&starter).run();

    EXPECT_TRUE(outcome.terminateRequested);
    EXPECT_EQ(m_dialogs.messages(), QStringList{text(StartupSequence::UpdaterNotStartedMessage)});
}
#endif

} // namespace
