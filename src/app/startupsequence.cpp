#include "startupsequence.h"

#include "iprocessstarter.h"

#include "common/dialogs.h"
#include "common/inifile.h"
#include "common/settings.h"
#include "data/odbc.h"
#include "data/tdm.h"
#include "platform/machineidentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace App {

Q_LOGGING_CATEGORY(lcStartup, "dealer.startup")

namespace {

// Clears the running flag however the run ends.
class RunningFlag
{
public:
    explicit RunningFlag(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~RunningFlag() { m_flag = false; }

private:
    bool &m_flag;
};

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

StartupEnvironment StartupEnvironment::current()
{
    return StartupEnvironment{
        .programFolder = QCoreApplication::applicationDirPath(),
        .programFileName = QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
        .workingDirectory = QDir::currentPath(),
        .computerName = &Platform::computerName,
    };
}

StartupSequence::StartupSequence(Data::TDM &dm,
                                 Common::Dialogs &dialogs,
                                 const Common::Settings &settings,
                                 IProcessStarter &processStarter,
                                 StartupEnvironment environment)
    : m_dm(dm)
    , m_dialogs(dialogs)
    , m_settings(settings)
    , m_processStarter(processStarter)
    , m_environment(std::move(environment))
{}

StartupSequence::~StartupSequence() = default;

StartupOutcome StartupSequence::run()
{
    StartupOutcome outcome;
    if (m_running)
        return outcome;
    const RunningFlag running(m_running);

    const bool directoryConfigured = m_settings.directoryConfigured();
    ConnectionDirectory directory({m_settings.directoryServer(),
                                   m_settings.directoryPort(),
                                   m_settings.directoryDatabase(),
                                   m_settings.directoryUser(),
                                   m_settings.directoryPassword(),
                                   m_limits.directory});
    const std::optional<ConnectionValues> override = overrideValues();
    outcome.overrideUsed = override.has_value();

    if (directoryConfigured) {
        if (connectThroughDirectory(directory, override))
            outcome.connection = StartupOutcome::Connection::Directory;
    } else if (!m_embeddedDefaultAnnounced) {
        m_embeddedDefaultAnnounced = true;
        std::fprintf(stderr, "%s\n", EmbeddedDefaultNotice);
        std::fflush(stderr);
    }

    if (!outcome.connected()) {
        // The override file still wins over the fallback settings.
        QString error;
        const bool connected = override
                                   ? connect(*override, m_erpBackend, error)
                                   : connect(ConnectionValues{m_settings.fallbackPassword(),
                                                              m_settings.fallbackUser(),
                                                              m_settings.fallbackCatalog(),
                                                              m_settings.fallbackIsSqlite()
                                                                  ? m_settings.fallbackDatabaseFile()
                                                                  : m_settings.fallbackDataSource()},
                                             m_settings.fallbackIsSqlite()
                                                 ? Data::Backend::Sqlite
                                                 : Data::Backend::SqlServer,
                                             error);
        if (!connected) {
            m_dialogs.error(error);
            return outcome;
        }
        outcome.connection = StartupOutcome::Connection::Fallback;
    }

    probeWritable();
    if (!fetchUpdater())
        return outcome;
    if (directoryConfigured)
        checkVersion(directory, outcome);
    return outcome;
}

std::optional<ConnectionValues> StartupSequence::overrideValues() const
{
    const Common::IniFile ini(
        QDir::cleanPath(QDir(m_environment.workingDirectory).filePath(text(OverrideFile))));
    if (!ini.exists())
        return std::nullopt;
    const QString section = u"SQL"_s;
    return ConnectionValues{ini.readString(section, u"Pass"_s),
                            ini.readString(section, u"Username"_s),
                            ini.readString(section, u"Data"_s),
                            ini.readString(section, u"Server"_s)};
}

bool StartupSequence::connectThroughDirectory(ConnectionDirectory &directory,
                                              const std::optional<ConnectionValues> &override)
{
    DirectoryRow row;
    // An answer without this distributor's row names no server; it goes to the fallback
    // without first dropping the open connection for a string that cannot connect.
    const ConnectionDirectory::Result result = directory.lookup(ConnectionDirectory::LookupQuery,
                                                                row);
    if (result == ConnectionDirectory::Result::Failed)
        qCWarning(lcStartup).noquote() << "connection directory:" << directory.lastError();
    if (result != ConnectionDirectory::Result::Row)
        return false;
    const ConnectionValues values
        = override ? *override
                   : ConnectionValues{row.sqlPassword,
                                      row.sqlUser,
                                      row.sqlData,
                                      ConnectionString::directoryDataSource(row.serverIp,
                                                                            row.sqlInstance,
                                                                            row.sqlPort)};
    QString error;
    if (connect(values, m_erpBackend, error))
        return true;
    qCWarning(lcStartup).noquote() << "connection of the directory's values:" << error;
    return false;
}

bool StartupSequence::connect(const ConnectionValues &values, Data::Backend backend, QString &error)
{
    const QString workstation = m_environment.computerName ? m_environment.computerName()
                                                           : QString();
    SqlServerDriver driver;
#ifdef Q_OS_WIN
    if (backend == Data::Backend::SqlServer) {
        const std::optional<QString> installed = ConnectionString::bestSqlServerDriver(
            Data::Odbc::installedDrivers());
        if (!installed) {
            error = ConnectionString::missingDriverMessage();
            return false;
        }
        driver = {*installed,
                  m_settings.sqlServerEncrypt(),
                  m_settings.sqlServerTrustServerCertificate()};
    }
#endif
    // Values the driver could not read back whole are refused like a server that says no.
    const std::optional<QString> driverText = ConnectionString::driverText(values,
                                                                           workstation,
                                                                           backend,
                                                                           &error,
                                                                           driver);
    if (!driverText)
        return false;
    // An unchanged string keeps the open connection and its open datasets as they are.
    m_dm.setConnection(ConnectionString::build(values, workstation), *driverText, backend);
    if (m_dm.open())
        return true;
    error = m_dm.lastError().text;
    return false;
}

QString StartupSequence::programFile(const char *name) const
{
    return QDir(m_environment.programFolder).filePath(text(name));
}

void StartupSequence::probeWritable()
{
    const QString path = programFile(ProbeFile);
    // Whatever a crash or somebody else left under the name goes first (a link is removed, never
    // followed); then only a new file is made, so nothing outside the folder is ever written.
    if (QFileInfo(path).isSymLink() || QFileInfo::exists(path))
        QFile::remove(path);
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text)) {
        m_dialogs.message(text(NotAdministratorMessage));
        return;
    }
    probe.close();
    if (!probe.remove())
        m_dialogs.message(text(NotAdministratorMessage));
}

UpdaterClient StartupSequence::updaterClient() const
{
    return UpdaterClient(m_settings.updateSite(),
                         m_environment.updaterPublicKey,
                         QString::fromLatin1(Common::Build::VersionText),
                         m_limits.updater);
}

bool StartupSequence::fetchUpdater()
{
    const QString updaterPath = programFile(UpdaterFile);
    // A present updater is never fetched again, whatever its age; without an update site there
    // is nothing to fetch it from.
    if (QFileInfo::exists(updaterPath) || m_settings.updateSite().trimmed().isEmpty())
        return true;

    // Only verified bytes are kept: a file that does not match would be refused at every start,
    // whereas nothing kept is fetched again next time.
    QByteArray body;
    QString error;
    if (!updaterClient().download(body, error)) {
        m_dialogs.error(text(UpdaterDownloadFailedMessage) + u'\n' + error);
        return false;
    }
    QSaveFile file(updaterPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit()) {
        m_dialogs.error(text(UpdaterDownloadFailedMessage) + u'\n' + file.errorString());
        return false;
    }
    QFile::setPermissions(updaterPath,
                          QFile::permissions(updaterPath) | QFile::ExeOwner | QFile::ExeUser
                              | QFile::ExeGroup | QFile::ExeOther);
    return true;
}

void StartupSequence::checkVersion(ConnectionDirectory &directory, StartupOutcome &outcome)
{
    DirectoryRow row;
    const ConnectionDirectory::Result result = directory.lookup(ConnectionDirectory::VersionQuery,
                                                                row);
    if (result == ConnectionDirectory::Result::Failed) {
        outcome.terminateRequested = true;
        return;
    }
    // No row reads as version 0.
    if (!(row.appVersion > ProgramVersion))
        return;

    outcome.terminateRequested = true;
    const QString updaterPath = programFile(UpdaterFile);
    if (!QFileInfo::exists(updaterPath)) {
        m_dialogs.message(text(UpdaterMissingMessage));
        return;
    }
    startUpdater(updaterPath, row.upUrl);
}

void StartupSequence::startUpdater(const QString &updaterPath, const QString &upUrl)
{
    // The bytes are read once; these very bytes are checked and then started from a copy in a
    // folder of this user's own, so a program folder that others may write cannot swap them
    // between the check and the start.
    QByteArray bytes;
    QString error;
    UpdaterClient::Check check = UpdaterClient::Check::Mismatch;
    {
        QFile updater(updaterPath);
        if (updater.open(QIODevice::ReadOnly)) {
            bytes = updater.read(m_limits.updater.maxUpdaterBytes + 1);
            check = updaterClient().verify(bytes, error);
        } else {
            error = updater.errorString();
            check = UpdaterClient::Check::Unavailable;
        }
    }
    if (check != UpdaterClient::Check::Verified) {
        qCWarning(lcStartup).noquote() << "updater not verified:" << error;
        // A file that is not the one the signed manifest describes goes, so that the next start
        // fetches it again; a manifest that is refused says nothing about the file, which stays.
        if (check == UpdaterClient::Check::Mismatch)
            QFile::remove(updaterPath);
        m_dialogs.message(text(UpdaterNotVerifiedMessage));
        return;
    }

    const QString base = m_environment.privateFolderBase.isEmpty()
                             ? QDir::tempPath()
                             : m_environment.privateFolderBase;
    // The updater reads the distributor's two words, the program's file name and the update
    // address as its arguments; the address goes as one, whatever blanks or quotes it holds.
    const QStringList arguments = text(Distributor).split(u' ')
                                  << m_environment.programFileName << upUrl;
    QString copy;
    if (!UpdaterClient::privateCopy(bytes, base, text(UpdaterFile), copy, error)
        || !m_processStarter.start(u"open"_s, QDir::toNativeSeparators(copy), arguments)) {
        qCWarning(lcStartup).noquote() << "updater not started:" << copy << error;
        m_dialogs.message(text(UpdaterNotStartedMessage));
    }
}

} // namespace App
