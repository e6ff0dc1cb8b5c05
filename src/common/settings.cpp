/*
 * Turns the text entries of b2b.ini into settings, filling in defaults and derived values. The
 * getters reach the file through value(), directly or by way of another getter, and IniFile reads
 * the disk each time, so an edit to the file shows at the next call. Two calls in a row may
 * therefore see different contents; code that needs a steady value should keep its own copy.
 */
#include "settings.h"
#include "settingsconstants.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace Common {

Q_LOGGING_CATEGORY(lcSettings, "dealer.settings")

namespace K = SettingsKeys;

Settings::Settings()
    : Settings(defaultPath())
{}

Settings::Settings(const QString &path)
    : m_ini(path)
{}

// The application object must exist by now, since Qt derives the program folder from it.
QString Settings::defaultPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1StringView(K::FileName));
}

QString Settings::value(const char *section, const char *key) const
{
    // A missing entry and an empty one both come back empty, so the getters need only isEmpty() to
    // choose a default.
    return m_ini.readString(QString::fromLatin1(section), QString::fromLatin1(key));
}

bool Settings::directoryConfigured() const
{
    return !directoryServer().isEmpty();
}

QString Settings::directoryServer() const
{
    return value(K::DirectorySection, K::DirectoryServer);
}

int Settings::directoryPort() const
{
    // A missing port takes the default silently, while "0", "70000" or "abc" take it with a
    // warning. "3307" is used as it stands.
    const QString text = value(K::DirectorySection, K::DirectoryPort);
    if (text.isEmpty())
        return K::DefaultDirectoryPort;
    bool ok = false;
    const int port = text.toInt(&ok);
    if (ok && port > 0 && port <= 65535)
        return port;
    // Nothing is remembered between calls, so the warning repeats at each read until the entry is
    // corrected.
    qCWarning(lcSettings,
              "[%s] %s in %s is not a port number; using %d",
              K::DirectorySection,
              K::DirectoryPort,
              qUtf8Printable(path()),
              K::DefaultDirectoryPort);
    return K::DefaultDirectoryPort;
}

QString Settings::directoryDatabase() const
{
    return value(K::DirectorySection, K::DirectoryDatabase);
}

QString Settings::directoryUser() const
{
    return value(K::DirectorySection, K::DirectoryUser);
}

QString Settings::directoryPassword() const
{
    return value(K::DirectorySection, K::DirectoryPassword);
}

QString Settings::fallbackDriver() const
{
    // Upper case lets "sqlite" match the constant in fallbackIsSqlite(). QString::toUpper()
    // ignores the system language, so a Turkish system does not turn "i" into "İ" here. Other
    // driver names pass through unchecked.
    const QString driver = value(K::FallbackSection, K::FallbackDriver).toUpper();
    return driver.isEmpty() ? QString::fromLatin1(K::DriverSqlite) : driver;
}

bool Settings::fallbackIsSqlite() const
{
    return fallbackDriver() == QLatin1StringView(K::DriverSqlite);
}

QString Settings::fallbackDataSource() const
{
    return value(K::FallbackSection, K::FallbackDataSource);
}

QString Settings::fallbackDatabaseFile() const
{
    const QString source = fallbackDataSource();
    if (source.isEmpty())
        return {};
    // Based on the settings file's folder, not the working directory, which depends on how the
    // program was started. With the file in /opt/app, "../data/b.db" gives /opt/data/b.db; an
    // absolute source keeps its own folder.
    const QDir base = QFileInfo(path()).absoluteDir();
    return QDir::cleanPath(base.absoluteFilePath(source));
}

QString Settings::fallbackCatalog() const
{
    return value(K::FallbackSection, K::FallbackCatalog);
}

QString Settings::fallbackUser() const
{
    return value(K::FallbackSection, K::FallbackUser);
}

QString Settings::fallbackPassword() const
{
    return value(K::FallbackSection, K::FallbackPassword);
}

QString Settings::sqlServerEncrypt() const
{
    // Only an empty entry takes the default; any other text is passed on in lower case without a
    // check.
    const QString encrypt = value(K::SqlServerSection, K::SqlServerEncrypt).toLower();
    return encrypt.isEmpty() ? QString::fromLatin1(K::DefaultSqlServerEncrypt) : encrypt;
}

QString Settings::sqlServerTrustServerCertificate() const
{
    const QString trust = value(K::SqlServerSection, K::SqlServerTrustServerCertificate).toLower();
    return trust.isEmpty() ? QString::fromLatin1(K::DefaultTrustServerCertificate) : trust;
}

QString Settings::updateSite() const
{
    return value(K::UpdateSection, K::UpdateSite);
}

QString Settings::ipEchoSite() const
{
    return value(K::WebSection, K::WebIpEchoSite);
}

QString Settings::makerPage() const
{
    return value(K::WebSection, K::WebMakerPage);
}

QString Settings::paymentSite() const
{
    return value(K::PaymentSection, K::PaymentSite);
}

QString Settings::paymentService() const
{
    return value(K::PaymentSection, K::PaymentService);
}

QString Settings::paymentStatusService() const
{
    const QString status = value(K::PaymentSection, K::PaymentStatusService);
    if (!status.isEmpty())
        return status;
    const QString service = paymentService();
    return service.isEmpty() ? QString() : service + u"?wsdl"_s;
}

QString Settings::paymentDefaultService() const
{
    return value(K::PaymentSection, K::PaymentDefaultService);
}

QString Settings::paymentNamespace() const
{
    const QString ns = value(K::PaymentSection, K::PaymentNamespace);
    return ns.isEmpty() ? QString::fromLatin1(K::DefaultPaymentNamespace) : ns;
}

bool Settings::virtualPosShown() const
{
    // Only the exact text "1" counts; "true" or "yes" leaves the button hidden.
    return value(K::PaymentSection, K::PaymentShowButton) == u"1"_s;
}

QString Settings::companyName() const
{
    return value(K::CompanySection, K::CompanyName);
}

QStringList Settings::companyLines() const
{
    const QString text = value(K::CompanySection, K::CompanyLines);
    // Splitting an empty text would give one empty line rather than none.
    if (text.isEmpty())
        return {};
    // Blanks around a separator are for the reader of the file; the window centres the lines.
    QStringList lines = text.split(QLatin1Char(K::CompanyLineSeparator));
    for (QString &line : lines)
        line = line.trimmed();
    return lines;
}

} // namespace Common
