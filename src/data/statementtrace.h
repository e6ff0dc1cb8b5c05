#pragma once

#include "procedurecall.h"
#include "resultset.h"

#include <QElapsedTimer>
#include <QList>
#include <QLoggingCategory>
#include <QPair>

// What the program sends to the ERP, for a deployer: off unless turned on with the rule
// "dealer.data.sql.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcSql)

namespace Data {

// The trace of one statement or procedure call, in the form SQL Server gets it (the T-SQL as
// the client wrote it, a procedure as its EXEC batch; never the development ERP's rewrite),
// with its parameter values, a secret's masked. Made as the call is sent; logs one line when it
// goes out of scope: the duration and the rows, or the error left in `error` when the call did
// not succeed. Costs a flag test while the category is off.
class StatementTrace
{
public:
    StatementTrace(const QString &sql,
                   const QList<QPair<QString, QVariant>> &params,
                   const Common::Error &error);
    StatementTrace(const ProcedureCall &call, const Common::Error &error);
    ~StatementTrace();
    Q_DISABLE_COPY_MOVE(StatementTrace)

    // The call succeeded; true, so that it can be the caller's own return value.
    bool succeeded(const ResultSet &result);
    bool succeededCounted(int rowsChanged);

    // A parameter whose value is never shown: its name speaks of a password, secret or key.
    static bool isSecret(const QString &parameterName);
    // A value as the trace shows it: NULL, a number, a quoted text (long ones cut), a date in
    // ISO form, the size of binary data.
    static QString valueText(const QVariant &value);

private:
    const Common::Error &m_error;
    const bool m_on;
    bool m_succeeded = false;
    QString m_statement;
    QString m_values;
    QString m_outcome;
    QElapsedTimer m_timer;
};

} // namespace Data
