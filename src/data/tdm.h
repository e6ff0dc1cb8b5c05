#pragma once

#include "batchresult.h"
#include "dataconstants.h"
#include "dataset.h"
#include "dialect.h"
#include "procedurecall.h"
#include "resultset.h"
#include "standins.h"
#include "statementbatch.h"

#include <QObject>
#include <QSqlDatabase>

struct sqlite3;

namespace Data {

// Name of the one connection of the program.
inline constexpr char ConnectionName[] = "VodraData";

// The data module: the connection VodraData and the named datasets every window shares.
class TDM : public QObject
{
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    // --- connection --------------------------------------------------------------------
    // The "Provider=…" connection string is the identity of the connection; the text the driver
    // gets is built apart from it, straight from the connection's values (ODBC keywords with
    // braced values; the file for SQLite), so it is never parsed and no value can add a keyword to
    // what the driver reads. An equal pair (with the same backend) changes nothing; another one
    // closes the connection. Returns true when it changed.
    bool setConnection(const QString &connectionString, const QString &driverText, Backend backend);
    // The embedded ERP, its file named by the connection string's Data Source.
    bool setSqliteConnection(const QString &connectionString);
    const QString &connectionString() const { return m_connectionString; }
    Backend backend() const { return m_backend; }
    // Opens the connection described by the string (already open: nothing happens). Statements
    // open it too when it was closed after a lost link.
    bool open();
    // Closes the connection and every dataset (another database, or the program's end).
    void close();
    // The link to the server is gone: only the connection closes. Every dataset keeps its rows,
    // so the login context (customer, user, representative) survives; the next statement
    // reconnects within the reconnect time-out and reopens the login context's datasets with
    // their own statements and parameters.
    void linkLost();
    bool isLinkLost() const { return m_linkLost; }
    void setReconnectTimeout(std::chrono::seconds timeout) { m_reconnectTimeout = timeout; }
    bool isConnected() const;
    const Common::Error &lastError() const { return m_error; }
    QSqlDatabase database() const;
    sqlite3 *sqliteHandle() const; // nullptr unless the SQLite backend is open

    static QString connectionValue(const QString &connectionString, const QString &key);

    // --- statements ----------------------------------------------------------------------
    StandInRegistry &standIns() { return m_standIns; }
    // Runs a statement (T-SQL; rewritten by Dialect for SQLite) with named parameters. It fails
    // once it has run (or waited for a lock) longer than the time-out. A lost link to SQL Server
    // closes the connection; the next statement opens it again.
    bool run(const QString &sql,
             const QList<QPair<QString, QVariant>> &params,
             ResultSet &result,
             Common::Error &error,
             std::chrono::seconds timeout = DefaultCommandTimeout);
    // A write whose outcome is decided by its row count: the count is the one the server keeps
    // for this statement (on SQL Server @@ROWCOUNT selected right after it in the same batch),
    // never the first count the batch reports, which NOCOUNT removes and a trigger may precede.
    bool runCounted(const QString &sql,
                    const QList<QPair<QString, QVariant>> &params,
                    int &rowsChanged,
                    Common::Error &error,
                    std::chrono::seconds timeout = DefaultCommandTimeout);
    // Calls a stored procedure by name; the one function every procedure call goes through.
    bool callProcedure(const ProcedureCall &call,
                       ResultSet &result,
                       Common::Error &error,
                       std::chrono::seconds timeout = DefaultCommandTimeout);
    // Runs the batch's steps in order, each with the outcome run(), runCounted() or
    // callProcedure() would give it (`outcomes`: one per step that ran; a counted step's count
    // is its rowsAffected). SQL Server gets them in as few requests as its limit of bound values
    // allows; SQLite runs them one by one. Stops at the first failure.
    bool run(const StatementBatch &batch,
             QList<ResultSet> &outcomes,
             Common::Error &error,
             std::chrono::seconds timeout = DefaultCommandTimeout);

    // --- round trips ---------------------------------------------------------------------
    // Requests sent to the database: each statement, procedure call and batch request, each
    // transaction begin, commit and rollback. The embedded database counts the requests SQL
    // Server would get for the same work, so a count taken there is the server's.
    quint64 roundTrips() const { return m_roundTrips; }

    // --- transaction -----------------------------------------------------------------------
    // One transaction on the connection: every statement and procedure (on SQLite the stand-ins
    // too, which work on the same handle) runs inside it until commit or rollback. On SQLite it
    // takes the write lock at once, so a second writer waits at the start instead of failing
    // half-way. A link lost meanwhile is not reopened until the rollback: nothing that follows
    // may run outside the transaction.
    bool beginTransaction(Common::Error &error);
    bool commit(Common::Error &error);
    // Always ends the transaction; false only when the database refused the rollback.
    bool rollback(Common::Error &error);
    bool inTransaction() const { return m_inTransaction; }

    // --- datasets of the module ------------------------------------------------------------
    Dataset *Cari;
    Dataset *TESTARA;
    Dataset *cumleayir;
    Dataset *categorysearch;
    Dataset *BasketInsert;
    Dataset *BasketGet;
    Dataset *SiparisMaster;
    Dataset *SiparisDetail;
    Dataset *CariAylik;
    Dataset *FirsatUrunleri;
    Dataset *UserLogin;
    Dataset *UserReg;
    Dataset *BasketCount;
    Dataset *GetSiparis;
    Dataset *GetSiparisDt;
    Dataset *siparisonay;
    Dataset *StokAnaliz;
    Dataset *Reklam;
    Dataset *reklamurun;
    Dataset *ReklamQuery;
    Dataset *Oneri_Sikayet_Kontrol;
    Dataset *bkontrol;
    Dataset *logintime;
    Dataset *Cari_Fis_Brd;
    Dataset *Plasiyer;

    QList<Dataset *> datasets() const { return m_datasets; }

Q_SIGNALS:
    void connectionClosed();
    // Around a reconnect after a lost link, which holds the window thread up to the reconnect
    // time-out: the program shows its wait window meanwhile.
    void reconnecting();
    void reconnectFinished(bool connected);

private:
    Dataset *add(const QString &name, Dataset::Kind kind, const QString &text = {});
    bool openConnection(std::chrono::seconds loginTimeout);
    bool ensureConnected(const QString &what, Common::Error &error);
    bool reconnect(const QString &what, Common::Error &error);
    void reopenLoginContext();
    bool runBatch(const QString &sql,
                  const QList<QPair<QString, QVariant>> &params,
                  std::chrono::seconds timeout,
                  bool ownCount,
                  BatchResults &results,
                  Common::Error &error);
    bool runSqlServer(const QString &sql,
                      const QVariantList &binds,
                      std::chrono::seconds timeout,
                      BatchResults &results,
                      Common::Error &error);
    bool runSqliteStep(const StatementBatch::Step &step,
                       std::chrono::seconds timeout,
                       ResultSet &outcome,
                       Common::Error &error);
    bool fail(const Common::Error &error) const; // logs it; false

    QString m_connectionString;
    QString m_driverText;
    Backend m_backend = Backend::SqlServer;
    QString m_connectionName;
    StandInRegistry m_standIns;
    Common::Error m_error;
    QList<Dataset *> m_datasets;
    bool m_inTransaction = false;
    bool m_linkLost = false;
    quint64 m_roundTrips = 0;
    std::chrono::seconds m_reconnectTimeout = ReconnectTimeout;
};

} // namespace Data
