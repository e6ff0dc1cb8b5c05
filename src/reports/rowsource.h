#pragma once

#include "irowsource.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAbstractItemModel;

namespace Reports {

// Rows copied into the report, so that a dataset can be reopened for the next order while the
// report still holds the rows of the previous one.
class RowTable : public IRowSource
{
public:
    RowTable() = default;
    explicit RowTable(const QStringList &fields);

    // Copies every row of a table model whose horizontal header names the fields; the values
    // are read with Qt::EditRole.
    static RowTable fromModel(const QAbstractItemModel &model);
    // Copies the given rows only, in the given order: an empty list gives a table of no rows
    // (a filter that leaves nothing prints nothing). With `fields`, only those columns, in that
    // order; a field the model lacks reads as invalid.
    static RowTable fromModel(const QAbstractItemModel &model,
                              const QList<int> &rows,
                              const QStringList &fields = {});

    const QStringList &fields() const { return m_fields; }
    int fieldIndex(const QString &field) const; // case-insensitive; -1 when absent
    // Missing trailing values are null; extra ones are dropped.
    void addRow(const QVariantList &values);

    int rowCount() const override;
    QVariant value(int row, const QString &field) const override;

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
};

} // namespace Reports
