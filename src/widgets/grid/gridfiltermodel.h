#pragma once

#include "gridcolumn.h"
#include "gridfilter.h"
#include "gridrowmap.h"
#include "gridstatistics.h"
#include "gridstyle.h"
#include "gridsummary.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>

#include <vector>

namespace Widgets {

// Between the bound model and the grid's view: one column per declared GridColumn (fields
// looked up by header name), the rows the column filters let through, in the chosen order.
// With no filter and no sort it maps rows one to one and holds nothing per row.
class GridFilterModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role {
        RawValueRole = Qt::UserRole + 100, // the bound model's value
        TextRole,                          // the text filters and searches look at
        SourceRowRole,
    };

    using DistinctValue = GridDistinctValue;

    explicit GridFilterModel(QObject *parent = nullptr);
    ~GridFilterModel() override;

    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    const GridColumn &column(int column) const { return m_columns.at(column); }
    int columnIndex(const QString &name) const; // by GridColumn::effectiveName, then caption

    void setSourceModel(QAbstractItemModel *model);
    QAbstractItemModel *sourceModel() const { return m_source; }
    int sourceColumn(int column) const; // -1: no field, or not in the model
    int sourceColumnOf(const QString &field) const;

    int sourceRow(int row) const;
    int rowOfSource(int sourceRow) const; // -1 when filtered out
    QVariant sourceValue(int sourceRow, int sourceColumn) const;
    QVariant rawValue(int row, int column) const;
    QString text(int row, int column) const;

    void setFilter(int column, const GridFilter &filter);
    GridFilter filter(int column) const;
    bool hasFilter() const;
    void clearFilters();

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // Values of a column among the rows the other columns' filters let through, blanks left
    // out, sorted. Computed when asked (the filter list opens), never kept.
    QList<DistinctValue> distinctValues(int column) const;

    // Count or sum over the rows the filters let through, from the raw values.
    QVariant summaryValue(const GridSummary &summary) const;

    void setRowStyle(GridRowStyle style) { m_rowStyle = std::move(style); }
    void setCellStyle(GridCellStyleHook style) { m_cellStyle = std::move(style); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section,
                        Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void filterChanged();
    // A cell edited in the grid: the value written (1/0 for check boxes), whether or not the
    // bound model could store it; windows post it to the database.
    void valueEdited(int sourceRow, int column, const QVariant &value);

private:
    struct ActiveFilter
    {
        int column;
        int sourceColumn;
        GridFilterMatcher matcher;
    };

    void connectSource();
    void connectResets();
    void connectRowChanges();
    void connectValueChanges();
    void endSourceReset();
    void resolveFields();
    void rebuildRows();
    std::vector<ActiveFilter> activeFilters(int skipColumn) const;
    bool passes(int sourceRow, const std::vector<ActiveFilter> &filters) const;
    void sortRows(std::vector<int> &rows) const;
    int sourceRowCount() const;

    QPointer<QAbstractItemModel> m_source;
    QList<QMetaObject::Connection> m_connections;
    QList<GridColumn> m_columns;
    QHash<QString, int> m_fieldColumns; // upper-case header name -> column of the source
    QList<int> m_sourceColumns;
    QList<GridFilter> m_filters; // one per column, mostly empty
    GridRowMap m_rowMap;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_forwardingRows = false; // a row insert/remove of the source passed through
    GridRowStyle m_rowStyle;
    GridCellStyleHook m_cellStyle;
};

} // namespace Widgets
