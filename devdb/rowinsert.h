#pragma once

#include "sqlstatement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

struct sqlite3;

namespace DevDb {

// A row's values by column name. The demo generator's statements are built from the names, so
// a value cannot land in another column however long the row is.
using Row = QList<std::pair<QString, QVariant>>;

// An INSERT into named columns of a table, prepared once and run row after row. Values are set
// by column name and stay set for the following rows until set again, so a column that never
// changes is set once before the loop. A column left without a value fails the run, by name.
class RowInsert
{
public:
    RowInsert(sqlite3 *db, const QString &table, const QStringList &columns);

    // A column the statement does not have is an error, reported by the next execute().
    void set(const QString &column, const QVariant &value);
    bool execute();
    // The first failure, empty when none.
    const QString &errorText() const;

    // One row at once: the new row's key, or 0 with the error in *error.
    static qint64 insert(sqlite3 *db, const QString &table, const Row &row, QString *error);
    // Sets the columns of the row with the given ID; false with the error in *error.
    static bool update(
        sqlite3 *db, const QString &table, qint64 id, const Row &values, QString *error);

private:
    int parameterOf(const QString &column);

    SqlStatement m_statement;
    const QStringList m_columns;
    QList<bool> m_given; // per column: a value was set
    int m_next = 0;      // rows are mostly set in column order: the column looked at first
    QString m_error;
};

} // namespace DevDb
