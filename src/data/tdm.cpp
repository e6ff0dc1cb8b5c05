#include "tdm.h"

#include "sqliterunner.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcData, "dealer.data")

Data::TDM *DM = nullptr;

namespace Data {

namespace {

// The login time-out of the connection, in seconds, as the module has always declared it.
constexpr int ConnectionTimeoutSeconds = 50000;

QString odbcValue(const QString &value)
{
    // Values with separators are braced, with '}' doubled, so they cannot add keywords.
    if (value.contains(u';') || value.contains(u'{') || value.contains(u'}') || value.contains(u'=')
        || value.startsWith(u' ') || value.endsWith(u' ')) {
        QString escaped = value;
        escaped.replace(u"}"_s, u"}}"_s);
        return u'{' + escaped + u'}';
    }
    return value;
}

} // namespace

TDM::TDM(QObject *parent)
    : QObject(parent)
    , m_connectionName(QString::fromLatin1(ConnectionName))
{
    setObjectName(u"DM"_s);
    // Several data modules can live in one process (tests); only the first takes the plain name.
    if (QSqlDatabase::contains(m_connectionName))
        m_connectionName += u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces);

    using K = Dataset::Kind;
    General = add(u"General"_s, K::Query);
    Cari = add(u"Cari"_s, K::Query);
    TESTARA = add(u"TESTARA"_s, K::Procedure, u"stoksearch;1"_s);
    cumleayir = add(u"cumleayir"_s, K::Procedure, u"stoksearchALL;1"_s);
    categorysearch = add(u"categorysearch"_s, K::Procedure, u"stoksearchCATEGORY;1"_s);
    BasketInsert = add(u"BasketInsert"_s, K::Procedure, u"TVK_BASKET_INSERT;1"_s);
    BasketGet = add(u"BasketGet"_s, K::Dataset);
    SiparisMaster = add(u"SiparisMaster"_s, K::Procedure, u"MB_SIPARIS_INSERT_MT;1"_s);
    SiparisDetail = add(u"SiparisDetail"_s, K::Procedure, u"MB_SIPARIS_INSUPD_DT;1"_s);
    CariAylik = add(u"CariAylik"_s, K::Dataset,
                    u"SELECT * FROM CARI_AYLIK WHERE AY=0 AND YIL=0 AND KARTID=:CARIID"_s);
    FirsatUrunleri = add(u"FirsatUrunleri"_s, K::Dataset);
    UserLogin = add(u"UserLogin"_s, K::Query);
    UserReg = add(u"UserReg"_s, K::Procedure, u"TVK_B2BUSER_INSUPD;1"_s);
    BasketCount = add(u"BasketCount"_s, K::Query);
    GetSiparis = add(u"GetSiparis"_s, K::Dataset,
                     u"SELECT * FROM SIPARIS WHERE IRSALIYEID=-1 AND FATURAID=-1"_s);
    GetSiparisDt = add(u"GetSiparisDt"_s, K::Dataset,
                       u"select *,(SELECT ADI FROM STOK WHERE STOK.ID=SIP_HAR.KARTID) AS STOKADI FROM SIP_HAR where FISID=:ID"_s);
    siparisonay = add(u"siparisonay"_s, K::Query);
    StokAnaliz = add(u"StokAnaliz"_s, K::Dataset);
    Reklam = add(u"Reklam"_s, K::Dataset,
                 u"select * from TVK_PARAMETRE WHERE START IS NULL AND FINISH IS NULL"_s);
    reklamurun = add(u"reklamurun"_s, K::Procedure, u"reklamsearch;1"_s);
    ReklamQuery = add(u"ReklamQuery"_s, K::Query);
    Oneri_Sikayet_Kontrol = add(u"Oneri_Sikayet_Kontrol"_s, K::Command);
    bkontrol = add(u"bkontrol"_s, K::Query);
    logintime = add(u"logintime"_s, K::Query);
    Cari_Fis_Brd = add(u"Cari_Fis_Brd"_s, K::Command);
    Plasiyer = add(u"Plasiyer"_s, K::Query);

    // TOTAL is the running balance: positive means the customer owes the distributor.
    CariAylik->addCalculatedField(u"TOTAL"_s, [](const Dataset &ds, int row) {
        return QVariant(ds.value(row, u"BORC_TUTAR"_s).toDouble()
                        - ds.value(row, u"ALACAK_TUTAR"_s).toDouble());
    });

    // The connection stays closed until the start-up sequence gives it a connection string.
    close();
}

TDM::~TDM()
{
    close();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
    if (DM == this)
        DM = nullptr;
}

Dataset *TDM::add(const QString &name, Dataset::Kind kind, const QString &text)
{
    auto *dataset = new Dataset(*this, name, kind, text, this);
    m_datasets.append(dataset);
    return dataset;
}

bool TDM::setConnectionString(const QString &connectionString, Backend backend)
{
    if (connectionString == m_connectionString && backend == m_backend)
        return false;
    close();
    m_connectionString = connectionString;
    m_backend = backend;
    return true;
}

QString TDM::connectionValue(const QString &connectionString, const QString &key)
{
    for (const QString &piece : connectionString.split(u';')) {
        const qsizetype eq = piece.indexOf(u'=');
        if (eq > 0 && piece.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return piece.mid(eq + 1);
    }
    return {};
}

// Data Source is "host\instance,port" (or any part of it).
QString TDM::odbcConnectionText(const QString &connectionString)
{
    const QString dataSource = connectionValue(connectionString, u"Data Source"_s);
    QString host = dataSource;
    QString port;
    const qsizetype comma = host.lastIndexOf(u',');
    if (comma >= 0) {
        port = host.mid(comma + 1).trimmed();
        host = host.left(comma);
    }
#ifdef Q_OS_WIN
    QString text = u"DRIVER={ODBC Driver 17 for SQL Server};SERVER="_s
                   + odbcValue(port.isEmpty() ? host : host + u',' + port) + u';';
#else
    // FreeTDS reaches a named instance through its port when one is given.
    QString server = host;
    if (!port.isEmpty() && port != u"0"_s)
        server = host.section(u'\\', 0, 0);
    QString text = u"DRIVER={FreeTDS};SERVER="_s + odbcValue(server) + u';';
    if (!port.isEmpty() && port != u"0"_s)
        text += u"PORT="_s + odbcValue(port) + u';';
    text += u"TDS_Version=7.4;ClientCharset=UTF-8;"_s;
#endif
    text += u"DATABASE="_s + odbcValue(connectionValue(connectionString, u"Initial Catalog"_s)) + u';';
    text += u"UID="_s + odbcValue(connectionValue(connectionString, u"User ID"_s)) + u';';
    text += u"PWD="_s + odbcValue(connectionValue(connectionString, u"Password"_s)) + u';';
    const QString workstation = connectionValue(connectionString, u"Workstation ID"_s);
    if (!workstation.isEmpty())
        text += u"WSID="_s + odbcValue(workstation) + u';';
    return text;
}

bool TDM::open()
{
    if (isConnected())
        return true;
    m_error = DbError();
    if (m_connectionString.isEmpty()) {
        m_error = DbError{u"Veritabanı bağlantısı tanımlı değil."_s, {}};
        return false;
    }
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
    QSqlDatabase db;
    if (m_backend == Backend::Sqlite) {
        const QString file = connectionValue(m_connectionString, u"Data Source"_s);
        // The SQLite driver would create a missing file: a missing ERP is a refused connection.
        if (!QFileInfo(file).isFile()) {
            m_error = DbError{u"Veritabanına bağlanılamadı: %1 bulunamadı."_s.arg(file), file};
            return false;
        }
        db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connectionName);
        db.setDatabaseName(file);
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=5000"_s);
    } else {
        db = QSqlDatabase::addDatabase(u"QODBC"_s, m_connectionName);
        db.setDatabaseName(odbcConnectionText(m_connectionString));
        db.setConnectOptions(u"SQL_ATTR_LOGIN_TIMEOUT=%1"_s.arg(ConnectionTimeoutSeconds));
    }
    if (!db.open()) {
        m_error = DbError{db.lastError().text(), {}};
        qCWarning(lcData).noquote() << "connection refused:" << db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        return false;
    }
    if (m_backend == Backend::Sqlite)
        Dialect::registerSqliteFunctions(sqliteHandle());
    return true;
}

void TDM::close()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    for (Dataset *dataset : std::as_const(m_datasets))
        dataset->close();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    Q_EMIT connectionClosed();
}

bool TDM::isConnected() const
{
    return QSqlDatabase::contains(m_connectionName)
           && QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase TDM::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

sqlite3 *TDM::sqliteHandle() const
{
    if (m_backend != Backend::Sqlite || !isConnected())
        return nullptr;
    const QVariant handle = database().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

bool TDM::run(const QString &sql, const QList<QPair<QString, QVariant>> &params, ResultSet &result,
              DbError &error)
{
    result = ResultSet();
    if (!isConnected()) {
        error = DbError{u"Veritabanı bağlantısı açık değil."_s, sql};
        return false;
    }
    auto bindsFor = [&params](const QStringList &names) {
        QVariantList binds;
        for (const QString &name : names) {
            QVariant value;
            for (const auto &param : params) {
                if (param.first.compare(name, Qt::CaseInsensitive) == 0) {
                    value = param.second;
                    break;
                }
            }
            binds << value;
        }
        return binds;
    };
    if (m_backend == Backend::SqlServer) {
        QStringList names;
        const QString positional = Dialect::positionalPlaceholders(sql, &names);
        QList<ResultSet> results;
        int rowsAffected = -1;
        if (!runSqlServer(positional, bindsFor(names), results, rowsAffected, error))
            return false;
        if (!results.isEmpty())
            result = results.takeFirst();
        else
            result.rowsAffected = rowsAffected;
        return true;
    }
    sqlite3 *db = sqliteHandle();
    // As on SQL Server, a batch gives the rows of its first statement that returns any.
    bool haveRows = false;
    int rowsAffected = -1;
    for (const QString &statement : Dialect::statements(sql, Backend::Sqlite)) {
        QStringList names;
        const QString positional = Dialect::positionalPlaceholders(statement, &names);
        ResultSet part;
        if (!SqliteRunner::run(db, positional, bindsFor(names), part, &error))
            return false;
        if (!part.fields.isEmpty()) {
            if (!haveRows) {
                result = std::move(part);
                haveRows = true;
            }
        } else if (rowsAffected < 0) {
            rowsAffected = part.rowsAffected;
        }
    }
    if (!haveRows)
        result.rowsAffected = rowsAffected;
    return true;
}

bool TDM::runSqlServer(const QString &sql, const QVariantList &binds, QList<ResultSet> &results,
                       int &rowsAffected, DbError &error)
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        error = DbError{query.lastError().text(), sql};
        return false;
    }
    for (const QVariant &value : binds)
        query.addBindValue(value);
    if (!query.exec()) {
        error = DbError{query.lastError().text(), sql};
        qCWarning(lcData).noquote() << error.text;
        return false;
    }
    rowsAffected = -1;
    do {
        if (!query.isSelect()) {
            if (rowsAffected < 0)
                rowsAffected = query.numRowsAffected();
            continue;
        }
        ResultSet part;
        const QSqlRecord record = query.record();
        for (int c = 0; c < record.count(); ++c)
            part.fields << record.fieldName(c);
        while (query.next()) {
            for (int c = 0; c < record.count(); ++c)
                part.values.append(query.value(c));
        }
        part.rowsAffected = part.rowCount();
        results.append(std::move(part));
    } while (query.nextResult());
    return true;
}

bool TDM::callProcedure(const ProcedureCall &call, ResultSet &result, DbError &error)
{
    result = ResultSet();
    if (!isConnected()) {
        error = DbError{u"Veritabanı bağlantısı açık değil."_s, call.name()};
        return false;
    }
    if (m_backend == Backend::Sqlite) {
        const StandIn *standIn = m_standIns.find(call.name());
        if (!standIn) {
            error = DbError{u"Saklı yordam bulunamadı: %1"_s.arg(call.name()), call.name()};
            return false;
        }
        return (*standIn)(sqliteHandle(), call, result, error);
    }
    QList<ResultSet> results;
    int rowsAffected = -1;
    if (!runSqlServer(call.toTSql(), call.bindValues(), results, rowsAffected, error))
        return false;
    const bool readsBack = call.hasReturnValue()
                           || std::any_of(call.params().cbegin(), call.params().cend(),
                                          [](const ProcedureParam &p) { return p.isOutput(); });
    // With outputs, the batch's trailing SELECT carries them; any result before it is the rows.
    ResultSet outputs;
    if (readsBack && !results.isEmpty())
        outputs = results.takeLast();
    if (!results.isEmpty())
        result = results.takeFirst();
    result.rowsAffected = results.isEmpty() && result.fields.isEmpty() ? rowsAffected
                                                                        : result.rowsAffected;
    for (int c = 0; c < outputs.columnCount() && outputs.rowCount() > 0; ++c) {
        if (outputs.fields.at(c) == u"RETURN_VALUE"_s)
            result.returnValue = outputs.at(0, c);
        else
            result.outputs.insert(outputs.fields.at(c), outputs.at(0, c));
    }
    return true;
}

} // namespace Data
