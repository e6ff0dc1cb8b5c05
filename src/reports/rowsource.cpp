/*
 * Copies rows out of an item model into a table and answers lookups by row number and field name.
 * The longer fromModel() matches each field to a model column once, then reads the cells through
 * those columns; the shorter one hands it every row number. Each stored row has exactly one value
 * per field, and value() relies on that when it indexes a row.
 */
#include "rowsource.h"

#include <QAbstractItemModel>

#include <numeric>

namespace Reports {

RowTable::RowTable(const QStringList &fields)
    : m_fields(fields)
{}

namespace {

QStringList fieldsOf(const QAbstractItemModel &model)
{
    QStringList fields;
    for (int column = 0; column < model.columnCount(); ++column)
        fields << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    return fields;
}

} // namespace

RowTable RowTable::fromModel(const QAbstractItemModel &model)
{
    QList<int> rows(model.rowCount());
    std::iota(rows.begin(), rows.end(), 0);
    return fromModel(model, rows);
}

RowTable RowTable::fromModel(const QAbstractItemModel &model,
                             const QList<int> &rows,
                             const QStringList &fields)
{
    const QStringList modelFields = fieldsOf(model);
    RowTable table(fields.isEmpty() ? modelFields : fields);
    // The model's column of each field of the table, -1 when the model has none.
    QList<int> columns;
    for (const QString &field : std::as_const(table.m_fields)) {
        // The first column whose header matches wins, so a repeated header hides the later ones.
        int found = -1;
        for (qsizetype column = 0; column < modelFields.size() && found < 0; ++column) {
            if (modelFields.at(column).compare(field, Qt::CaseInsensitive) == 0)
                found = int(column);
        }
        columns << found;
    }
    table.m_rows.reserve(rows.size());
    for (const int row : rows) {
        // Row numbers outside the model are skipped, so the table can have fewer rows than the
        // list asked for.
        if (row < 0 || row >= model.rowCount())
            continue;
        QVariantList values;
        values.reserve(columns.size());
        for (const int column : std::as_const(columns))
            values << (column < 0 ? QVariant() : model.data(model.index(row, column), Qt::EditRole));
        table.m_rows << values;
    }
    return table;
}

int RowTable::fieldIndex(const QString &field) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void RowTable::addRow(const QVariantList &values)
{
    // Cut or padded to the field count, which keeps the row's positions in step with m_fields.
    QVariantList row = values.mid(0, m_fields.size());
    while (row.size() < m_fields.size())
        row << QVariant();
    m_rows << row;
}

int RowTable::rowCount() const
{
    return int(m_rows.size());
}

QVariant RowTable::value(int row, const QString &field) const
{
    const int column = fieldIndex(field);
    // An unknown field or row reads as an invalid QVariant, not as an error.
    if (row < 0 || row >= rowCount() || column < 0)
        return {};
    return m_rows.at(row).at(column);
}

} // namespace Reports
