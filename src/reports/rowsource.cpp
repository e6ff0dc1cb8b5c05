#include "rowsource.h"

#include <QAbstractItemModel>

namespace Reports {

RowTable::RowTable(const QStringList &fields)
    : m_fields(fields)
{
}

RowTable RowTable::fromModel(const QAbstractItemModel &model, const QList<int> &rows)
{
    QStringList fields;
    for (int column = 0; column < model.columnCount(); ++column)
        fields << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    RowTable table(fields);
    const auto copy = [&](int row) {
        QVariantList values;
        values.reserve(fields.size());
        for (int column = 0; column < fields.size(); ++column)
            values << model.data(model.index(row, column), Qt::EditRole);
        table.m_rows << values;
    };
    if (rows.isEmpty()) {
        for (int row = 0; row < model.rowCount(); ++row)
            copy(row);
    } else {
        for (const int row : rows) {
            if (row >= 0 && row < model.rowCount())
                copy(row);
        }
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
    if (row < 0 || row >= rowCount() || column < 0)
        return {};
    return m_rows.at(row).at(column);
}

} // namespace Reports
