/*
 * Collects what an executed batch returned and reduces it to the one result a caller wants.
 * readBatch() walks the query from its first result to its last and fills a BatchResults list; the
 * functions after it work on that list alone and no longer touch the query. A counted write, and a
 * procedure call with values to read back, must end in a SELECT of a known shape, which is checked
 * before anything is taken from it.
 */
#include "batchresult.h"

#include "procedurecall.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace Data {

StatementResult StatementResult::ofRows(ResultSet rows)
{
    StatementResult result;
    result.hasRows = true;
    // Counted before the move below, which leaves rows without dependable contents.
    rows.rowsAffected = rows.rowCount();
    result.rows = std::move(rows);
    return result;
}

StatementResult StatementResult::ofCount(int rowsAffected)
{
    StatementResult result;
    result.rowsAffected = rowsAffected;
    return result;
}

namespace {

// Drops the results gathered so far and fills error from the query. Returns false in every case,
// so readBatch() can return the call itself.
bool driverFailed(const QSqlQuery &query,
                  const QString &what,
                  BatchResults &results,
                  Common::Error &error)
{
    results.clear();
    const QSqlError failure = query.lastError();
    error = Common::Error{failure.text(),
                          u"%1 (%2): %3"_s.arg(what, failure.nativeErrorCode(), query.lastQuery())};
    return false;
}

} // namespace

bool readBatch(QSqlQuery &query, BatchResults &results, Common::Error &error)
{
    results.clear();
    for (;;) {
        if (query.isSelect()) {
            ResultSet rows;
            // Field names are taken before any row is stepped, so a SELECT without rows still
            // reports its columns.
            const QSqlRecord record = query.record();
            const int columns = record.count();
            for (int c = 0; c < columns; ++c)
                rows.fields << record.fieldName(c);
            while (query.next()) {
                // Values are stored flat, row after row: 3 rows of 2 columns append 6 values.
                for (int c = 0; c < columns; ++c)
                    rows.values.append(query.value(c));
            }
            // next() is false at the end and on a failure alike; only the error tells them apart.
            if (query.lastError().isValid())
                return driverFailed(query, u"satır okunamadı"_s, results, error);
            results.append(StatementResult::ofRows(std::move(rows)));
        } else {
            results.append(StatementResult::ofCount(query.numRowsAffected()));
        }
        if (!query.nextResult()) {
            if (query.lastError().isValid())
                return driverFailed(query, u"sonraki sonuca geçilemedi"_s, results, error);
            return true;
        }
    }
}

// Rows win over counts wherever they stand: a count of 1 followed by a SELECT gives the SELECT.
// With counts only, -1, 3, 5 gives 3, as -1 means no count was given.
ResultSet statementResult(const BatchResults &results)
{
    for (const StatementResult &part : results) {
        if (part.hasRows)
            return part.rows;
    }
    ResultSet none;
    for (const StatementResult &part : results) {
        if (part.rowsAffected >= 0) {
            none.rowsAffected = part.rowsAffected;
            break;
        }
    }
    return none;
}

bool ownRowCount(const BatchResults &results, int &count, Common::Error &error)
{
    count = -1;
    const QString column = QString::fromLatin1(OwnRowCountColumn);
    // The empty test must come first, since last() needs an element. The column name is compared
    // exactly, case included.
    if (results.isEmpty() || !results.last().hasRows
        || results.last().rows.fields != QStringList{column}
        || results.last().rows.rowCount() != 1) {
        error = Common::Error{
            u"Yazma işleminin sonucu okunamadı; değişiklik yapılıp yapılmadığı bilinmiyor."_s,
            u"the batch does not end in the SELECT of %1"_s.arg(column)};
        return false;
    }
    bool ok = false;
    // A failed conversion leaves 0 in count, which would read as "no rows changed"; the return
    // value has to be checked before count is used.
    count = results.last().rows.at(0, 0).toInt(&ok);
    if (!ok) {
        error = Common::Error{
            u"Yazma işleminin sonucu okunamadı; değişiklik yapılıp yapılmadığı bilinmiyor."_s,
            u"%1 is not a number"_s.arg(column)};
        return false;
    }
    return true;
}

bool procedureResult(const ProcedureCall &call,
                     const BatchResults &results,
                     ResultSet &result,
                     Common::Error &error)
{
    result = ResultSet();
    const QStringList readBack = call.readBackColumns();
    // With nothing to read back there is no closing SELECT to check, so even an empty batch
    // succeeds.
    if (readBack.isEmpty()) {
        result = statementResult(results);
        return true;
    }
    // Each refusal comes before result is filled, so a failed call leaves it empty.
    const auto refused = [&](const QString &why) {
        error = Common::Error{u"%1 yordamının dönüş değerleri okunamadı: %2"_s.arg(call.baseName(),
                                                                                   why),
                              call.toTSql()};
        return false;
    };
    if (results.isEmpty() || !results.last().hasRows)
        return refused(u"yordam sonuna kadar çalışmadı."_s);
    const ResultSet &outputs = results.last().rows;
    // Sizes are compared first because this form of std::equal reads as many names from readBack
    // as outputs has.
    if (outputs.fields.size() != readBack.size()
        || !std::equal(outputs.fields.cbegin(),
                       outputs.fields.cend(),
                       readBack.cbegin(),
                       [](const QString &a, const QString &b) {
                           return a.compare(b, Qt::CaseInsensitive) == 0;
                       }))
        return refused(u"beklenen sütunlar %1, gelenler %2."_s.arg(readBack.join(u", "_s),
                                                                   outputs.fields.join(u", "_s)));
    if (outputs.rowCount() != 1)
        return refused(u"%1 satır geldi."_s.arg(outputs.rowCount()));
    // The closing SELECT is left out, or a procedure that returns no rows of its own would pass it
    // off as its data.
    result = statementResult(results.first(results.size() - 1));
    for (int c = 0; c < outputs.columnCount(); ++c) {
        // Column 0 is the return value when the call has one; the others are stored under the
        // names the call declares, not in the server's spelling. With columns R, A, B, that puts R
        // in returnValue and A and B in outputs.
        if (call.hasReturnValue() && c == 0)
            result.returnValue = outputs.at(0, c);
        else
            result.outputs.insert(readBack.at(c), outputs.at(0, c));
    }
    return true;
}

} // namespace Data
