#include "tdm.h"

#include "batchresult.h"
#include "dataconstants.h"
#include "datalog.h"
#include "odbc.h"
#include "sqliterunner.h"
#include "sqlitestatementcache.h"
#include "statementtrace.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <sqlite3.h>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace Data {

namespace {

int milliseconds(std::chrono::seconds timeout)
{
    return int(std::min<std::chrono::milliseconds::rep>(
        std::chrono::milliseconds(timeout).count(), std::numeric_limits<int>::max()));
}

QVariant valueOf(const QList<QPair<QString, QVariant>> &params, const QString &name)
{
    for (const auto &param : params) {
        if (param.first.compare(name, Qt::CaseInsensitive) == 0)
            return param.second;
    }
    return {};
}

bool checkParameters(const QStringList &names, const QList<QPair<QString, QVariant>> &params,
                     const QString &sql, Common::Error &error)
{
    for (const QString &name : names) {
        if (name.isEmpty()) {
            error = Common::Error{u"Sorguda adı olmayan bir parametre (?) var; ona değer verilemez."_s, sql};
            return false;
        }
        const bool given = std::any_of(params.cbegin(), params.cend(), [&](const auto &param) {
            return param.first.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!given) {
            error = Common::Error{u"Sorgudaki :%1 parametresine değer verilmedi."_s.arg(name), sql};
            return false;
        }
    }
    for (const auto &param : params) {
        if (!names.contains(param.first, Qt::CaseInsensitive)) {
            error = Common::Error{u"Sorguda :%1 adında bir parametre yok."_s.arg(param.first), sql};
            return false;
        }
    }
    return true;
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

    // The statements known to run long; every other one has the default time-out.
    categorysearch->setCommandTimeout(CategorySearchTimeout);
    logintime->setCommandTimeout(SearchLogTimeout);
    Cari_Fis_Brd->setCommandTimeout(VoucherTimeout);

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
}

Dataset *TDM::add(const QString &name, Dataset::Kind kind, const QString &text)
{
    auto *dataset = new Dataset(*this, name, kind, text, this);
    m_datasets.append(dataset);
    return dataset;
}

bool TDM::setSqliteConnection(const QString &connectionString)
{
    return setConnection(connectionString, connectionValue(connectionString, u"Data Source"_s),
                         Backend::Sqlite);
}

bool TDM::setConnection(const QString &connectionString, const QString &driverText, Backend backend)
{
    if (connectionString == m_connectionString && driverText == m_driverText && backend == m_backend)
        return false;
    close();
    m_connectionString = connectionString;
    m_driverText = driverText;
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

bool TDM::open()
{
    return openConnection(ConnectionTimeout);
}

bool TDM::openConnection(std::chrono::seconds loginTimeout)
{
    if (isConnected())
        return true;
    m_error = Common::Error();
    if (m_connectionString.isEmpty()) {
        m_error = Common::Error{u"Veritabanı bağlantısı tanımlı değil."_s, {}};
        return false;
    }
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
    QSqlDatabase db;
    if (m_backend == Backend::Sqlite) {
        const QString &file = m_driverText;
        // The SQLite driver would create a missing file: a missing ERP is a refused connection.
        if (!QFileInfo(file).isFile()) {
            m_error = Common::Error{u"Veritabanına bağlanılamadı: %1 bulunamadı."_s.arg(file), file};
            return false;
        }
        db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connectionName);
        db.setDatabaseName(file);
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=%1"_s.arg(milliseconds(DefaultCommandTimeout)));
    } else {
        db = QSqlDatabase::addDatabase(u"QODBC"_s, m_connectionName);
        db.setDatabaseName(m_driverText);
        db.setConnectOptions(u"SQL_ATTR_LOGIN_TIMEOUT=%1"_s.arg(loginTimeout.count()));
    }
    if (!db.open()) {
        m_error = Common::Error{db.lastError().text(), {}};
        qCWarning(lcData).noquote() << "connection refused:" << db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        return false;
    }
    // Which ERP the program works on, for whoever reads its log; the driver text of SQL Server
    // holds the password and is never logged.
    if (m_backend == Backend::Sqlite) {
        Dialect::registerSqliteFunctions(sqliteHandle());
        SqliteStatementCache::enable(sqliteHandle());
        qCInfo(lcData).noquote() << "connected to the ERP database file" << QDir::toNativeSeparators(m_driverText);
    } else {
        qCInfo(lcData) << "connected to the ERP on SQL Server";
    }
    return true;
}

void TDM::close()
{
    m_linkLost = false;
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    for (Dataset *dataset : std::as_const(m_datasets))
        dataset->close();
    {
        SqliteStatementCache::release(sqliteHandle());
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    Q_EMIT connectionClosed();
}

void TDM::linkLost()
{
    qCWarning(lcData) << "link to the database lost; the connection is closed and reopens at the next statement";
    m_linkLost = true;
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        SqliteStatementCache::release(sqliteHandle());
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

// A connection closed after a lost link, or never opened, opens again here: one broken link does
// not make every later action fail until the program is restarted.
bool TDM::ensureConnected(const QString &what, Common::Error &error)
{
    if (isConnected())
        return true;
    if (m_inTransaction) {
        error = Common::Error{u"Veritabanı bağlantısı işlem sırasında koptu; yapılanlar geri alındı."_s, what};
        return false;
    }
    if (m_connectionString.isEmpty()) {
        error = Common::Error{u"Veritabanı bağlantısı açık değil."_s, what};
        return false;
    }
    if (m_linkLost)
        return reconnect(what, error);
    if (!open()) {
        error = Common::Error{m_error.text, what};
        return false;
    }
    return true;
}

bool TDM::reconnect(const QString &what, Common::Error &error)
{
    Q_EMIT reconnecting();
    const bool connected = openConnection(m_reconnectTimeout);
    if (connected)
        m_linkLost = false;
    Q_EMIT reconnectFinished(connected);
    if (!connected) {
        // Still lost: the next statement tries again, within the same bound.
        error = Common::Error{u"Veritabanı bağlantısı koptu ve yeniden kurulamadı: %1"_s.arg(m_error.text), what};
        return false;
    }
    reopenLoginContext();
    if (!isConnected()) {
        error = Common::Error{u"Veritabanı bağlantısı yeniden kurulduktan hemen sonra tekrar koptu."_s, what};
        return false;
    }
    return true;
}

// The login context is read again as it was opened; a refresh that fails keeps the rows it had,
// so a second loss cannot log the dealer out either.
void TDM::reopenLoginContext()
{
    for (Dataset *context : {Cari, UserLogin, Plasiyer, CariAylik}) {
        if (context->isOpen() && !context->refresh())
            qCWarning(lcData).noquote() << context->name() << "kept its rows; not read again:"
                                        << context->lastError().text;
        if (!isConnected())
            return;
    }
}

bool TDM::run(const QString &sql, const QList<QPair<QString, QVariant>> &params, ResultSet &result,
              Common::Error &error, std::chrono::seconds timeout)
{
    result = ResultSet();
    // Every placeholder of the batch needs a value and every value a placeholder: a name typed
    // wrong on either side would otherwise run as NULL.
    QStringList batchNames;
    Dialect::positionalPlaceholders(sql, &batchNames);
    if (!checkParameters(batchNames, params, sql, error) || !ensureConnected(sql, error))
        return fail(error);
    BatchResults results;
    ++m_roundTrips;
    StatementTrace trace(sql, params, error);
    if (!runBatch(sql, params, timeout, false, results, error))
        return fail(error);
    // As on SQL Server, a batch gives the rows of its first statement that returns any.
    result = statementResult(results);
    return trace.succeeded(result);
}

bool TDM::runCounted(const QString &sql, const QList<QPair<QString, QVariant>> &params,
                     int &rowsChanged, Common::Error &error, std::chrono::seconds timeout)
{
    rowsChanged = -1;
    QStringList batchNames;
    Dialect::positionalPlaceholders(sql, &batchNames);
    if (!checkParameters(batchNames, params, sql, error) || !ensureConnected(sql, error))
        return fail(error);
    BatchResults results;
    ++m_roundTrips;
    StatementTrace trace(sql, params, error);
    if (!runBatch(sql, params, timeout, true, results, error) || !ownRowCount(results, rowsChanged, error))
        return fail(error);
    return trace.succeededCounted(rowsChanged);
}

bool TDM::runBatch(const QString &sql, const QList<QPair<QString, QVariant>> &params,
                   std::chrono::seconds timeout, bool ownCount, BatchResults &results,
                   Common::Error &error)
{
    auto bindsFor = [&params](const QStringList &names) {
        QVariantList binds;
        for (const QString &name : names)
            binds << valueOf(params, name);
        return binds;
    };
    if (m_backend == Backend::SqlServer) {
        QStringList names;
        QString positional = Dialect::positionalPlaceholders(sql, &names);
        if (ownCount) {
            while (!positional.isEmpty() && (positional.back().isSpace() || positional.back() == u';'))
                positional.chop(1);
            positional += u";\nSELECT @@ROWCOUNT AS "_s + QString::fromLatin1(OwnRowCountColumn);
        }
        return runSqlServer(positional, bindsFor(names), timeout, results, error);
    }
    sqlite3 *db = sqliteHandle();
    sqlite3_busy_timeout(db, milliseconds(timeout));
    for (const QString &statement : Dialect::statements(sql, Backend::Sqlite)) {
        QStringList names;
        const QString positional = Dialect::positionalPlaceholders(statement, &names);
        ResultSet part;
        if (!SqliteRunner::run(db, positional, bindsFor(names), part, &error))
            return false;
        results << (part.fields.isEmpty() ? StatementResult::ofCount(part.rowsAffected)
                                          : StatementResult::ofRows(std::move(part)));
    }
    // SQLite's count of a statement is its own already (no trigger adds to it).
    if (ownCount) {
        ResultSet count;
        count.fields << QString::fromLatin1(OwnRowCountColumn);
        count.values << (results.isEmpty() ? 0 : results.last().rowsAffected);
        results << StatementResult::ofRows(std::move(count));
    }
    return true;
}

bool TDM::runSqlServer(const QString &sql, const QVariantList &binds, std::chrono::seconds timeout,
                       BatchResults &results, Common::Error &error)
{
    QString sqlState;
    {
        QSqlQuery query(database());
        query.setForwardOnly(true);
        bool ok = query.prepare(sql);
        if (ok) {
            if (!Odbc::setQueryTimeout(query, timeout))
                qCWarning(lcData).noquote() << "query time-out not set:" << sql;
            for (const QVariant &value : binds)
                query.addBindValue(value);
            ok = query.exec();
        }
        if (ok)
            ok = readBatch(query, results, error);
        else
            error = Common::Error{query.lastError().text(), sql};
        if (ok)
            return true;
        sqlState = Odbc::sqlState(query);
        error.details += u" [SQLSTATE %1]"_s.arg(sqlState);
    }
    if (isConnectionFailure(sqlState)) {
        qCWarning(lcData).noquote() << "connection lost:" << error.text;
        linkLost();
    }
    return false;
}

bool TDM::fail(const Common::Error &error) const
{
    qCWarning(lcData).noquote() << error.text << "|" << error.details;
    return false;
}

bool TDM::callProcedure(const ProcedureCall &call, ResultSet &result, Common::Error &error,
                        std::chrono::seconds timeout)
{
    result = ResultSet();
    if (!ensureConnected(call.name(), error))
        return fail(error);
    ++m_roundTrips;
    StatementTrace trace(call, error);
    if (m_backend == Backend::Sqlite) {
        const StandIn *standIn = m_standIns.find(call.name());
        if (!standIn) {
            error = Common::Error{u"Saklı yordam bulunamadı: %1"_s.arg(call.name()), call.name()};
            return fail(error);
        }
        sqlite3_busy_timeout(sqliteHandle(), milliseconds(timeout));
        return ((*standIn)(sqliteHandle(), call, result, error) && trace.succeeded(result)) || fail(error);
    }
    BatchResults results;
    if (!runSqlServer(call.toTSql(), call.bindValues(), timeout, results, error)
        || !procedureResult(call, results, result, error))
        return fail(error);
    return trace.succeeded(result);
}

bool TDM::run(const StatementBatch &batch, QList<ResultSet> &outcomes, Common::Error &error,
              std::chrono::seconds timeout)
{
    outcomes.clear();
    for (const StatementBatch::Step &step : batch.steps()) {
        if (step.kind == StatementBatch::Kind::Procedure)
            continue;
        QStringList names;
        Dialect::positionalPlaceholders(step.sql, &names);
        if (!checkParameters(names, step.params, step.sql, error))
            return fail(error);
    }
    if (batch.isEmpty())
        return true;
    if (!ensureConnected(u"%1 statements"_s.arg(batch.size()), error))
        return fail(error);
    if (m_backend == Backend::Sqlite) {
        m_roundTrips += quint64(batch.sqlServerRequestCount());
        for (const StatementBatch::Step &step : batch.steps()) {
            ResultSet outcome;
            if (!runSqliteStep(step, timeout, outcome, error))
                return fail(error);
            outcomes << outcome;
        }
        return true;
    }
    for (const StatementBatch::SqlServerRequest &request : batch.sqlServerRequests()) {
        ++m_roundTrips;
        QList<QPair<QString, QVariant>> traced;
        for (qsizetype v = 0; v < request.binds.size(); ++v)
            traced.append({u"B2B_V%1"_s.arg(v), request.binds.at(v)});
        StatementTrace trace(request.sql, traced, error);
        BatchResults results;
        if (!runSqlServer(request.sql, request.binds, timeout, results, error)
            || !batch.splitResults(request, results, outcomes, error))
            return fail(error);
        ResultSet steps;
        steps.rowsAffected = int(request.count);
        trace.succeeded(steps);
    }
    return true;
}

// A step on the embedded database, traced as the call alone would be.
bool TDM::runSqliteStep(const StatementBatch::Step &step, std::chrono::seconds timeout,
                        ResultSet &outcome, Common::Error &error)
{
    outcome = ResultSet();
    if (step.kind == StatementBatch::Kind::Procedure) {
        StatementTrace trace(step.call, error);
        const StandIn *standIn = m_standIns.find(step.call.name());
        if (!standIn) {
            error = Common::Error{u"Saklı yordam bulunamadı: %1"_s.arg(step.call.name()), step.call.name()};
            return false;
        }
        sqlite3_busy_timeout(sqliteHandle(), milliseconds(timeout));
        return (*standIn)(sqliteHandle(), step.call, outcome, error) && trace.succeeded(outcome);
    }
    const bool counted = step.kind == StatementBatch::Kind::Counted;
    StatementTrace trace(step.sql, step.params, error);
    BatchResults results;
    if (!runBatch(step.sql, step.params, timeout, counted, results, error))
        return false;
    if (!counted) {
        outcome = statementResult(results);
        return trace.succeeded(outcome);
    }
    int changed = -1;
    if (!ownRowCount(results, changed, error))
        return false;
    outcome.rowsAffected = changed;
    return trace.succeededCounted(changed);
}

// --- transaction ---------------------------------------------------------------------------

bool TDM::beginTransaction(Common::Error &error)
{
    const QString what = u"BEGIN TRANSACTION"_s;
    if (m_inTransaction) {
        error = Common::Error{u"Açık bir veritabanı işlemi varken yenisi başlatılamaz."_s, what};
        return fail(error);
    }
    if (!ensureConnected(what, error))
        return fail(error);
    ++m_roundTrips;
    if (m_backend == Backend::Sqlite) {
        sqlite3 *db = sqliteHandle();
        sqlite3_busy_timeout(db, milliseconds(DefaultCommandTimeout));
        if (SqliteRunner::exec(db, u"BEGIN IMMEDIATE"_s, {}, &error) < 0)
            return fail(error);
    } else if (!database().transaction()) {
        error = Common::Error{database().lastError().text(), what};
        return fail(error);
    }
    m_inTransaction = true;
    return true;
}

bool TDM::commit(Common::Error &error)
{
    const QString what = u"COMMIT"_s;
    if (!m_inTransaction) {
        error = Common::Error{u"Onaylanacak bir veritabanı işlemi yok."_s, what};
        return fail(error);
    }
    if (!isConnected()) {
        m_inTransaction = false;
        error = Common::Error{u"Veritabanı bağlantısı işlem sırasında koptu; yapılanlar geri alındı."_s, what};
        return fail(error);
    }
    ++m_roundTrips;
    if (m_backend == Backend::Sqlite) {
        // A refused commit leaves the transaction open: the caller rolls it back.
        if (SqliteRunner::exec(sqliteHandle(), u"COMMIT"_s, {}, &error) < 0)
            return fail(error);
    } else if (!database().commit()) {
        error = Common::Error{database().lastError().text(), what};
        return fail(error);
    }
    m_inTransaction = false;
    return true;
}

bool TDM::rollback(Common::Error &error)
{
    const QString what = u"ROLLBACK"_s;
    const bool open = m_inTransaction;
    m_inTransaction = false;
    // Without a link the server has rolled back already.
    if (!open || !isConnected())
        return true;
    if (m_backend == Backend::Sqlite) {
        sqlite3 *db = sqliteHandle();
        // SQLite may have ended the transaction itself after some errors.
        if (sqlite3_get_autocommit(db))
            return true;
        ++m_roundTrips;
        if (SqliteRunner::exec(db, u"ROLLBACK"_s, {}, &error) < 0)
            return fail(error);
        return true;
    }
    ++m_roundTrips;
    if (!database().rollback()) {
        error = Common::Error{database().lastError().text(), what};
        return fail(error);
    }
    return true;
}

} // namespace Data
