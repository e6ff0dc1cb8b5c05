#pragma once

#include "inifile.h"

#include <QString>
#include <QStringList>

namespace Common {

// b2b.ini, the one place for every endpoint and built-in connection value. Each getter reads
// the file afresh; missing keys give the defaults noted. Passwords and keys are handed to
// their users only: nothing here logs or shows them.
class Settings
{
public:
    // b2b.ini in the program folder (QCoreApplication::applicationDirPath()).
    Settings();
    // Another file, for tests and tools.
    explicit Settings(const QString &path);

    static QString defaultPath();
    const QString &path() const { return m_ini.path(); }
    bool exists() const { return m_ini.exists(); }

    // [Directory]: the connection directory; configured only when Server is not empty.
    bool directoryConfigured() const;
    QString directoryServer() const;
    int directoryPort() const; // 3306 when missing or not a port number
    QString directoryDatabase() const;
    QString directoryUser() const;
    QString directoryPassword() const;

    // [Fallback]: the connection used when the directory cannot be used.
    QString fallbackDriver() const; // "SQLITE" (also when empty) or "SQLSERVER", upper case
    bool fallbackIsSqlite() const;
    QString fallbackDataSource() const; // SQL Server: host\instance,port; SQLite: the file
    // The SQLite file as an absolute path; a relative DataSource is taken from the folder of
    // b2b.ini, which is the program folder. Empty when DataSource is empty.
    QString fallbackDatabaseFile() const;
    QString fallbackCatalog() const;
    QString fallbackUser() const;
    QString fallbackPassword() const;

    // [SqlServer], lower case; the safe defaults ("yes", "no") when empty.
    QString sqlServerEncrypt() const;
    QString sqlServerTrustServerCertificate() const;

    // [Update]
    QString updateSite() const; // e.g. http://host:port; empty: no updater fetch

    // [Web]
    QString ipEchoSite() const;
    QString makerPage() const;

    // [Payment]
    QString paymentSite() const;
    QString paymentService() const;
    // The status check's endpoint: StatusService, or Service followed by "?wsdl" when empty.
    QString paymentStatusService() const;
    QString paymentDefaultService() const;
    // The service's namespace; DefaultPaymentNamespace when empty.
    QString paymentNamespace() const;
    // Whether the "SANAL POS" button is shown (ShowButton=1); hidden otherwise.
    bool virtualPosShown() const;

    // [Company]
    QString companyName() const;
    QStringList companyLines() const; // trimmed, empty lines kept; none when the key is empty

private:
    QString value(const char *section, const char *key) const;

    IniFile m_ini;
};

} // namespace Common
