/*
 * Runs one SQL text on a SQLite handle through a local SqliteStatement, which prepares, binds and
 * steps it and lets go of it on return. run() does the work; the other two calls wrap it, one
 * handing out the rows, the other only the count.
 */
#include "sqliterunner.h"

#include "sqlitestatement.h"

using namespace Qt::StringLiterals;

namespace Data {

bool SqliteRunner::run(sqlite3 *db,
                       const QString &sql,
                       const QVariantList &binds,
                       ResultSet &result,
                       Common::Error *error)
{
    result = ResultSet();
    SqliteStatement statement(db, sql);
    // A failed prepare leaves no statement either, but it does leave an error text.
    if (!statement.isValid() && statement.errorText().isEmpty()) { // blank statement
        result.rowsAffected = 0;
        return true;
    }
    statement.bindValues(binds);
    if (!statement.fetchAll(result) || !statement.errorText().isEmpty()) {
        // fetchAll() can fail with the field names already filled in, so the whole result is
        // dropped.
        result = ResultSet();
        if (error)
            *error = Common::Error{statement.errorText(), sql};
        return false;
    }
    return true;
}

ResultSet SqliteRunner::query(sqlite3 *db,
                              const QString &sql,
                              const QVariantList &binds,
                              Common::Error *error)
{
    ResultSet result;
    run(db, sql, binds, result, error);
    return result;
}

int SqliteRunner::exec(sqlite3 *db,
                       const QString &sql,
                       const QVariantList &binds,
                       Common::Error *error)
{
    ResultSet result;
    if (!run(db, sql, binds, result, error))
        return -1;
    return result.rowsAffected;
}

} // namespace Data
