#include "startupsequence.h"

#include "iprocessstarter.h"
#include "updaterclient.h"
#include "updatersignature.h"

#include "common/dialogs.h"
#include "common/inifile.h"
#include "common/settings.h"
#include "data/tdm.h"
#include "platform/machineidentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace App {

namespace {

// Clears the running flag however the run ends.
class RunningFlag
{
public:
    explicit RunningFlag(bool &flag) : m_flag(flag) { m_flag = true; }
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
    return StartupEnvironment{QCoreApplication::applicationDirPath(),
                              QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                              QDir::currentPath(), &Platform::computerName};
}

StartupSequence::StartupSequence(Data::TDM &dm, Common::Dialogs &dialogs,
                                 const Common::Settings &settings, IProcessStarter &processStarter,
                                 StartupEnvironment environment)
    : m_dm(dm)
    , m_dialogs(dialogs)
    , m_settings(settings)
    , m_processStarter(processStarter)
    , m_environment(std::move(environment))
{
}

StartupSequence::~StartupSequence() = default;

StartupOutcome StartupSequence::run()
{
    StartupOutcome outcome;
    if (m_running)
        return outcome;
    const RunningFlag running(m_running);

    const bool directoryConfigured = m_settings.directoryConfigured();
    ConnectionDirectory directory({m_settings.directoryServer(), m_settings.directoryPort(),
                                   m_settings.directoryDatabase(), m_settings.directoryUser(),
                                   m_settings.directoryPassword()});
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
        const bool connected = override
            ? connect(*override, m_erpBackend)
            : connect(ConnectionValues{m_settings.fallbackPassword(), m_settings.fallbackUser(),
                                       m_settings.fallbackCatalog(),
                                       m_settings.fallbackIsSqlite()
                                           ? m_settings.fallbackDatabaseFile()
                                           : m_settings.fallbackDataSource()},
                      m_settings.fallbackIsSqlite() ? Data::Backend::Sqlite
                                                    : Data::Backend::SqlServer);
        if (!connected) {
            m_dialogs.error(m_dm.lastError().text);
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
    return ConnectionValues{ini.readString(section, u"Pass"_s), ini.readString(section, u"Username"_s),
                            ini.readString(section, u"Data"_s), ini.readString(section, u"Server"_s)};
}

bool StartupSequence::connectThroughDirectory(ConnectionDirectory &directory,
                                              const std::optional<ConnectionValues> &override)
{
    DirectoryRow row;
    // An answer without this distributor's row names no server; it goes to the fallback
    // without first dropping the open connection for a string that cannot connect.
    if (directory.lookup(ConnectionDirectory::LookupQuery, row) != ConnectionDirectory::Result::Row)
        return false;
    const ConnectionValues values = override
        ? *override
        : ConnectionValues{row.sqlPassword, row.sqlUser, row.sqlData,
                           ConnectionString::directoryDataSource(row.serverIp, row.sqlInstance,
                                                                 row.sqlPort)};
    return connect(values, m_erpBackend);
}

bool StartupSequence::connect(const ConnectionValues &values, Data::Backend backend)
{
    const QString workstation = m_environment.computerName ? m_environment.computerName() : QString();
    // An unchanged string keeps the open connection and its open datasets as they are.
    m_dm.setConnectionString(ConnectionString::build(values, workstation), backend);
    return m_dm.open();
}

QString StartupSequence::programFile(const char *name) const
{
    return QDir(m_environment.programFolder).filePath(text(name));
}

void StartupSequence::probeWritable()
{
    QFile probe(programFile(ProbeFile));
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Text)) {
        m_dialogs.message(text(NotAdministratorMessage));
        return;
    }
    probe.close();
    probe.remove();
}

bool StartupSequence::fetchUpdater()
{
    const QString updaterPath = programFile(UpdaterFile);
    // A present updater is never fetched again, whatever its age; without an update site there
    // is nothing to fetch it from.
    if (QFileInfo::exists(updaterPath) || m_settings.updateSite().trimmed().isEmpty())
        return true;

    UpdaterClient client(m_settings.updateSite());
    QByteArray body;
    QString error;
    if (!client.fetch(UpdaterClient::UpdaterPath, body, error)) {
        m_dialogs.error(text(UpdaterDownloadFailedMessage) + u'\n' + error);
        return false;
    }
    QSaveFile file(updaterPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit()) {
        m_dialogs.error(text(UpdaterDownloadFailedMessage) + u'\n' + file.errorString());
        return false;
    }
    QFile::setPermissions(updaterPath, QFile::permissions(updaterPath) | QFile::ExeOwner
                                           | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther);
    return true;
}

void StartupSequence::checkVersion(ConnectionDirectory &directory, StartupOutcome &outcome)
{
    DirectoryRow row;
    const ConnectionDirectory::Result result =
        directory.lookup(ConnectionDirectory::VersionQuery, row);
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
    if (!updaterVerified(updaterPath)) {
        m_dialogs.message(text(UpdaterNotVerifiedMessage));
        return;
    }
    m_processStarter.start(u"open"_s, QDir::toNativeSeparators(updaterPath),
                           text(Distributor) + u' ' + m_environment.programFileName + u' '
                               + row.upUrl);
}

bool StartupSequence::updaterVerified(const QString &updaterPath)
{
    UpdaterClient client(m_settings.updateSite());
    QByteArray signature;
    QString error;
    if (!client.fetch(UpdaterClient::SignaturePath, signature, error))
        return false;
    QFile updater(updaterPath);
    if (!updater.open(QIODevice::ReadOnly))
        return false;
    return UpdaterSignature::verify(updater.readAll(), signature, m_settings.updatePublicKey());
}

} // namespace App
