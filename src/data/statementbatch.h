#pragma once

#include "batchresult.h"
#include "procedurecall.h"
#include "resultset.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace Data {

// Statements and procedure calls sent together: on SQL Server as one T-SQL batch, one round
// trip, where a line-by-line loop would pay the link's delay once per statement. Each step keeps
// its own outcome: its rows, its own row count, its procedure's outputs.
class StatementBatch
{
public:
    enum class Kind {
        Rows,      // a statement: its rows, or its count when it has none (TDM::run)
        Counted,   // a write decided by its own row count (TDM::runCounted)
        Procedure, // a stored procedure call (TDM::callProcedure)
    };
    struct Step
    {
        Kind kind = Kind::Rows;
        QString sql; // T-SQL with :NAME placeholders
        QList<QPair<QString, QVariant>> params;
        ProcedureCall call;
    };

    void add(const QString &sql, const QList<QPair<QString, QVariant>> &params = {});
    void addCounted(const QString &sql, const QList<QPair<QString, QVariant>> &params);
    void addProcedure(const ProcedureCall &call);

    const QList<Step> &steps() const { return m_steps; }
    qsizetype size() const { return m_steps.size(); }
    bool isEmpty() const { return m_steps.isEmpty(); }

    // One request to SQL Server: the T-SQL of steps [first, first + count) and the values of its
    // '?' placeholders. A value that occurs more than once is bound once, into a variable the
    // steps share, so that the request stays within the server's parameter limit.
    struct SqlServerRequest
    {
        qsizetype first = 0;
        qsizetype count = 0;
        QString sql;
        QVariantList binds;
    };
    // The steps in as few requests as the server's limit of bound values allows, in order.
    QList<SqlServerRequest> sqlServerRequests(int maxBinds = SqlServerMaxBinds) const;
    // How many requests that is, without writing them.
    qsizetype sqlServerRequestCount(int maxBinds = SqlServerMaxBinds) const;
    // Splits a request's results back into its steps' outcomes (appended to `outcomes`): each
    // step ends in a marker the request selects after it, so a procedure's extra results or a
    // trigger's counts cannot shift one step's outcome onto the next.
    bool splitResults(const SqlServerRequest &request,
                      const BatchResults &results,
                      QList<ResultSet> &outcomes,
                      Common::Error &error) const;

    // SQL Server takes at most 2,100 parameters in one request; a few are left for the driver.
    static constexpr int SqlServerMaxBinds = 2000;

private:
    QList<Step> m_steps;
};

// The column of the marker that ends each step of a batch on SQL Server.
inline constexpr char StepEndColumn[] = "B2B_STEP_END";

} // namespace Data
