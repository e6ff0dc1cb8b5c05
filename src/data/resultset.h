#pragma once

#include "common/error.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace Data {

// Rows of one statement, fetched completely (the static cursor of the system).
// Values are kept flat, row after row, as the database returned them.
struct ResultSet
{
    QStringList fields;
    QVector<QVariant> values;         // rowCount() * fields.size() values
    QHash<QString, QVariant> outputs; // procedure output parameters, names without '@'
    QVariant returnValue;             // procedure return value, when there is one
    int rowsAffected = -1;

    int rowCount() const { return fields.isEmpty() ? 0 : int(values.size() / fields.size()); }
    int columnCount() const { return int(fields.size()); }
    const QVariant &at(int row, int column) const
    {
        return values[qsizetype(row) * fields.size() + column];
    }
    int fieldIndex(const QString &name) const; // case-insensitive, -1 when absent
    // The value of a named field; invalid when there is no such field.
    QVariant value(int row, const QString &field) const
    {
        const int column = fieldIndex(field);
        return column < 0 ? QVariant() : at(row, column);
    }
};

// Named parameters of a statement, in binding order, names without ':' or '@'.
using Params = QList<QPair<QString, QVariant>>;

} // namespace Data
