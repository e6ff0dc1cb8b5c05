/*
 * Reads rows over a short-lived connection of its own, so a long query can run on another thread
 * than the TDM's. Each read() opens a connection under a new name, passes the rows one at a time
 * to the caller's sink, and removes the connection again. A deadline and a cancel flag bound the
 * work: SQLite polls both through its handlers, while SQL Server gets driver time-outs and an
 * SQLCancel from the cancelling thread. The flag and the running ODBC statement are the state
 * shared between the threads.
 */
#include "workerconnection.h"

#include "datalog.h"
#include "odbc.h"
#include "tdm.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#ifdef Q_OS_WIN
#  include <qt_windows.h>
#endif
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace Data {

namespace {

using Clock = std::chrono::steady_clock;

// Qt connection names are global to the program, so the counter keeps reads running at the same
// time apart.
QAtomicInt connectionCounter;

// How often a waiting SQLite read looks at its deadline and at a cancel.
constexpr auto LockPoll = std::chrono::milliseconds{10};
// SQLite virtual-machine steps between two looks of a running statement.
constexpr int ProgressSteps = 1000;

// What the SQLite handlers of one read look at.
struct Deadline
{
    // A reference, so a cancel during the read is seen at once; the flag must outlive this object.
    const std::atomic_bool &cancelled;
    const Clock::time_point end;

    bool passed() const { return cancelled.load() || Clock::now() >= end; }
};

// Replaces SQLite's own busy wait, which nothing can end early.
int waitForLock(void *context, int)
{
    // Returning 0 makes SQLite give up with a busy error, and 1 makes it try the lock again. The
    // sleep is cut to the time left: with 4 ms to go it waits 4 ms, not 10.
    const auto &deadline = *static_cast<const Deadline *>(context);
    if (deadline.passed())
        return 0;
    std::this_thread::sleep_for(std::min<Clock::duration>(LockPoll, deadline.end - Clock::now()));
    return 1;
}

// A non-zero answer makes SQLite interrupt the running statement.
int stopRunning(void *context)
{
    return static_cast<const Deadline *>(context)->passed() ? 1 : 0;
}

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// Null when the driver offers no handle of the expected type. cancel() then has no statement to
// stop, and the time-outs still apply.
SQLHANDLE odbcStatement(const QSqlQuery &query)
{
    if (!query.result())
        return nullptr;
    const QVariant handle = query.result()->handle();
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return nullptr;
    return *static_cast<const SQLHANDLE *>(handle.constData());
}

// Rounds up: 2500 ms gives 3 seconds, 200 ms gives 1.
std::chrono::seconds wholeSeconds(std::chrono::milliseconds timeout)
{
    // ODBC counts whole seconds, and 0 would mean no time-out at all.
    return std::max(std::chrono::seconds{1}, std::chrono::ceil<std::chrono::seconds>(timeout));
}

} // namespace

// Held by pointer, which lets the const methods cancel() and read() change it.
struct WorkerConnection::Shared
{
    std::atomic_bool cancelled{false};
    // The ODBC statement running, for a cancel from another thread; the worker takes it out
    // under the lock before the statement is freed.
    std::mutex mutex;
    SQLHANDLE statement = nullptr;
};

// Copies what it needs from the TDM here, because a Qt connection may be used only in the thread
// it belongs to; read() does not touch the TDM again. If the TDM is not connected the driver text
// stays empty and read() refuses.
WorkerConnection::WorkerConnection(const TDM &dm, std::chrono::milliseconds timeout)
    : WorkerConnection(dm.backend(),
                       dm.isConnected() ? dm.database().databaseName() : QString(),
                       timeout)
{
    const QString name = dm.database().connectionName();
    if (!name.isEmpty())
        m_name = name;
}

WorkerConnection::WorkerConnection(Backend backend,
                                   const QString &driverText,
                                   std::chrono::milliseconds timeout)
    : m_backend(backend)
    , m_driverText(driverText)
    , m_name(QString::fromLatin1(ConnectionName))
    , m_timeout(timeout)
    , m_shared(std::make_shared<Shared>())
{}

// The flag is set before the lock is taken. read() stores its statement under the same lock and
// checks the flag afterwards, so either this call finds the statement or read() finds the flag.
// Nothing here resets the flag: later reads are refused too.
void WorkerConnection::cancel() const
{
    m_shared->cancelled = true;
    const std::lock_guard lock(m_shared->mutex);
    if (m_shared->statement)
        SQLCancel(m_shared->statement);
}

bool WorkerConnection::isCancelled() const
{
    return m_shared->cancelled.load();
}

// True only when every row has reached the sink. Rows passed on before a failure are not taken
// back, so the caller must discard them on false.
bool WorkerConnection::read(const QString &sql, const RowSink &take, Common::Error &error) const
{
    const QString stopped = u"Okuma durduruldu."_s;
    if (m_driverText.isEmpty()) {
        error = Common::Error{u"Veritabanı bağlantısı açık değil."_s, sql};
        return false;
    }
    if (isCancelled()) {
        error = Common::Error{stopped, sql};
        return false;
    }
    Deadline deadline{m_shared->cancelled, Clock::now() + m_timeout};
    // A cancel or a passed deadline also shows up as some driver error, so these two are tested
    // before the driver's message is used.
    const auto failed = [&](const QString &driverMessage) {
        if (isCancelled()) {
            error = Common::Error{stopped, sql};
        } else if (Clock::now() >= deadline.end) {
            error = Common::Error{u"Veritabanı %1 saniye içinde yanıt vermedi."_s.arg(
                                      wholeSeconds(m_timeout).count()),
                                  driverMessage + u" | "_s + sql};
        } else {
            error = Common::Error{driverMessage, sql};
        }
        qCWarning(lcData).noquote() << "worker read failed:" << error.text << "|" << error.details;
    };

    const QString name = u"%1-worker-%2"_s.arg(m_name).arg(connectionCounter.fetchAndAddOrdered(1));
    bool ok = false;
    {
        // The block ends the query and the connection copy before removeDatabase() is called.
        QSqlDatabase db;
        if (m_backend == Backend::Sqlite) {
            db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
            // Read-only: a missing file is an error, not a new empty database.
            db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        } else {
            db = QSqlDatabase::addDatabase(u"QODBC"_s, name);
            db.setConnectOptions(u"SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1"_s.arg(
                wholeSeconds(m_timeout).count()));
        }
        db.setDatabaseName(m_driverText);
        if (!db.open()) {
            failed(db.lastError().text());
        } else {
            if (sqlite3 *handle = m_backend == Backend::Sqlite ? sqliteHandle(db) : nullptr) {
                // Replaces the busy time-out set by the Qt driver on opening. Both handlers keep
                // the address of deadline, which is declared outside this block and so outlives
                // the connection.
                sqlite3_busy_handler(handle, waitForLock, &deadline);
                sqlite3_progress_handler(handle, ProgressSteps, stopRunning, &deadline);
            }
            QSqlQuery query(db);
            query.setForwardOnly(true);
            ok = query.prepare(sql);
            if (ok && m_backend == Backend::SqlServer) {
                if (!Odbc::setQueryTimeout(query, wholeSeconds(m_timeout)))
                    qCWarning(lcData).noquote() << "worker query time-out not set:" << sql;
                // Held only to the end of this branch; if it were kept during exec(), cancel()
                // would wait for the very statement it should stop.
                const std::lock_guard lock(m_shared->mutex);
                m_shared->statement = odbcStatement(query);
            }
            // A cancel that came before the statement was known stops it here.
            ok = ok && !isCancelled() && query.exec();
            if (ok) {
                const QSqlRecord record = query.record();
                QStringList fields;
                for (int i = 0; i < record.count(); ++i)
                    fields << record.fieldName(i);
                QVariantList values;
                while (query.next()) {
                    // Checked for each row as well, since a slow sink or a long fetch can use up
                    // the time after exec() has returned.
                    if (deadline.passed()) {
                        ok = false;
                        break;
                    }
                    values.clear();
                    for (int i = 0; i < record.count(); ++i)
                        values << query.value(i);
                    take(fields, values);
                }
                // A driver error while stepping is never a complete result either.
                ok = ok && !query.lastError().isValid();
            }
            if (!ok)
                failed(query.lastError().text());
            // Locals end in reverse order, so the pointer is cleared and the lock released before
            // the query frees its statement.
            const std::lock_guard lock(m_shared->mutex);
            m_shared->statement = nullptr;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace Data
