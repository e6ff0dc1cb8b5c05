/*
 * Writes rows whose values are addressed by column name. The constructor prepares one INSERT with
 * a placeholder per column, set() finds the placeholder for a name and binds the value, and
 * execute() runs the statement once each column has received a value. The static insert() goes
 * through the same steps for a single row, while update() builds its own statement.
 */
#include "rowinsert.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace DevDb {

namespace {

// Columns A and B of table T give "INSERT INTO T (A, B) VALUES (?, ?)". Names become SQL text, so
// they must come from the code.
QString insertStatement(const QString &table, const QStringList &columns)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << u"?"_s;
    return u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table,
                                                    columns.join(u", "_s),
                                                    marks.join(u", "_s));
}

} // namespace

RowInsert::RowInsert(sqlite3 *db, const QString &table, const QStringList &columns)
    : m_statement(db, insertStatement(table, columns))
    , m_columns(columns)
    , m_given(columns.size(), false)
{}

// Returns the placeholder's number, which SQLite counts from 1, or -1. With columns A, B, C set in
// order, each is found at m_next without a search; after C, m_next is past the end and the next A
// is searched for.
int RowInsert::parameterOf(const QString &column)
{
    int index = m_next < m_columns.size() && m_columns.at(m_next) == column
                    ? m_next
                    : int(m_columns.indexOf(column));
    if (index < 0)
        return -1;
    m_next = index + 1;
    return index + 1;
}

void RowInsert::set(const QString &column, const QVariant &value)
{
    const int parameter = parameterOf(column);
    if (parameter < 0) {
        // Only the first unknown column is kept. The error is not cleared later, so each following
        // execute() fails too.
        if (m_error.isEmpty())
            m_error = u"INSERT komutunda %1 sütunu yok."_s.arg(column);
        return;
    }
    // Stays true after a run, which lets a value carry over to the next rows.
    m_given[parameter - 1] = true;
    m_statement.bindValue(parameter, value);
}

bool RowInsert::execute()
{
    if (!m_error.isEmpty())
        return false;
    if (const qsizetype missing = m_given.indexOf(false); missing >= 0) {
        m_error = u"INSERT komutunda %1 sütununa değer verilmedi."_s.arg(m_columns.at(missing));
        return false;
    }
    if (m_statement.execute())
        return true;
    m_error = m_statement.errorText();
    return false;
}

const QString &RowInsert::errorText() const
{
    return m_error.isEmpty() ? m_statement.errorText() : m_error;
}

qint64 RowInsert::insert(sqlite3 *db, const QString &table, const Row &row, QString *error)
{
    QStringList columns;
    for (const auto &[column, value] : row)
        columns << column;
    RowInsert statement(db, table, columns);
    for (const auto &[column, value] : row)
        statement.set(column, value);
    if (!statement.execute()) {
        if (error)
            *error = statement.errorText();
        return 0;
    }
    // Has to be read before another insert on this connection replaces it.
    return sqlite3_last_insert_rowid(db);
}

// Needs at least one value, since SET cannot be empty. The ID is bound last because its
// placeholder follows the assignments.
bool RowInsert::update(
    sqlite3 *db, const QString &table, qint64 id, const Row &values, QString *error)
{
    QStringList assignments;
    QVariantList binds;
    for (const auto &[column, value] : values) {
        assignments << column + u" = ?"_s;
        binds << value;
    }
    binds << id;
    return SqlStatement::exec(db,
                              u"UPDATE %1 SET %2 WHERE ID = ?"_s.arg(table,
                                                                     assignments.join(u", "_s)),
                              binds,
                              error);
}

} // namespace DevDb
