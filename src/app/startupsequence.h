#pragma once

#include "connectionstring.h"
#include "updaterclient.h"

#include "common/buildconfig.h"
#include "data/connectiondirectory.h"
#include "data/dialect.h"

#include <QString>

#include <functional>
#include <optional>

namespace Common {
class Dialogs;
class Settings;
} // namespace Common
namespace Data {
class TDM;
}

namespace App {

using Data::ConnectionDirectory;
using Data::DirectoryRow;

class IProcessStarter;

// The local program version, compared with APP_VERSION of the directory.
inline constexpr double ProgramVersion = Common::Build::Version;

// Where the program runs: everything the start-up sequence asks of the process and the machine.
struct StartupEnvironment
{
    QString programFolder;                 // folder of the executable: Test.tn, Update.exe
    QString programFileName;               // the executable's own name, no folder
    QString workingDirectory;              // "../arkon.ini" is looked up from here
    std::function<QString()> computerName; // asked at each connection string
    // The key the updater's signature must match: the one the program was built with.
    QString updaterPublicKey = QString::fromLatin1(Common::Build::UpdaterPublicKey);
    // Where the private copy of a verified updater is made; empty: the system's temporary folder.
    QString privateFolderBase = {};

    // The running process: application folder and name, current directory, the machine's name.
    static StartupEnvironment current();
};

// How long each network wait of a run may last, and how much it may fetch.
struct StartupLimits
{
    Data::ConnectionDirectory::Timeouts directory;
    UpdaterLimits updater;
};

// What one run did, for the login window.
struct StartupOutcome
{
    enum class Connection {
        None,      // nothing open: the error box has been shown
        Directory, // the directory's (or the override file's) values
        Fallback,  // the fallback settings (or the override file's values)
    };
    Connection connection = Connection::None;
    bool overrideUsed = false;       // the override file's values were used
    bool terminateRequested = false; // the program must end now

    bool connected() const { return connection != Connection::None; }
};

// The start-up sequence the login window runs each time it becomes the active window: directory
// lookup, override file, connection of VodraData (fallback when needed), writability probe,
// updater fetch and version check. It talks to the user only through the Dialogs.
class StartupSequence
{
public:
    static constexpr char NotAdministratorMessage[]
        = "Lütfen uygulamayı yönetici olarak çalıştırın";
    static constexpr char UpdaterMissingMessage[]
        = "Güncelleştirme programı mevcut değil. Lütfen Avrel Oto yetkilisi ile iletişime geçiniz.";
    static constexpr char UpdaterNotVerifiedMessage[]
        = "Güncelleme dosyası doğrulanamadı. Lütfen Avrel Oto yetkilisi ile iletişime geçiniz.";
    static constexpr char UpdaterNotStartedMessage[]
        = "Güncelleme programı başlatılamadı. Lütfen Avrel Oto yetkilisi ile iletişime geçiniz.";
    static constexpr char UpdaterDownloadFailedMessage[] = "Güncelleme programı indirilemedi.";
    // Said once on stderr when b2b.ini names no directory server.
    static constexpr char EmbeddedDefaultNotice[]
        = "b2b.ini bağlantı dizini sunucusu belirtmiyor: dizin ve sürüm denetimi atlanıyor, "
          "yedek bağlantı (demo ERP) kullanılıyor.";

    static constexpr char OverrideFile[] = "../arkon.ini";
    static constexpr char ProbeFile[] = "Test.tn";
    static constexpr char UpdaterFile[] = "Update.exe";
    static constexpr char Distributor[] = "Avrel Oto";

    StartupSequence(Data::TDM &dm,
                    Common::Dialogs &dialogs,
                    const Common::Settings &settings,
                    IProcessStarter &processStarter,
                    StartupEnvironment environment = StartupEnvironment::current());
    ~StartupSequence();
    StartupSequence(const StartupSequence &) = delete;
    StartupSequence &operator=(const StartupSequence &) = delete;

    // The kind of server the directory and the override file name: SQL Server in the field.
    void setErpBackend(Data::Backend backend) { m_erpBackend = backend; }
    void setLimits(const StartupLimits &limits) { m_limits = limits; }

    // One run of every step. A call made while a run is still waiting (for the directory or the
    // download) returns at once with nothing done.
    StartupOutcome run();

private:
    std::optional<ConnectionValues> overrideValues() const;
    bool connectThroughDirectory(ConnectionDirectory &directory,
                                 const std::optional<ConnectionValues> &override);
    bool connect(const ConnectionValues &values, Data::Backend backend, QString &error);
    void probeWritable();
    bool fetchUpdater();
    void checkVersion(ConnectionDirectory &directory, StartupOutcome &outcome);
    void startUpdater(const QString &updaterPath, const QString &upUrl);
    UpdaterClient updaterClient() const;
    QString programFile(const char *name) const;

    Data::TDM &m_dm;
    Common::Dialogs &m_dialogs;
    const Common::Settings &m_settings;
    IProcessStarter &m_processStarter;
    StartupEnvironment m_environment;
    Data::Backend m_erpBackend = Data::Backend::SqlServer;
    StartupLimits m_limits;
    bool m_running = false;
    bool m_embeddedDefaultAnnounced = false;
};

} // namespace App
