#pragma once

#include "resultset.h"

#include <QList>

class QSqlQuery;

namespace Data {

class ProcedureCall;

// One result of a batch as the server hands it over: rows (a SELECT, even one without any row)
// or the number of rows a statement changed.
struct StatementResult
{
    bool hasRows = false;
    ResultSet rows;        // fields and values, when hasRows
    int rowsAffected = -1; // when !hasRows; -1 when the server gives none

    static StatementResult ofRows(ResultSet rows);
    static StatementResult ofCount(int rowsAffected);
};

using BatchResults = QList<StatementResult>;

// Reads every result of an executed query, in order. A driver error while stepping rows or
// moving to the next result fails the whole read with the server's message: a half-read result
// is never taken for a whole one, nor a batch cut short for a finished one.
bool readBatch(QSqlQuery &query, BatchResults &results, Common::Error &error);

// What a statement gives its dataset: the rows of its first result with rows, or else the first
// row count.
ResultSet statementResult(const BatchResults &results);

// What a procedure call gives. With output parameters or a return value the batch ends in the
// SELECT that reads them back (ProcedureCall::toTSql): it must be there, with one row and the
// columns the call declares, or the call failed. The results before it are split as a
// statement's are.
// The column of the SELECT that a counted write ends with (TDM::runCounted): the row count the
// server keeps for that one statement, whatever counts its triggers or NOCOUNT left in the batch.
inline constexpr char OwnRowCountColumn[] = "B2B_ROWS_CHANGED";

// The count of a counted write: the trailing SELECT must be there, with one row and the one
// column, or the write's outcome is unknown and the call failed.
bool ownRowCount(const BatchResults &results, int &count, Common::Error &error);

bool procedureResult(const ProcedureCall &call,
                     const BatchResults &results,
                     ResultSet &result,
                     Common::Error &error);

} // namespace Data
