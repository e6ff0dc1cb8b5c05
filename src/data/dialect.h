#pragma once

#include <QStringList>

struct sqlite3;

namespace Data {

enum class Backend { SqlServer, Sqlite };

// Every difference between the SQL Server statements of the system and what SQLite runs.
// The statements are written once, in T-SQL; only the SQLite side is rewritten here.
class Dialect
{
public:
    // T-SQL is read as the server reads it: quoted text, [bracketed] names and comments ("--" to
    // the end of the line, "/* */", nested) hide ';', ':', '?' and keywords.

    // Splits a batch into statements and rewrites each for the backend (comments dropped):
    //   "SELECT TOP n ..."           -> "SELECT ... LIMIT n"
    //   "...; SELECT SCOPE_IDENTITY()" -> two statements, the second reading the new key
    //   ISNULL(a, b)                 -> IFNULL(a, b)
    //   N'text'                      -> 'text'
    //   UPPER(x COLLATE Turkish_CI_AS) -> TURKISH_UPPER(x)
    //   GETDATE(), SCOPE_IDENTITY(), TURKISH_UPPER() -> functions registered on the SQLite handle
    // For SqlServer the batch is returned unchanged as one element.
    static QStringList statements(const QString &batch, Backend backend);

    // Rewrites a single statement for SQLite (no batch splitting).
    static QString toSqlite(const QString &statement);

    // Registers GETDATE(), SCOPE_IDENTITY() and TURKISH_UPPER() on a SQLite handle.
    static void registerSqliteFunctions(sqlite3 *db);

    // Replaces ":NAME" placeholders in code with '?' and returns the names in order; a bare '?'
    // already in the code stays and is listed with an empty name (no value can be bound to it).
    static QString positionalPlaceholders(const QString &sql, QStringList *names);

    // Replaces the '?' placeholders in code, in text order, by the given texts (one each).
    static QString replacePlaceholders(const QString &sql, const QStringList &replacements);
};

} // namespace Data
