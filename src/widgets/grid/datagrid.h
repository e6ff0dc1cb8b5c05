#pragma once

#include "gridcolumn.h"
#include "gridfilter.h"
#include "gridstyle.h"
#include "gridsummary.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAbstractItemModel;
class QMenu;
class QTableView;

namespace Widgets {

class DataGridPrivate;
class GridCustomisationPopup;
class GridFilterPopup;

// The data grid every window of the program shows its rows in. A window declares its
// columns (and footer summaries) as data and binds any table model whose horizontal header
// names the fields; the grid does the rest: read-only cells unless a column says otherwise,
// filter buttons on the headers, incremental search, footer summaries, quick customisation,
// best-fit widths, hints on truncated cells, colouring hooks, a context menu and, on a master
// grid, an embedded detail grid under the expanded row.
class DataGrid : public QWidget
{
    Q_OBJECT
public:
    // Gives the model of a master row's detail rows (not owned; typically a dataset the
    // window reopens for that row), or nullptr when the row has none.
    using DetailProvider = std::function<QAbstractItemModel *(int masterSourceRow)>;

    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // --- columns and data ---------------------------------------------------------------
    // Sets the columns anew: captions, kinds, hidden state and widths as declared; filters
    // and sorting are dropped.
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const;
    int columnIndex(const QString &name) const; // by name, field or caption; -1 when absent
    void setModel(QAbstractItemModel *model);   // not owned; nullptr unbinds
    QAbstractItemModel *model() const;
    void setSummaries(const QList<GridSummary> &summaries); // an empty list hides the footer

    // --- options ------------------------------------------------------------------------
    void setEmptyText(const QString &text); // default "<Gösterilecek kayıt yok>"
    void setRowHeight(int pixels);          // 0: from the font
    int rowHeight() const;
    void setWrapRows(bool on);           // rows grow to show wrapped text
    void setAutoWidth(bool on);          // the columns share the grid's width
    void setIncrementalSearch(bool on);  // on by default
    void setFilterButtons(bool on);      // on by default
    void setSortingEnabled(bool on);     // header clicks sort; on by default
    void setQuickCustomisation(bool on); // the column list at the header's corner
    void setHints(bool on);              // hints on truncated cells; on by default
    void setEnterMovesToNextCell(bool on);
    void setAlwaysShowEditor(bool on); // editable cells open their editor on focus
    void setRowStyle(GridRowStyle style);
    void setCellStyle(GridCellStyleHook style);

    // --- the window's context menu of data cells (the grid shows it when it has actions)
    QMenu *contextMenu() const;

    // --- rows ---------------------------------------------------------------------------
    int visibleRowCount() const;        // rows the filters let through
    int sourceRow(int visualRow) const; // row of the bound model, -1 when none
    int visualRow(int sourceRow) const; // -1 when filtered out
    int currentRow() const;             // source row of the focused row, -1 when none
    bool setCurrentRow(int sourceRow);
    int currentColumn() const;
    void setCurrentColumn(int column);
    QVariant value(int sourceRow, const QString &field) const;
    QVariant currentValue(const QString &field) const;
    QString displayText(int visualRow, int column) const;

    // --- columns at run time ------------------------------------------------------------
    void setColumnVisible(int column, bool visible);
    bool isColumnVisible(int column) const;
    void setColumnWidth(int column, int pixels);
    int columnWidth(int column) const;
    void bestFitColumn(int column); // measures a sample of rows, never all
    void bestFitColumns();

    // --- filters, sorting and footer -----------------------------------------------------
    void setColumnFilter(int column, const GridFilter &filter);
    GridFilter columnFilter(int column) const;
    bool hasFilter() const;
    void clearFilters();
    QString filterDescription() const;
    void sortByColumn(int column, Qt::SortOrder order);
    QVariant summaryValue(int summary) const;
    QString summaryText(int summary) const;

    // The header's pop-ups, also reachable from code (the windows' shortcuts, tests).
    GridFilterPopup *showFilterPopup(int column);
    bool showCustomFilter(int column); // modal; true when a filter was applied
    GridCustomisationPopup *showCustomisation();
    QString incrementalSearchText() const;

    // --- master-detail ------------------------------------------------------------------
    void setDetailProvider(DetailProvider provider);
    DataGrid *detailGrid();        // created on first use; configure its columns
    bool expandRow(int sourceRow); // collapses any other row first
    void collapse();
    int expandedRow() const; // source row, -1 when none

    QTableView *view() const;

Q_SIGNALS:
    void currentRowChanged(int sourceRow);
    void rowDoubleClicked(int sourceRow, int column);
    void buttonClicked(int sourceRow, int column);
    // An edited cell: the value written (1/0 for check boxes), whether or not the bound model
    // stores it itself; windows post it to the database.
    void valueEdited(int sourceRow, const QString &field, const QVariant &value);
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void contextMenuAboutToShow(int sourceRow);
    void filterChanged();
    void rowExpanded(int sourceRow);
    // The user showed or hid a column in the column list (not a window's own setting).
    void columnChosen(int column, bool shown);

private:
    friend class DataGridPrivate;
    const std::unique_ptr<DataGridPrivate> d;
};

} // namespace Widgets
