#pragma once

// DataGrid's private part, shared by the files its implementation is split into by concern:
// datagridsetup.cpp (parts and wiring), datagrid.cpp (rows, filters, menus), datagridwidths.cpp
// (column widths, the policy itself in columnwidths.h) and datagriddetail.cpp (row heights and
// master-detail rows).

#include "datagrid.h"
#include "gridfilterpopup.h"

#include <QList>
#include <QPointer>

class QAbstractItemModel;
class QLabel;
class QMenu;
class QPoint;
class QToolButton;
class QWidget;

namespace Widgets {

class GridDelegate;
class GridFilterModel;
class GridFooter;
class GridHeader;
class GridRowIndicator;
class GridView;

class DataGridPrivate
{
public:
    explicit DataGridPrivate(DataGrid *grid);

    // datagridsetup.cpp: the parts and how they talk to each other
    void setUp();
    void createParts();
    void configureView();
    void configureHeader();
    void buildFilterBar();
    void buildCustomiseButton();
    void layOut();
    void connectHeader();
    void connectView();
    void connectModel();

    // datagrid.cpp
    int effectiveRowHeight() const;
    void applyRowHeight();
    void updateEditTriggers();
    void updateFilterBar();
    void placeCorner();
    int contentHeight(int row) const;
    void applyFilter(int column, const GridFilter &filter);
    void restoreCurrent(int sourceRow, int column);
    void onCurrentChanged(const QModelIndex &current);
    void onModelReset();
    void headerMenu(const QPoint &pos);
    void cellMenu(const QPoint &pos);
    void applyChoice(int column, GridFilterPopup::Choice choice, const QVariant &raw);
    int firstVisibleColumn() const;

    // datagridwidths.cpp
    int initialWidth(int column) const;
    void applyAutoWidth(int fixedColumn = -1);
    // The narrowest a button column may be shared down to: its button text whole.
    int buttonFloor(int column) const;
    // The floors of the whole-word columns from the rows shown; true when there are such columns.
    bool measureWordFloors();

    // datagriddetail.cpp: row heights and the detail grid under the expanded row
    void layoutRows();
    void scheduleLayout();
    void placeDetail();
    int detailHeight() const;
    void forgetExpandedRow();

    DataGrid *q;
    GridFilterModel *model = nullptr;
    GridView *view = nullptr;
    GridHeader *header = nullptr;
    GridRowIndicator *indicator = nullptr;
    GridDelegate *delegate = nullptr;
    GridFooter *footer = nullptr;
    QWidget *filterBar = nullptr;
    QLabel *filterLabel = nullptr;
    QToolButton *filterClear = nullptr;
    QToolButton *customiseButton = nullptr;
    QMenu *contextMenu = nullptr;
    QPointer<QAbstractItemModel> source;

    QList<int> baseWidths;
    QList<int> wordFloors; // per column, 0 for none
    bool autoWidth = false;
    bool applyingWidths = false;
    int appliedViewportWidth = -1;
    bool wrapRows = false;
    bool alwaysShowEditor = false;
    bool quickCustomisation = true;
    bool sortingEnabled = true;
    bool enterMovesToNextCell = false;
    int rowHeight = 0;
    bool filtering = false;
    int restoreSourceRow = -1;
    int restoreColumn = -1;
    int lastCurrentSource = -1;
    bool layoutPending = false;
    bool laidOutNow = false; // the rows are being laid out: their own changes need no new layout

    DataGrid::DetailProvider detailProvider;
    QWidget *detailArea = nullptr; // covers the expanded row's lower part; holds the detail
    DataGrid *detail = nullptr;
    int expandedSource = -1;
    int expandedDetailHeight = 0;
};

} // namespace Widgets
