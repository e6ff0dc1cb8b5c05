// The data module's connection: opening it, noticing a lost link and opening it again.
#include "tdm.h"

#include "dataconstants.h"
#include "datalog.h"
#include "odbc.h"
#include "sqlitestatementcache.h"
#include "tdm_p.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace Data {

using TdmDetail::milliseconds;

// Cuts the file path out of the string: "Data Source=C:\erp.db;Version=3" leaves C:\erp.db as the
// driver text. A string without that key leaves an empty text, and openConnection() then refuses
// it as a file that is not there.
bool TDM::setSqliteConnection(const QString &connectionString)
{
    return setConnection(connectionString,
                         connectionValue(connectionString, u"Data Source"_s),
                         Backend::Sqlite);
}

// Returns true only when a setting really changed. The old connection is then closed but the new
// one is not opened; that waits for open() or for the next statement through ensureConnected().
bool TDM::setConnection(const QString &connectionString, const QString &driverText, Backend backend)
{
    if (connectionString == m_connectionString && driverText == m_driverText && backend == m_backend)
        return false;
    // Must come before the assignments: sqliteHandle() reads m_backend, so with the new backend
    // already set it would find no handle for the SQLite connection still open.
    close();
    m_connectionString = connectionString;
    m_driverText = driverText;
    m_backend = backend;
    return true;
}

// The first matching key wins, compared without regard to case or to spaces around it. The value
// is everything after the first equals sign, untrimmed, so "Key=a=b" gives "a=b".
QString TDM::connectionValue(const QString &connectionString, const QString &key)
{
    for (const QString &piece : connectionString.split(u';')) {
        const qsizetype eq = piece.indexOf(u'=');
        // Skips pieces without an equals sign (-1) and pieces with nothing before it (0).
        if (eq > 0 && piece.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return piece.mid(eq + 1);
    }
    return {};
}

bool TDM::open()
{
    return openConnection(ConnectionTimeout);
}

// The login time-out applies to SQL Server only. On false, m_error holds the reason, which
// ensureConnected() and reconnect() pass on to their callers.
bool TDM::openConnection(std::chrono::seconds loginTimeout)
{
    if (isConnected())
        return true;
    m_error = Common::Error();
    if (m_connectionString.isEmpty()) {
        m_error = Common::Error{u"Veritabanı bağlantısı tanımlı değil."_s, {}};
        return false;
    }
    // The name may still be registered although its connection is closed; it is freed before
    // addDatabase() takes it again.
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
        // Qt wants no QSqlDatabase copy alive when a connection is removed, so this one is emptied
        // first.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        return false;
    }
    // Which ERP the program works on, for whoever reads its log; the driver text of SQL Server
    // holds the password and is never logged.
    if (m_backend == Backend::Sqlite) {
        // SQLite keeps its added functions per connection, so each newly opened one needs them
        // again.
        Dialect::registerSqliteFunctions(sqliteHandle());
        SqliteStatementCache::enable(sqliteHandle());
        qCInfo(lcData).noquote() << "connected to the ERP database file"
                                 << QDir::toNativeSeparators(m_driverText);
    } else {
        qCInfo(lcData) << "connected to the ERP on SQL Server";
    }
    return true;
}

// Also forgets a lost link, so the next statement connects through open() and not through
// reconnect(). Without a registered connection the datasets stay as they are and no signal goes
// out.
void TDM::close()
{
    m_linkLost = false;
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    for (Dataset *dataset : std::as_const(m_datasets))
        dataset->close();
    {
        // Done while the connection is open, because sqliteHandle() returns null after db.close().
        // The block ends the local copy before removeDatabase().
        SqliteStatementCache::release(sqliteHandle());
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    Q_EMIT connectionClosed();
}

// Unlike close(), this leaves the datasets open, so reopenLoginContext() can refresh them later.
// m_inTransaction is left alone too: ensureConnected() goes on refusing statements until commit()
// or rollback() has ended the broken transaction.
void TDM::linkLost()
{
    qCWarning(lcData)
        << "link to the database lost; the connection is closed and reopens at the next statement";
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

// Passing false keeps Qt from opening the connection as a side effect. This is the local state
// only: a link broken at the far end counts as connected until a statement fails on it.
bool TDM::isConnected() const
{
    return QSqlDatabase::contains(m_connectionName)
           && QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase TDM::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

// The pointer belongs to the Qt connection and is good only until that closes, so callers fetch it
// anew and do not keep it.
sqlite3 *TDM::sqliteHandle() const
{
    if (m_backend != Backend::Sqlite || !isConnected())
        return nullptr;
    const QVariant handle = database().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant holds the pointer itself, so constData() is the address of a sqlite3* and is
    // read through once.
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// A connection closed after a lost link, or never opened, opens again here: one broken link does
// not make every later action fail until the program is restarted.
bool TDM::ensureConnected(const QString &what, Common::Error &error)
{
    if (isConnected())
        return true;
    // A new connection here would run the rest of the work without the statements already rolled
    // back.
    if (m_inTransaction) {
        error = Common::Error{
            u"Veritabanı bağlantısı işlem sırasında koptu; yapılanlar geri alındı."_s, what};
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

// Each reconnecting() is followed by one reconnectFinished(), whether the attempt worked or not.
bool TDM::reconnect(const QString &what, Common::Error &error)
{
    Q_EMIT reconnecting();
    const bool connected = openConnection(m_reconnectTimeout);
    // Cleared on success only, so that after a failed attempt ensureConnected() comes back here.
    if (connected)
        m_linkLost = false;
    Q_EMIT reconnectFinished(connected);
    if (!connected) {
        // Still lost: the next statement tries again, within the same bound.
        error = Common::Error{u"Veritabanı bağlantısı koptu ve yeniden kurulamadı: %1"_s.arg(
                                  m_error.text),
                              what};
        return false;
    }
    reopenLoginContext();
    // Refreshing the login context runs on the new link and may lose it again; the caller's
    // statement must not start then.
    if (!isConnected()) {
        error
            = Common::Error{u"Veritabanı bağlantısı yeniden kurulduktan hemen sonra tekrar koptu."_s,
                            what};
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
            qCWarning(lcData).noquote()
                << context->name() << "kept its rows; not read again:" << context->lastError().text;
        // With the link gone again the remaining refreshes are skipped, and reconnect() reports
        // the loss.
        if (!isConnected())
            return;
    }
}

} // namespace Data
