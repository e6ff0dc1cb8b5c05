/*
 * Builds the texts that describe a database connection from its four values and the workstation
 * name. driverText checks that each value can be braced, puts the driver part first (from
 * driverKeywords on Windows, a fixed FreeTDS one elsewhere) and appends server, database, user,
 * password and workstation through keyword. No connection is opened here; what can be refused
 * comes back as nullopt, with the reason in error when the caller passed a pointer. build neither
 * checks nor braces its values, so its text cannot stand in for driverText's.
 */
#include "connectionstring.h"

using namespace Qt::StringLiterals;

namespace App {

namespace {

// Whether the driver reads the value back whole from between braces. The Windows driver
// manager reads "}}" as one '}', so any value can be written. unixODBC with FreeTDS takes what
// stands between '{' and the first "};" as it is, with no escape at all: a value holding "};"
// would end there and the rest would be read as keywords, so such a value is refused.
bool bracable(const QString &value)
{
#ifdef Q_OS_WIN
    Q_UNUSED(value);
    return true;
#else
    return !value.contains(u"};"_s);
#endif
}

// One ODBC keyword with its value braced.
QString keyword(const char *name, QString value)
{
#ifdef Q_OS_WIN
    // Doubling has to come before the outer braces are added, or the closing brace would be
    // doubled too: a}b goes out as {a}}b}.
    value.replace(u"}"_s, u"}}"_s);
#endif
    // The closing ";" lets callers join keywords by plain concatenation: UID with the value x
    // gives UID={x};
    return QString::fromLatin1(name) + u"={"_s + value + u"};"_s;
}

// The data source "host\instance,port" (any part may be missing) as the driver wants it.
QString odbcServer(const QString &dataSource)
{
    QString host = dataSource;
    QString port;
    // Without a comma the whole text is the host. "srv\A,1433" splits into "srv\A" and "1433".
    const qsizetype comma = host.lastIndexOf(u',');
    if (comma >= 0) {
        port = host.mid(comma + 1).trimmed();
        host = host.left(comma);
    }
    // directoryDataSource writes a port in any case, so a row with port 0 arrives as ",0"; it
    // counts as no port and the instance name alone has to lead to the server.
    const bool hasPort = !port.isEmpty() && port != u"0"_s;
#ifdef Q_OS_WIN
    // Host, instance and port stay together in one braced value here: SERVER={srv\A,1433};
    return keyword("SERVER", hasPort ? host + u',' + port : host);
#else
    // FreeTDS reaches a named instance through its port when one is given.
    if (!hasPort)
        return keyword("SERVER", host);
    // With a port the instance name is dropped: "srv\A,1433" becomes SERVER={srv};PORT={1433};
    return keyword("SERVER", host.section(u'\\', 0, 0)) + keyword("PORT", port);
#endif
}

// Heads the driver list, is named in the missing driver message and is the one driver allowed with
// strict encryption; a change here moves all three.
const QString NewestSqlServerDriver = u"ODBC Driver 18 for SQL Server"_s;

} // namespace

const QStringList &ConnectionString::sqlServerDrivers()
{
    // The order is the preference: bestSqlServerDriver stops at the first entry that is installed.
    static const QStringList drivers{NewestSqlServerDriver,
                                     u"ODBC Driver 17 for SQL Server"_s,
                                     u"SQL Server"_s};
    return drivers;
}

std::optional<QString> ConnectionString::bestSqlServerDriver(const QStringList &installed)
{
    // The loop runs over the program's own list, so the order of the installed names has no
    // effect: with "SQL Server" and driver 17 both present, 17 is returned, in this list's
    // spelling.
    for (const QString &driver : sqlServerDrivers()) {
        if (installed.contains(driver, Qt::CaseInsensitive))
            return driver;
    }
    return std::nullopt;
}

QString ConnectionString::missingDriverMessage()
{
    return u"Bu bilgisayarda SQL Server için ODBC sürücüsü bulunamadı. Microsoft'un \"%1\" "
           u"sürücüsünü kurup programı yeniden başlatın."_s.arg(NewestSqlServerDriver);
}

std::optional<QString> ConnectionString::driverKeywords(const SqlServerDriver &driver,
                                                        QString *error)
{
    // Callers may pass no error pointer, so the message is stored only when there is a place for
    // it.
    const auto refuse = [error](const QString &message) -> std::optional<QString> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    static const QStringList encryptions{u"yes"_s, u"no"_s, u"strict"_s};
    static const QStringList answers{u"yes"_s, u"no"_s};
    // The comparison is case-sensitive: "Yes" is refused just like an unknown word.
    if (!encryptions.contains(driver.encrypt)) {
        return refuse(u"b2b.ini dosyasının [SqlServer] bölümündeki Encrypt değeri geçersiz: "
                      u"yes, no veya strict olmalı."_s);
    }
    // Checked after the word itself is known to be valid; unlike the setting, the driver name is
    // compared without regard to case.
    if (driver.encrypt == u"strict"_s
        && driver.name.compare(NewestSqlServerDriver, Qt::CaseInsensitive) != 0) {
        return refuse(u"b2b.ini dosyasındaki Encrypt=strict ayarı yalnız \"%1\" sürücüsüyle "
                      u"kullanılabilir; bu bilgisayarda \"%2\" var."_s.arg(NewestSqlServerDriver,
                                                                           driver.name));
    }
    if (!answers.contains(driver.trustServerCertificate)) {
        return refuse(u"b2b.ini dosyasının [SqlServer] bölümündeki TrustServerCertificate değeri "
                      u"geçersiz: yes veya no olmalı."_s);
    }
    return keyword("DRIVER", driver.name) + keyword("Encrypt", driver.encrypt)
           + keyword("TrustServerCertificate", driver.trustServerCertificate);
}

QString ConnectionString::build(const ConnectionValues &values, const QString &workstation)
{
    // The text serves as an identity, so a change to the order, spelling or fixed options makes it
    // differ from the text of a connection already open with the same values.
    return u"Provider=SQLOLEDB.1;Password="_s + values.password
           + u";Persist Security Info=True;User ID="_s + values.userName + u";Initial Catalog="_s
           + values.database + u";Data Source="_s + values.dataSource + u";"_s
           + u"Use Procedure for Prepare=1;Auto Translate=True;Packet Size=4096;Workstation ID="_s
           + workstation
           + u";Use Encryption for Data=False;Tag with column collation when possible=False"_s;
}

std::optional<QString> ConnectionString::driverText(const ConnectionValues &values,
                                                    const QString &workstation,
                                                    Data::Backend backend,
                                                    QString *error,
                                                    const SqlServerDriver &driver)
{
    // The file path is returned unbraced and before the check below, so a path may hold any
    // characters; the other values are ignored for SQLite.
    if (backend == Data::Backend::Sqlite)
        return values.dataSource;
    // The pairs hold references to the arguments, not copies. The first member is the Turkish
    // label the error message names the value by.
    const std::pair<const char *, const QString &> checked[] = {
        {"sunucu", values.dataSource},
        {"veritabanı", values.database},
        {"kullanıcı adı", values.userName},
        {"şifre", values.password},
        {"bilgisayar adı", workstation},
    };
    // On Windows bracable accepts every value, so this loop can only refuse elsewhere.
    for (const auto &[what, value] : checked) {
        if (!bracable(value)) {
            if (error) {
                *error = u"Bağlantı bilgilerindeki %1 sürücüye iletilemeyen \"};\" içeriyor."_s.arg(
                    QString::fromUtf8(what));
            }
            return std::nullopt;
        }
    }
#ifdef Q_OS_WIN
    // driverKeywords has already filled error when it returns nothing, so the refusal is passed on
    // as it is.
    const std::optional<QString> driverPart = driverKeywords(driver, error);
    if (!driverPart)
        return std::nullopt;
    QString text = *driverPart;
#else
    Q_UNUSED(driver);
    QString text = u"DRIVER={FreeTDS};TDS_Version=7.4;ClientCharset=UTF-8;"_s;
#endif
    // Each part ends in ";", the driver part included, so the rest is simply appended.
    text += odbcServer(values.dataSource);
    text += keyword("DATABASE", values.database);
    text += keyword("UID", values.userName);
    text += keyword("PWD", values.password);
    // An empty workstation name leaves the keyword out instead of sending WSID={};
    if (!workstation.isEmpty())
        text += keyword("WSID", workstation);
    return text;
}

QString ConnectionString::directoryDataSource(const QString &serverIp,
                                              const QString &sqlInstance,
                                              int sqlPort)
{
    // The form odbcServer takes apart again: "srv", "A" and 1433 give "srv\A,1433".
    return serverIp + u'\\' + sqlInstance + u',' + QString::number(sqlPort);
}

} // namespace App
