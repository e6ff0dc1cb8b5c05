#pragma once

#include "resultset.h"

#include <QVariantList>

struct sqlite3;

namespace Data {

// Runs one SQLite statement straight on the sqlite3 handle behind the connection and
// fetches every row. Values come back typed from the column's declared type (see
// SqliteStatement): INTEGER/SMALLINT/BIT as int (qlonglong when it does not fit),
// FLOAT/REAL/MONEY/DECIMAL/NUMERIC as double, DATETIME/DATE as QDateTime, TEXT/VARCHAR as QString,
// BLOB/IMAGE as QByteArray, NULL as a null QVariant of that type; a computed column by what
// SQLite stored.
class SqliteRunner
{
public:
    // '?' placeholders, bound in order; their number must match the values. Returns false and
    // fills error on failure.
    static bool run(sqlite3 *db,
                    const QString &sql,
                    const QVariantList &binds,
                    ResultSet &result,
                    Common::Error *error);
    // Convenience: the whole result or an empty one, error filled on failure.
    static ResultSet query(sqlite3 *db,
                           const QString &sql,
                           const QVariantList &binds = {},
                           Common::Error *error = nullptr);
    // Statements without rows; returns the number of changed rows or -1 on failure.
    static int exec(sqlite3 *db,
                    const QString &sql,
                    const QVariantList &binds = {},
                    Common::Error *error = nullptr);
};

} // namespace Data
