/*
 * Builds the grid's child widgets once and routes their signals to the handlers. The view shows a
 * filter model rather than the bound model, so row numbers arriving from the view are translated
 * with sourceRow() before a window hears of them. User actions on the header, cells and buttons
 * end in DataGrid's methods, while resets, sorts, inserts and edits come back from the model and
 * refresh the focused cell, row heights, detail area and filter bar. The width, layout and restore
 * fields of DataGridPrivate carry state between these handlers.
 */
#include "datagrid_p.h"

#include "griddelegate.h"
#include "gridfiltermodel.h"
#include "gridfooter.h"
#include "gridheader.h"
#include "gridrowindicator.h"
#include "gridtexts.h"
#include "gridview.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The grid's parts and the connections between them; what each connection does lives in the
// other files of the grid.

namespace Widgets {

namespace {

QIcon customisationIcon(const QPalette &palette)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(palette.color(QPalette::WindowText));
    // Each y is the middle of one list line: for y = 10 the box outline covers rows 9 to 11, the
    // last row of the 12-pixel pixmap, and the line ends at its last column, 11.
    for (int y : {2, 6, 10}) {
        painter.drawRect(0, y - 1, 2, 2);
        painter.drawLine(4, y, 11, y);
    }
    return QIcon(pixmap);
}

} // namespace

// Keeps only the back pointer; the parts stay null until setUp() has run, and the other methods
// use most of them unchecked.
DataGridPrivate::DataGridPrivate(DataGrid *grid)
    : q(grid)
{}

// The order matters: createParts() makes what every later step dereferences, the filter bar must
// exist before layOut() adds it, and connectView() needs both buttons as well as the selection
// model the view got with its model.
void DataGridPrivate::setUp()
{
    createParts();
    configureView();
    configureHeader();
    buildFilterBar();
    buildCustomiseButton();
    layOut();
    connectHeader();
    connectView();
    connectModel();
}

// Every part of the grid, parented where it lives.
void DataGridPrivate::createParts()
{
    view = new GridView(q);
    header = new GridHeader(view);
    indicator = new GridRowIndicator(view);
    view->setHorizontalHeader(header);
    view->setVerticalHeader(indicator);
    model = new GridFilterModel(q);
    view->setModel(model);
    delegate = new GridDelegate(view);
    view->setGridDelegate(delegate);
    footer = new GridFooter(view, model, q);
    footer->hide();
    contextMenu = new QMenu(q);
}

void DataGridPrivate::configureView()
{
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideRight);
    // Scrolling by pixels lets the user stop anywhere inside a tall row; scrolling by rows would
    // jump past the detail grid under an expanded one.
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setCornerButtonEnabled(false);
    view->setEmptyText(GridTexts::text(u"<No data to display>"_s));
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setIconSize(QSize(16, 16));
}

void DataGridPrivate::configureHeader()
{
    // Dragging a section changes only its visual position. The header's signals carry logical
    // indexes, so baseWidths and the filters still address the same column afterwards.
    header->setSectionsMovable(true);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(20);
    // Section -1 leaves every column without a sort arrow.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // The first query tells whether a column gets a filter button, the second whether its filter
    // is set. Both read the model when called, so the header must be repainted when a filter
    // changes.
    header->setButtonQuery(
        [this](int column) {
            return column < model->columnCount() && model->column(column).hasField();
        },
        [this](int column) { return !model->filter(column).isEmpty(); });
    indicator->setMinimumSectionSize(8);
    applyRowHeight();
}

// The bar under the rows that shows the filter and clears it.
void DataGridPrivate::buildFilterBar()
{
    filterBar = new QWidget(q);
    auto *barLayout = new QHBoxLayout(filterBar);
    barLayout->setContentsMargins(2, 1, 2, 1);
    filterClear = new QToolButton(filterBar);
    filterClear->setAutoRaise(true);
    filterClear->setText(u"✕"_s);
    filterClear->setToolTip(GridTexts::text(u"Clear Filter"_s));
    filterClear->setAccessibleName(filterClear->toolTip()); // "✕" says nothing read aloud
    filterLabel = new QLabel(filterBar);
    // Without an explicit minimum, a long filter description would keep the grid from being
    // narrowed. It is 1 because Qt's layouts treat 0 as unset.
    filterLabel->setMinimumWidth(1);
    barLayout->addWidget(filterClear);
    barLayout->addWidget(filterLabel, 1);
    filterBar->hide();
}

// The corner button that shows, hides and moves columns.
void DataGridPrivate::buildCustomiseButton()
{
    customiseButton = new QToolButton(view);
    customiseButton->setAutoRaise(true);
    customiseButton->setIcon(customisationIcon(q->palette()));
    customiseButton->setIconSize(QSize(10, 10));
    // A click leaves the keyboard focus where it was, in the cells.
    customiseButton->setFocusPolicy(Qt::NoFocus);
    customiseButton->setToolTip(GridTexts::text(u"Click here to show/hide/move columns"_s));
    customiseButton->setAccessibleName(GridTexts::text(u"Customization"_s));
    customiseButton->setAccessibleDescription(customiseButton->toolTip());
}

void DataGridPrivate::layOut()
{
    auto *layout = new QVBoxLayout(q);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view, 1);
    layout->addWidget(filterBar);
    layout->addWidget(footer);
}

// Has to run after setHorizontalHeader(), which makes the connection that is dropped here.
void DataGridPrivate::connectHeader()
{
    // The table view would fit a column to every row on a double click of the section edge.
    QObject::disconnect(header, &QHeaderView::sectionHandleDoubleClicked, view, nullptr);
    QObject::connect(header, &QHeaderView::sectionHandleDoubleClicked, q, [this](int column) {
        q->bestFitColumn(column);
    });
    QObject::connect(header, &GridHeader::filterButtonClicked, q, [this](int column) {
        q->showFilterPopup(column);
    });
    QObject::connect(header, &QHeaderView::sectionClicked, q, [this](int column) {
        if (!sortingEnabled || model->sourceColumn(column) < 0)
            return;
        // Only a column already marked ascending turns to descending; any other column, or one
        // marked descending, is sorted ascending.
        const bool ascending = header->sortIndicatorSection() == column
                               && header->sortIndicatorOrder() == Qt::AscendingOrder;
        q->sortByColumn(column, ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    QObject::connect(header, &QHeaderView::sectionResized, q, [this](int column, int, int size) {
        // Widths set while applyingWidths is on stay out of baseWidths; otherwise the grid's own
        // sharing would be taken for the user's choice and start another round.
        if (!applyingWidths && column < baseWidths.size()) {
            baseWidths[column] = size;
            // The sharing waits until the header has finished reporting this resize, and gets the
            // resized column as its fixed one.
            if (autoWidth)
                QTimer::singleShot(0, q, [this, column] { applyAutoWidth(column); });
        }
        // A new width can change how many lines the text wraps to. A drag sends many resizes, but
        // scheduleLayout() queues no second layout while one is pending.
        if (wrapRows)
            scheduleLayout();
        placeDetail();
    });
    QObject::connect(header, &QWidget::customContextMenuRequested, q, [this](const QPoint &pos) {
        headerMenu(pos);
    });
}

void DataGridPrivate::connectView()
{
    QObject::connect(indicator, &GridRowIndicator::expandClicked, q, [this](int row) {
        const int sourceRow = model->sourceRow(row);
        // Compared as source rows, because sorting and filtering move the expanded row on screen.
        // With nothing expanded the field is -1, and collapse() then returns at once.
        if (sourceRow == expandedSource)
            q->collapse();
        else
            q->expandRow(sourceRow);
    });
    QObject::connect(customiseButton, &QToolButton::clicked, q, [this] { q->showCustomisation(); });
    QObject::connect(filterClear, &QToolButton::clicked, q, [this] { q->clearFilters(); });
    QObject::connect(view, &QWidget::customContextMenuRequested, q, [this](const QPoint &pos) {
        cellMenu(pos);
    });

    QObject::connect(view, &GridView::keyPressed, q, &DataGrid::keyPressed);
    QObject::connect(view, &GridView::buttonClicked, q, [this](const QModelIndex &index) {
        Q_EMIT q->buttonClicked(model->sourceRow(index.row()), index.column());
    });
    QObject::connect(view, &QAbstractItemView::doubleClicked, q, [this](const QModelIndex &index) {
        const GridColumn::Kind kind = model->column(index.column()).kind;
        // Two quick clicks on a button or check box must not also count as a double click on the
        // row.
        if (kind == GridColumn::Kind::Button || kind == GridColumn::Kind::CheckBox)
            return;
        Q_EMIT q->rowDoubleClicked(model->sourceRow(index.row()), index.column());
    });
    QObject::connect(view, &GridView::viewportChanged, q, [this] {
        placeCorner();
        placeDetail();
        // Scrolling and height changes leave the width alone and need no new sharing. The
        // remembered width starts at -1, which no viewport has, so the first signal does share.
        if (autoWidth && view->viewport()->width() != appliedViewportWidth)
            applyAutoWidth();
        // layoutRows() measures only rows on screen, so rows scrolled into view still need their
        // heights.
        if (wrapRows)
            scheduleLayout();
    });
    QObject::connect(delegate, &GridDelegate::editorReturnPressed, q, [this] {
        // The window hears of the key before the focus moves to the next cell.
        Q_EMIT q->keyPressed(Qt::Key_Return, Qt::NoModifier);
        if (enterMovesToNextCell)
            view->moveToNextCell();
    });
    QObject::connect(view->selectionModel(),
                     &QItemSelectionModel::currentChanged,
                     q,
                     [this](const QModelIndex &current) { onCurrentChanged(current); });
}

void DataGridPrivate::connectModel()
{
    QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, q, [this] {
        // The column is read now because the view loses its current cell in the reset. Old row
        // numbers mean nothing in new data, so the row is dropped, except while filtering, when
        // both fields are left as they were.
        if (!filtering) {
            restoreSourceRow = -1;
            restoreColumn = view->currentIndex().column();
        }
    });
    // The view connected to this signal earlier, through setModel(), so it has already reset
    // itself when this runs.
    QObject::connect(model, &QAbstractItemModel::modelReset, q, [this] { onModelReset(); });
    QObject::connect(model, &QAbstractItemModel::layoutChanged, q, [this] {
        // A sort moves the current cell to another row without a currentChanged signal, so the
        // handler is called by hand.
        onCurrentChanged(view->currentIndex());
        layoutRows();
        // layoutRows() returns before placing the detail when rows are not wrapped, so it is
        // placed here too.
        placeDetail();
    });
    QObject::connect(model, &QAbstractItemModel::rowsInserted, q, [this] {
        // Covers rows arriving in a grid without a current cell; -1 asks for no particular row. An
        // existing current cell is left alone.
        if (!view->currentIndex().isValid())
            restoreCurrent(-1, restoreColumn);
        scheduleLayout();
    });
    QObject::connect(model, &QAbstractItemModel::dataChanged, q, [this] {
        if (wrapRows)
            scheduleLayout();
    });
    QObject::connect(model, &GridFilterModel::filterChanged, q, [this] {
        updateFilterBar();
        // Repaints the filter buttons, whose state the header queries from the model.
        header->viewport()->update();
        Q_EMIT q->filterChanged();
    });
    QObject::connect(model,
                     &GridFilterModel::valueEdited,
                     q,
                     [this](int sourceRow, int column, const QVariant &value) {
                         // The row is passed on untranslated, as a source row; only the column is
                         // turned into its field name.
                         Q_EMIT q->valueEdited(sourceRow, model->column(column).field, value);
                     });
}

} // namespace Widgets
