// The data module's statement runner: one-off statements, batches, procedures and transactions.
#include "tdm.h"

#include "batchresult.h"
#include "dataconstants.h"
#include "datalog.h"
#include "odbc.h"
#include "sqliterunner.h"
#include "sqlitestatementcache.h"
#include "statementtrace.h"
#include "tdm_p.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Data {

using TdmDetail::milliseconds;

namespace {

// The first entry with the name wins. An unknown name gives an invalid QVariant, which would be
// bound as NULL; checkParameters() has to run first to rule that out.
QVariant valueOf(const QList<QPair<QString, QVariant>> &params, const QString &name)
{
    for (const auto &param : params) {
        if (param.first.compare(name, Qt::CaseInsensitive) == 0)
            return param.second;
    }
    return {};
}

// Compares both ways without regard to case. Placeholders a and b with values for A and c fail at
// b, which has no value; with values for A, b and c they fail at c, which has no placeholder.
bool checkParameters(const QStringList &names,
                     const QList<QPair<QString, QVariant>> &params,
                     const QString &sql,
                     Common::Error &error)
{
    for (const QString &name : names) {
        if (name.isEmpty()) {
            error
                = Common::Error{u"Sorguda adı olmayan bir parametre (?) var; ona değer verilemez."_s,
                                sql};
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

// Runs one text and hands back rows. The result is emptied first, so a failed call never leaves
// the rows of an earlier one in it.
bool TDM::run(const QString &sql,
              const QList<QPair<QString, QVariant>> &params,
              ResultSet &result,
              Common::Error &error,
              std::chrono::seconds timeout)
{
    result = ResultSet();
    // Every placeholder of the batch needs a value and every value a placeholder: a name typed
    // wrong on either side would otherwise run as NULL.
    QStringList batchNames;
    Dialect::positionalPlaceholders(sql, &batchNames);
    // The names are checked first, so a mistyped one is refused without opening or reopening the
    // connection.
    if (!checkParameters(batchNames, params, sql, error) || !ensureConnected(sql, error))
        return fail(error);
    BatchResults results;
    // Counted once the batch is about to go out; calls refused by the checks above are not
    // counted.
    ++m_roundTrips;
    StatementTrace trace(sql, params, error);
    if (!runBatch(sql, params, timeout, false, results, error))
        return fail(error);
    // As on SQL Server, a batch gives the rows of its first statement that returns any.
    result = statementResult(results);
    return trace.succeeded(result);
}

// Like run(), but runBatch() is asked to add a last result holding the row count, which
// ownRowCount() picks out again. rowsChanged stays -1 when the call fails before that.
bool TDM::runCounted(const QString &sql,
                     const QList<QPair<QString, QVariant>> &params,
                     int &rowsChanged,
                     Common::Error &error,
                     std::chrono::seconds timeout)
{
    rowsChanged = -1;
    QStringList batchNames;
    Dialect::positionalPlaceholders(sql, &batchNames);
    if (!checkParameters(batchNames, params, sql, error) || !ensureConnected(sql, error))
        return fail(error);
    BatchResults results;
    ++m_roundTrips;
    StatementTrace trace(sql, params, error);
    if (!runBatch(sql, params, timeout, true, results, error)
        || !ownRowCount(results, rowsChanged, error))
        return fail(error);
    return trace.succeededCounted(rowsChanged);
}

// SQL Server gets the whole text as one request; SQLite gets it statement by statement. The caller
// must have checked the parameters and the connection, and it also logs a failure.
bool TDM::runBatch(const QString &sql,
                   const QList<QPair<QString, QVariant>> &params,
                   std::chrono::seconds timeout,
                   bool ownCount,
                   BatchResults &results,
                   Common::Error &error)
{
    // Gives one value for each name in the list, in its order: the names a, b, a give three binds,
    // the first and the last alike.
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
            // Trailing blanks and semicolons go, so the addition starts after exactly one
            // semicolon: "UPDATE T SET X=1 ; " becomes "UPDATE T SET X=1;" with the SELECT on the
            // next line. @@ROWCOUNT tells about the statement just before it, so nothing may come
            // in between. The line break also keeps the SELECT out of a closing -- comment.
            while (!positional.isEmpty()
                   && (positional.back().isSpace() || positional.back() == u';'))
                positional.chop(1);
            positional += u";\nSELECT @@ROWCOUNT AS "_s + QString::fromLatin1(OwnRowCountColumn);
        }
        return runSqlServer(positional, bindsFor(names), timeout, results, error);
    }
    sqlite3 *db = sqliteHandle();
    // The wait is a setting of the connection and stays until it is set again, which is why each
    // run sets its own.
    sqlite3_busy_timeout(db, milliseconds(timeout));
    for (const QString &statement : Dialect::statements(sql, Backend::Sqlite)) {
        QStringList names;
        // Binds are collected for each statement alone, because its placeholders are counted from
        // its own start.
        const QString positional = Dialect::positionalPlaceholders(statement, &names);
        ResultSet part;
        // The first failure ends the batch. Nothing here undoes the statements before it; that is
        // left to a surrounding transaction.
        if (!SqliteRunner::run(db, positional, bindsFor(names), part, &error))
            return false;
        // Columns decide, not rows: a SELECT that finds nothing still has columns and is kept as a
        // result with rows.
        results << (part.fields.isEmpty() ? StatementResult::ofCount(part.rowsAffected)
                                          : StatementResult::ofRows(std::move(part)));
    }
    // SQLite's count of a statement is its own already (no trigger adds to it).
    if (ownCount) {
        // Builds the same one-row result that the added SELECT gives on SQL Server, so
        // ownRowCount() reads both backends alike. Only the last statement counts: two updates
        // changing 3 and 5 rows give 5, and an empty batch gives 0.
        ResultSet count;
        count.fields << QString::fromLatin1(OwnRowCountColumn);
        count.values << (results.isEmpty() ? 0 : results.last().rowsAffected);
        results << StatementResult::ofRows(std::move(count));
    }
    return true;
}

// Any failure gets its SQLSTATE added to the details, and one that means a broken link also closes
// the connection. The next statement then reconnects; the failed one is not repeated here.
bool TDM::runSqlServer(const QString &sql,
                       const QVariantList &binds,
                       std::chrono::seconds timeout,
                       BatchResults &results,
                       Common::Error &error)
{
    QString sqlState;
    {
        // The block destroys the query before linkLost() removes the connection it runs on.
        QSqlQuery query(database());
        query.setForwardOnly(true);
        bool ok = query.prepare(sql);
        if (ok) {
            // A refused time-out is only logged, and the statement still runs.
            if (!Odbc::setQueryTimeout(query, timeout))
                qCWarning(lcData).noquote() << "query time-out not set:" << sql;
            for (const QVariant &value : binds)
                query.addBindValue(value);
            ok = query.exec();
        }
        // exec() succeeding is not enough: a later statement of the batch may fail while its
        // results are read. readBatch() then fills the error itself, whereas a failed prepare or
        // exec is described here.
        if (ok)
            ok = readBatch(query, results, error);
        else
            error = Common::Error{query.lastError().text(), sql};
        if (ok)
            return true;
        // Taken while the query still exists, and kept outside the block for the check below.
        sqlState = Odbc::sqlState(query);
        error.details += u" [SQLSTATE %1]"_s.arg(sqlState);
    }
    if (isConnectionFailure(sqlState)) {
        qCWarning(lcData).noquote() << "connection lost:" << error.text;
        linkLost();
    }
    return false;
}

// Logs and returns false, so that callers can leave with one statement. The private runners return
// a plain false and leave this call to the method that used them.
bool TDM::fail(const Common::Error &error) const
{
    qCWarning(lcData).noquote() << error.text << "|" << error.details;
    return false;
}

// SQL Server runs the call as T-SQL. On SQLite a function registered in m_standIns under the
// procedure's name does the work on the same connection.
bool TDM::callProcedure(const ProcedureCall &call,
                        ResultSet &result,
                        Common::Error &error,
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
            // An unregistered name is reported as a missing procedure; nothing has run by then.
            error = Common::Error{u"Saklı yordam bulunamadı: %1"_s.arg(call.name()), call.name()};
            return fail(error);
        }
        sqlite3_busy_timeout(sqliteHandle(), milliseconds(timeout));
        return ((*standIn)(sqliteHandle(), call, result, error) && trace.succeeded(result))
               || fail(error);
    }
    BatchResults results;
    // procedureResult() looks at the results only after the whole request has been read without an
    // error.
    if (!runSqlServer(call.toTSql(), call.bindValues(), timeout, results, error)
        || !procedureResult(call, results, result, error))
        return fail(error);
    return trace.succeeded(result);
}

// Runs the steps in order and stops at the first failure. Steps already done are not undone here,
// so a batch that must be whole needs a transaction around it.
bool TDM::run(const StatementBatch &batch,
              QList<ResultSet> &outcomes,
              Common::Error &error,
              std::chrono::seconds timeout)
{
    outcomes.clear();
    // All names are checked before anything is sent; otherwise a wrong name in the third step
    // would show only after the first two had changed data.
    for (const StatementBatch::Step &step : batch.steps()) {
        if (step.kind == StatementBatch::Kind::Procedure)
            continue;
        QStringList names;
        Dialect::positionalPlaceholders(step.sql, &names);
        if (!checkParameters(names, step.params, step.sql, error))
            return fail(error);
    }
    // An empty batch succeeds without needing a connection.
    if (batch.isEmpty())
        return true;
    if (!ensureConnected(u"%1 statements"_s.arg(batch.size()), error))
        return fail(error);
    if (m_backend == Backend::Sqlite) {
        // Counts the requests SQL Server would need, not the steps, so the figure compares between
        // backends: five steps that fit into one request add 1. It is added up front, while the
        // SQL Server path below counts each request as it goes out.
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
        // The binds are a plain list without names, so the trace shows them by position as B2B_V0,
        // B2B_V1 and so on.
        for (qsizetype v = 0; v < request.binds.size(); ++v)
            traced.append({u"B2B_V%1"_s.arg(v), request.binds.at(v)});
        StatementTrace trace(request.sql, traced, error);
        BatchResults results;
        // A request can carry several steps; splitResults() deals its results out to them again in
        // outcomes.
        if (!runSqlServer(request.sql, request.binds, timeout, results, error)
            || !batch.splitResults(request, results, outcomes, error))
            return fail(error);
        ResultSet steps;
        // The trace gets request.count here, not a number of changed rows.
        steps.rowsAffected = int(request.count);
        trace.succeeded(steps);
    }
    return true;
}

// A step on the embedded database, traced as the call alone would be.
bool TDM::runSqliteStep(const StatementBatch::Step &step,
                        std::chrono::seconds timeout,
                        ResultSet &outcome,
                        Common::Error &error)
{
    // Round trips are not counted here, since run() has already added those of the whole batch.
    outcome = ResultSet();
    if (step.kind == StatementBatch::Kind::Procedure) {
        StatementTrace trace(step.call, error);
        const StandIn *standIn = m_standIns.find(step.call.name());
        if (!standIn) {
            error = Common::Error{u"Saklı yordam bulunamadı: %1"_s.arg(step.call.name()),
                                  step.call.name()};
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
    // An uncounted step hands back the first rows of its batch; a counted one hands back only the
    // number of rows changed.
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
    // Transactions do not nest: a second begin is refused while one is open. The flag is set last,
    // after the database has accepted, so a failed begin leaves nothing to roll back and a lost
    // link can still be reopened here.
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
        // IMMEDIATE takes the write lock now. With a plain BEGIN another writer would be met only
        // at the first write, halfway through the work.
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
        // The transaction ended with the link. Clearing the flag lets the next statement connect
        // again.
        m_inTransaction = false;
        error = Common::Error{
            u"Veritabanı bağlantısı işlem sırasında koptu; yapılanlar geri alındı."_s, what};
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

// Having nothing to roll back counts as success. The flag is cleared before anything is tried, so
// even after a refusal statements may reconnect and a new transaction may be asked for.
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
