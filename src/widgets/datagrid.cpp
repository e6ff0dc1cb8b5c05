/*
 * Builds a table with sorting, filters, summaries, best-fit columns and one expandable detail row.
 * A filter model stands between the view and the caller's model; DataGridPrivate holds the state
 * and connects the parts, DataGrid is the public face. Row numbers come in two kinds: source rows
 * of the caller's model, used for the current and the expanded row, and visual rows of the filter
 * model, used by the view and its headers. A new model or filter ends in onModelReset, which finds
 * a current row again and asks for the row heights to be laid out.
 */
#include "datagrid.h"

#include "customfilterdialog.h"
#include "gridcustomisationpopup.h"
#include "griddelegate.h"
#include "gridfilterpopup.h"
#include "gridfiltermodel.h"
#include "gridfooter.h"
#include "gridformat.h"
#include "gridheader.h"
#include "gridrowindicator.h"
#include "gridtexts.h"
#include "gridview.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

using namespace Qt::StringLiterals;

namespace Widgets {

namespace {

constexpr int MinimumRowHeight = 20;
constexpr int RowPadding = 6;
// Caps only widths worked out here; a width given in the column definition is taken as it is.
constexpr int MaximumInitialWidth = 400;
constexpr int TextColumnChars = 16;
// Best fit looks at the first rows, the rows on screen and this many rows spread over the rest.
constexpr int BestFitHeadRows = 100;
constexpr int BestFitSpreadRows = 200;
constexpr int DetailIndent = 12;
constexpr int DetailMargin = 3;
constexpr int DetailMaxRows = 8;
// Upper limit for the repeats in layoutRows, which ends earlier when a pass changes no height.
constexpr int RowHeightPasses = 3;

// Draws three rows of a small box and a line, in the palette's text colour so that the icon stands
// out on dark and light themes alike.
QIcon customisationIcon(const QPalette &palette)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(palette.color(QPalette::WindowText));
    for (int y : {2, 6, 10}) {
        painter.drawRect(0, y - 1, 2, 2);
        painter.drawLine(4, y, 11, y);
    }
    return QIcon(pixmap);
}

} // namespace

// State and wiring behind one DataGrid. The methods work on the parts directly and go through q
// for the public operations and to emit its signals.
class DataGridPrivate
{
public:
    explicit DataGridPrivate(DataGrid *grid);

    void setUp();
    int effectiveRowHeight() const;
    void applyRowHeight();
    int initialWidth(int column) const;
    void applyAutoWidth(int fixedColumn = -1);
    void updateEditTriggers();
    void updateFilterBar();
    void placeCorner();
    void layoutRows();
    void placeDetail();
    int detailHeight() const;
    int contentHeight(int row) const;
    void applyFilter(int column, const GridFilter &filter);
    void restoreCurrent(int sourceRow, int column);
    void onCurrentChanged(const QModelIndex &current);
    void onModelReset();
    void headerMenu(const QPoint &pos);
    void cellMenu(const QPoint &pos);
    void applyChoice(int column, GridFilterPopup::Choice choice, const QVariant &raw);
    QList<int> sampleRows() const;
    int firstVisibleColumn() const;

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
    // Becomes null when the caller's model is destroyed, which value() relies on.
    QPointer<QAbstractItemModel> source;

    // Wanted width of each column by logical index, hidden ones included. With auto width these
    // are proportions, not the pixels on screen.
    QList<int> baseWidths;
    bool autoWidth = false;
    // On while the grid sizes columns itself, so that the sectionResized handler does not take
    // those sizes for a user's drag.
    bool applyingWidths = false;
    // Viewport width the columns were last spread over; -1 makes the next viewportChanged spread
    // them again.
    int appliedViewportWidth = -1;
    bool wrapRows = false;
    bool alwaysShowEditor = false;
    bool quickCustomisation = true;
    bool sortingEnabled = true;
    bool enterMovesToNextCell = false;
    int rowHeight = 0;
    // On while the grid changes its own filters. It tells a reset caused by that, after which the
    // same row is sought again, from one that brings other rows.
    bool filtering = false;
    int restoreSourceRow = -1;
    int restoreColumn = -1;
    // Source row last reported by currentRowChanged, so that a move to another column of the same
    // row sends no signal.
    int lastCurrentSource = -1;
    QTimer layoutTimer;

    DataGrid::DetailProvider detailProvider;
    QWidget *detailArea = nullptr;   // covers the expanded row's lower part; holds the detail
    DataGrid *detail = nullptr;
    // A source row, turned into a visual one through rowOfSource whenever the view or a header
    // needs it; -1 when nothing is expanded.
    int expandedSource = -1;
    // Pixels added under the row's own content, the margins of the detail included.
    int expandedDetailHeight = 0;
};

DataGridPrivate::DataGridPrivate(DataGrid *grid)
    : q(grid)
{
}

// Runs once, from the constructor of DataGrid. The headers, the model and the delegate go to the
// view first: the selection model connected further down exists only after setModel.
void DataGridPrivate::setUp()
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

    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideRight);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setCornerButtonEnabled(false);
    view->setEmptyText(GridTexts::text(u"<No data to display>"_s));
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setIconSize(QSize(16, 16));

    header->setSectionsMovable(true);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(20);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // Two questions the header can ask about a column: whether it has a field, and whether a
    // filter is set on it. The answers come straight from the model, so a change of filter needs
    // only a repaint of the header.
    header->setButtonQuery(
        [this](int column) {
            return column < model->columnCount() && model->column(column).hasField();
        },
        [this](int column) { return !model->filter(column).isEmpty(); });
    indicator->setMinimumSectionSize(8);
    applyRowHeight();

    filterBar = new QWidget(q);
    auto *barLayout = new QHBoxLayout(filterBar);
    barLayout->setContentsMargins(2, 1, 2, 1);
    filterClear = new QToolButton(filterBar);
    filterClear->setAutoRaise(true);
    filterClear->setText(u"✕"_s);
    filterClear->setToolTip(GridTexts::text(u"Clear Filter"_s));
    filterLabel = new QLabel(filterBar);
    // An explicit minimum replaces the one QLabel derives from its text, so a long filter
    // description does not widen the whole grid.
    filterLabel->setMinimumWidth(1);
    barLayout->addWidget(filterClear);
    barLayout->addWidget(filterLabel, 1);
    filterBar->hide();

    customiseButton = new QToolButton(view);
    customiseButton->setAutoRaise(true);
    customiseButton->setIcon(customisationIcon(q->palette()));
    customiseButton->setIconSize(QSize(10, 10));
    customiseButton->setFocusPolicy(Qt::NoFocus);
    customiseButton->setToolTip(GridTexts::text(u"Click here to show/hide/move columns"_s));

    auto *layout = new QVBoxLayout(q);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view, 1);
    layout->addWidget(filterBar);
    layout->addWidget(footer);

    // With an interval of zero the timer fires on return to the event loop, so many changes in a
    // row lead to a single layoutRows.
    layoutTimer.setSingleShot(true);
    layoutTimer.setInterval(0);
    QObject::connect(&layoutTimer, &QTimer::timeout, q, [this] { layoutRows(); });

    // The table view would fit a column to every row on a double click of the section edge.
    QObject::disconnect(header, &QHeaderView::sectionHandleDoubleClicked, view, nullptr);
    QObject::connect(header, &QHeaderView::sectionHandleDoubleClicked, q,
                     [this](int column) { q->bestFitColumn(column); });
    QObject::connect(header, &GridHeader::filterButtonClicked, q,
                     [this](int column) { q->showFilterPopup(column); });
    // A column without a source column has nothing to sort by. An ascending indicator on this
    // column asks for descending order, anything else for ascending.
    QObject::connect(header, &QHeaderView::sectionClicked, q, [this](int column) {
        if (!sortingEnabled || model->sourceColumn(column) < 0)
            return;
        const bool ascending = header->sortIndicatorSection() == column
            && header->sortIndicatorOrder() == Qt::AscendingOrder;
        q->sortByColumn(column, ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    // A size set while applyingWidths is off, such as a drag, becomes the column's base width. The
    // spreading waits for the event loop, so that sections are not resized from inside the
    // header's own signal; the column is passed along so that it keeps its new size. The size
    // check covers columns that have no base width yet.
    QObject::connect(header, &QHeaderView::sectionResized, q, [this](int column, int, int size) {
        if (!applyingWidths && column < baseWidths.size()) {
            baseWidths[column] = size;
            if (autoWidth)
                QTimer::singleShot(0, q, [this, column] { applyAutoWidth(column); });
        }
        // Another width wraps the text differently, so the row heights have to follow.
        if (wrapRows)
            layoutTimer.start();
        placeDetail();
    });
    QObject::connect(header, &QWidget::customContextMenuRequested, q,
                     [this](const QPoint &pos) { headerMenu(pos); });
    // A click on the expanded row closes it; on another row it moves the detail there, and
    // expandRow closes the old one.
    QObject::connect(indicator, &GridRowIndicator::expandClicked, q, [this](int row) {
        const int sourceRow = model->sourceRow(row);
        if (sourceRow == expandedSource)
            q->collapse();
        else
            q->expandRow(sourceRow);
    });
    QObject::connect(customiseButton, &QToolButton::clicked, q, [this] { q->showCustomisation(); });
    QObject::connect(filterClear, &QToolButton::clicked, q, [this] { q->clearFilters(); });
    QObject::connect(view, &QWidget::customContextMenuRequested, q,
                     [this](const QPoint &pos) { cellMenu(pos); });

    QObject::connect(view, &GridView::keyPressed, q, &DataGrid::keyPressed);
    // Reported with the source row, so the receiver can go straight to its own model; the column
    // stays the grid's index.
    QObject::connect(view, &GridView::buttonClicked, q, [this](const QModelIndex &index) {
        Q_EMIT q->buttonClicked(model->sourceRow(index.row()), index.column());
    });
    // On button and check box cells two quick clicks count as use of the cell, not as a choice of
    // the row.
    QObject::connect(view, &QAbstractItemView::doubleClicked, q, [this](const QModelIndex &index) {
        const GridColumn::Kind kind = model->column(index.column()).kind;
        if (kind == GridColumn::Kind::Button || kind == GridColumn::Kind::CheckBox)
            return;
        Q_EMIT q->rowDoubleClicked(model->sourceRow(index.row()), index.column());
    });
    // Comparing the width keeps the columns from being spread again when the viewport changes in
    // some other way, for example only in height.
    QObject::connect(view, &GridView::viewportChanged, q, [this] {
        placeCorner();
        placeDetail();
        if (autoWidth && view->viewport()->width() != appliedViewportWidth)
            applyAutoWidth();
        if (wrapRows)
            layoutTimer.start();
    });
    // Return pressed in an editor is passed on as a key of the grid, and before the move, so that
    // listeners still find the edited cell current.
    QObject::connect(delegate, &GridDelegate::editorReturnPressed, q, [this] {
        Q_EMIT q->keyPressed(Qt::Key_Return, Qt::NoModifier);
        if (enterMovesToNextCell)
            view->moveToNextCell();
    });
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, q,
                     [this](const QModelIndex &current) { onCurrentChanged(current); });

    // Other rows are coming, so the old source row no longer means anything and only the column is
    // kept. During the grid's own filter change both values stay as applyFilter or clearFilters
    // noted them.
    QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, q, [this] {
        if (!filtering) {
            restoreSourceRow = -1;
            restoreColumn = view->currentIndex().column();
        }
    });
    QObject::connect(model, &QAbstractItemModel::modelReset, q, [this] { onModelReset(); });
    // After a sort the current source row is the same but sits at another place, so the
    // indicator's mark, the heights and the detail must move although currentRowChanged stays
    // silent.
    QObject::connect(model, &QAbstractItemModel::layoutChanged, q, [this] {
        onCurrentChanged(view->currentIndex());
        layoutRows();
        placeDetail();
    });
    // Rows that arrive in an empty grid find no current cell; the first row becomes current, in
    // the column last remembered.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, q, [this] {
        if (!view->currentIndex().isValid())
            restoreCurrent(-1, restoreColumn);
        layoutTimer.start();
    });
    // New text can change a row's height only when it wraps.
    QObject::connect(model, &QAbstractItemModel::dataChanged, q, [this] {
        if (wrapRows)
            layoutTimer.start();
    });
    QObject::connect(model, &GridFilterModel::filterChanged, q, [this] {
        updateFilterBar();
        header->viewport()->update();
        Q_EMIT q->filterChanged();
    });
    QObject::connect(model, &GridFilterModel::valueEdited, q,
                     [this](int sourceRow, int column, const QVariant &value) {
        Q_EMIT q->valueEdited(sourceRow, model->column(column).field, value);
    });
}

// A height set by the caller wins. Otherwise the font decides: 16 pixels of font height give 22,
// while 12 would give 18 and is raised to 20.
int DataGridPrivate::effectiveRowHeight() const
{
    if (rowHeight > 0)
        return rowHeight;
    return qMax(MinimumRowHeight, view->fontMetrics().height() + RowPadding);
}

void DataGridPrivate::applyRowHeight()
{
    indicator->setDefaultSectionSize(effectiveRowHeight());
}

// Height of a visual row without the room for a detail. Wrapped text can raise it above the common
// height but not lower it.
int DataGridPrivate::contentHeight(int row) const
{
    const int base = effectiveRowHeight();
    return wrapRows ? qMax(base, view->contentHeightOfRow(row)) : base;
}

// Starting width of a column before anyone has sized it. A width in the definition wins; otherwise
// the larger of a sample for the column's kind and the header's own hint is taken, up to 400. A
// sample of 90 with a header hint of 120 gives 120; a hint of 500 gives 400.
int DataGridPrivate::initialWidth(int column) const
{
    const GridColumn &col = model->column(column);
    if (col.width > 0)
        return col.width;
    const QFontMetrics metrics = view->fontMetrics();
    int sample = 0;
    switch (col.kind) {
    case GridColumn::Kind::Number:
        // Measured in the column's own format, so its separators and decimals count.
        sample = metrics.horizontalAdvance(GridFormat::number(9999999.99, col.format)) + 12;
        break;
    case GridColumn::Kind::Date:
        sample = metrics.horizontalAdvance(u"31.12.2099"_s) + 12;
        break;
    case GridColumn::Kind::Icon:
        sample = 36;
        break;
    case GridColumn::Kind::CheckBox:
        sample = 40;
        break;
    case GridColumn::Kind::Button:
        sample = metrics.horizontalAdvance(col.buttonText.isEmpty() ? col.displayCaption() : col.buttonText) + 28;
        break;
    // Text starts at sixteen average characters whatever the rows hold, 112 pixels at an average
    // of 7. bestFitColumn is what measures the content.
    case GridColumn::Kind::Text:
    case GridColumn::Kind::Memo:
        sample = metrics.averageCharWidth() * TextColumnChars;
        break;
    }
    const int caption = header->sectionSizeHint(column);
    return qMin(MaximumInitialWidth, qMax(sample, caption));
}

// Spreads the viewport's width over the visible columns in proportion to their base widths: 100,
// 200 and 100 over 600 pixels become 150, 300 and 150. A fixedColumn, the one just dragged, keeps
// its size in this run and the others share the rest: with the middle one dragged to 200, the
// outer two get 200 each. The next run without a fixed column scales all of them again. Base
// widths are only read here, so repeated runs do not add up rounding errors.
void DataGridPrivate::applyAutoWidth(int fixedColumn)
{
    if (!autoWidth)
        return;
    const int available = view->viewport()->width();
    if (available <= 0)
        return;
    // Collected in visual order, so that the remainder goes to the rightmost scaled column even
    // after columns were moved.
    QList<int> visible;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            visible.append(logical);
    }
    if (visible.isEmpty())
        return;
    int room = available;
    double total = 0;
    // The fixed column's part is limited so that the others keep 20 pixels each to divide: with
    // 600 available and three columns it takes at most 560 out of the room. Counting a base width
    // as at least 1 keeps an empty one from dropping out of the proportions.
    for (int column : std::as_const(visible)) {
        if (column == fixedColumn)
            room -= qMin(baseWidths.value(column), available - 20 * int(visible.size() - 1));
        else
            total += qMax(1, baseWidths.value(column));
    }
    applyingWidths = true;
    int used = 0;
    int lastScaled = -1;
    for (int column : std::as_const(visible)) {
        if (column != fixedColumn)
            lastScaled = column;
    }
    for (int column : std::as_const(visible)) {
        int width = 0;
        if (column == fixedColumn) {
            width = header->sectionSize(column);
        } else if (column == lastScaled) {
            // Takes what the others left, so that rounding down leaves no gap at the right edge.
            width = qMax(header->minimumSectionSize(), room - used);
        } else {
            width = qMax(header->minimumSectionSize(),
                         int(room * qMax(1, baseWidths.value(column)) / qMax(1.0, total)));
            used += width;
        }
        if (header->sectionSize(column) != width)
            header->resizeSection(column, width);
    }
    applyingWidths = false;
    appliedViewportWidth = available;
}

// One editable column is enough to switch editing on for the view; whether a particular cell opens
// an editor depends on its item flags.
void DataGridPrivate::updateEditTriggers()
{
    const bool editable = std::any_of(model->columns().cbegin(), model->columns().cend(),
                                      [](const GridColumn &c) { return c.editable; });
    if (!editable) {
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return;
    }
    QAbstractItemView::EditTriggers triggers = QAbstractItemView::DoubleClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;
    // CurrentChanged opens the editor as soon as a cell becomes current; SelectedClicked waits for
    // a click on a cell that is already selected.
    triggers |= alwaysShowEditor ? QAbstractItemView::CurrentChanged
                                 : QAbstractItemView::SelectedClicked;
    view->setEditTriggers(triggers);
}

void DataGridPrivate::updateFilterBar()
{
    const bool on = model->hasFilter();
    if (on) {
        const QString text = q->filterDescription();
        // The tool tip carries the whole description, since the label is cut to the room beside
        // the button: a grid 300 wide with a button of 20 leaves 268.
        filterLabel->setToolTip(text);
        filterLabel->setText(filterLabel->fontMetrics().elidedText(
            text, Qt::ElideRight, qMax(40, q->width() - filterClear->sizeHint().width() - 12)));
    }
    filterBar->setVisible(on);
}

// The button covers the corner where the two headers meet, so it needs both of them on show and
// takes its size from them. It is raised to lie above the view's own corner.
void DataGridPrivate::placeCorner()
{
    const bool visible = quickCustomisation && indicator->isVisible() && header->isVisible();
    customiseButton->setVisible(visible);
    if (!visible)
        return;
    const int frame = view->frameWidth();
    customiseButton->setGeometry(frame, frame, indicator->width(), header->height());
    customiseButton->raise();
}

// Height the detail grid asks for, counted in rows of its own height. An empty detail still gets
// one row, and a long one stops at eight and scrolls. With a header of 24, three rows of 22 and a
// frame of 1, the sum is 94, and the margins make it 100.
int DataGridPrivate::detailHeight() const
{
    if (!detail)
        return 0;
    const int rows = qBound(1, detail->visibleRowCount(), DetailMaxRows);
    const DataGridPrivate *dd = detail->d.get();
    int height = dd->header->sizeHint().height() + rows * dd->effectiveRowHeight()
        + 2 * dd->view->frameWidth() + 2;
    if (dd->view->horizontalScrollBar()->isVisible())
        height += dd->view->horizontalScrollBar()->sizeHint().height();
    // Asked relative to the detail grid, because expandRow measures while the area around it is
    // still hidden and isVisible would say no.
    if (dd->footer->isVisibleTo(detail))
        height += dd->footer->sizeHint().height();
    if (dd->filterBar->isVisibleTo(detail))
        height += dd->filterBar->sizeHint().height();
    return height + 2 * DetailMargin;
}

// Sets the rows' heights: the expanded row first, then, with wrapped text, the rows on screen. A
// section is as high as its content, plus the detail's height for the expanded row. Wrapped rows
// off screen keep their old height until a later run finds them on screen, which keeps the cost
// independent of the number of rows.
void DataGridPrivate::layoutRows()
{
    const int rows = model->rowCount();
    const int expandedRow = expandedSource >= 0 ? model->rowOfSource(expandedSource) : -1;
    if (expandedRow >= 0) {
        const int content = contentHeight(expandedRow);
        // The delegate and the indicator learn the new division of the row before the section is
        // resized, so that the repaint finds it in place.
        delegate->setDetailSpace(expandedRow, expandedDetailHeight);
        indicator->setExpandedRow(expandedRow, content);
        if (indicator->sectionSize(expandedRow) != content + expandedDetailHeight)
            indicator->resizeSection(expandedRow, content + expandedDetailHeight);
    }
    if (!wrapRows || rows == 0)
        return;
    // Only the rows on screen: their heights change which rows are on screen, so repeat.
    for (int pass = 0; pass < RowHeightPasses; ++pass) {
        const int first = view->rowAt(0);
        if (first < 0)
            break;
        // No row at the lower edge means that the rows end above it, so the last row closes the
        // range.
        int last = view->rowAt(view->viewport()->height() - 1);
        if (last < 0)
            last = rows - 1;
        bool changed = false;
        for (int row = first; row <= last; ++row) {
            // With a content height of 40 and a detail of 100, the expanded row gets 140 and a
            // plain row with the same text 40.
            const int wanted = contentHeight(row) + (row == expandedRow ? expandedDetailHeight : 0);
            if (indicator->sectionSize(row) != wanted) {
                indicator->resizeSection(row, wanted);
                changed = true;
            }
        }
        if (!changed)
            break;
        // The scroll range follows at once, so a scroll right after sees the new heights.
        view->refreshGeometries();
    }
    if (expandedRow >= 0)
        indicator->setExpandedRow(expandedRow, contentHeight(expandedRow));
    placeDetail();
}

// Puts the detail over the lower part of its master row. A row at 50 with a section of 122, of
// which 100 are for the detail, places it at 72. Needed after every scroll, resize or change of
// heights; when the master row is filtered out, the area is hidden.
void DataGridPrivate::placeDetail()
{
    if (!detail || expandedSource < 0)
        return;
    const int row = model->rowOfSource(expandedSource);
    if (row < 0) {
        detailArea->hide();
        return;
    }
    const int top = view->rowViewportPosition(row) + indicator->sectionSize(row) - expandedDetailHeight;
    detailArea->setGeometry(0, top, qMax(200, view->viewport()->width()), expandedDetailHeight);
    detailArea->show();
}

// Makes a cell current again after the rows have changed. A source row that is -1 or filtered out
// falls back to the first row, and a column that is gone or hidden to the first visible one.
// Without rows or visible columns nothing happens.
void DataGridPrivate::restoreCurrent(int sourceRow, int column)
{
    if (model->rowCount() == 0)
        return;
    int row = sourceRow >= 0 ? model->rowOfSource(sourceRow) : -1;
    if (row < 0)
        row = 0;
    if (column < 0 || column >= model->columnCount() || view->isColumnHidden(column))
        column = firstVisibleColumn();
    if (column < 0)
        return;
    view->setCurrentIndex(model->index(row, column));
    view->scrollTo(model->index(row, column));
}

// Goes by visual order, since the user can move columns; the result is a logical index, or -1 when
// all are hidden.
int DataGridPrivate::firstVisibleColumn() const
{
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            return logical;
    }
    return -1;
}

// The indicator follows each change, while collapse and currentRowChanged wait for another source
// row. The new row is noted before either of them runs, so a nested call for the same row stops at
// the comparison.
void DataGridPrivate::onCurrentChanged(const QModelIndex &current)
{
    indicator->setCurrentRow(current.row());
    const int sourceRow = current.isValid() ? model->sourceRow(current.row()) : -1;
    if (sourceRow != lastCurrentSource) {
        lastCurrentSource = sourceRow;
        // The detail rows belong to the focused master row (windows reopen them on a change).
        if (expandedSource >= 0 && sourceRow != expandedSource)
            q->collapse();
        Q_EMIT q->currentRowChanged(sourceRow);
    }
}

void DataGridPrivate::onModelReset()
{
    // Rows of another opening, or another filter: an expanded row does not carry over.
    if (expandedSource >= 0) {
        // Cleared here and not through collapse(), which would look the old number up among the
        // new rows and resize whatever row it finds there.
        expandedSource = -1;
        delegate->setDetailSpace(-1, 0);
        indicator->setExpandedRow(-1, 0);
        if (detailArea)
            detailArea->hide();
    }
    applyRowHeight();
    restoreCurrent(restoreSourceRow, restoreColumn);
    // A reset makes the selection model forget its current index without a signal, so this call is
    // what reports an emptied grid. If restoreCurrent has just set a cell, its row is already
    // noted and is not reported twice.
    onCurrentChanged(view->currentIndex());
    updateFilterBar();
    layoutTimer.start();
}

// Notes the current cell before the model changes, because the reset handlers run inside setFilter
// and read these values. The flag must therefore enclose the call. If the new filter hides the
// noted row, restoreCurrent takes the first one.
void DataGridPrivate::applyFilter(int column, const GridFilter &filter)
{
    filtering = true;
    restoreSourceRow = q->currentRow();
    restoreColumn = view->currentIndex().column();
    model->setFilter(column, filter);
    filtering = false;
}

void DataGridPrivate::applyChoice(int column, GridFilterPopup::Choice choice, const QVariant &raw)
{
    // A choice replaces the column's whole filter, and an empty filter removes it. Custom leaves
    // the old one in force until its dialog is accepted.
    switch (choice) {
    case GridFilterPopup::Choice::All:
        applyFilter(column, {});
        break;
    case GridFilterPopup::Choice::Custom:
        // After the pop-up has gone, so the dialog gets the focus.
        QTimer::singleShot(0, q, [this, column] { q->showCustomFilter(column); });
        break;
    case GridFilterPopup::Choice::Blanks:
        applyFilter(column, GridFilter::blanks());
        break;
    case GridFilterPopup::Choice::NonBlanks:
        applyFilter(column, GridFilter::nonBlanks());
        break;
    case GridFilterPopup::Choice::Value:
        applyFilter(column, GridFilter::value(raw));
        break;
    }
}

// Picks the visual rows that bestFitColumn measures, so that a large table need not be read in
// full. The set removes rows that fall into more than one range. Without a row at the lower edge
// of the viewport, up to 100 rows after the first one on screen are taken.
QList<int> DataGridPrivate::sampleRows() const
{
    std::set<int> rows;
    const int count = model->rowCount();
    for (int r = 0; r < qMin(count, BestFitHeadRows); ++r)
        rows.insert(r);
    const int first = view->rowAt(0);
    const int last = view->rowAt(view->viewport()->height() - 1);
    if (first >= 0) {
        for (int r = first; r <= (last >= 0 ? last : qMin(count - 1, first + 100)); ++r)
            rows.insert(r);
    }
    if (count > BestFitHeadRows) {
        // 1000 rows give a step of 5 and 180 more rows, 100 to 995. The division rounds down, so
        // the number can pass 200: 599 rows give a step of 2 and 250 rows.
        const int step = qMax(1, count / BestFitSpreadRows);
        for (int r = BestFitHeadRows; r < count; r += step)
            rows.insert(r);
    }
    return QList<int>(rows.cbegin(), rows.cend());
}

void DataGridPrivate::headerMenu(const QPoint &pos)
{
    // Beside the last column this is -1, and the menu then offers only the entries for the whole
    // grid.
    const int column = header->logicalIndexAt(pos);
    QMenu menu(q);
    if (column >= 0 && sortingEnabled && model->sourceColumn(column) >= 0) {
        menu.addAction(GridTexts::text(u"Sort Ascending"_s), q,
                       [this, column] { q->sortByColumn(column, Qt::AscendingOrder); });
        menu.addAction(GridTexts::text(u"Sort Descending"_s), q,
                       [this, column] { q->sortByColumn(column, Qt::DescendingOrder); });
        QAction *clear = menu.addAction(GridTexts::text(u"Clear Sorting"_s), q,
                                        [this] { q->sortByColumn(-1, Qt::AscendingOrder); });
        clear->setEnabled(model->sortColumn() >= 0);
        menu.addSeparator();
    }
    if (column >= 0)
        menu.addAction(GridTexts::text(u"Best Fit"_s), q, [this, column] { q->bestFitColumn(column); });
    menu.addAction(GridTexts::text(u"Best Fit (all columns)"_s), q, [this] { q->bestFitColumns(); });
    if (quickCustomisation) {
        menu.addSeparator();
        menu.addAction(GridTexts::text(u"Customize..."_s), q, [this] { q->showCustomisation(); });
    }
    if (model->hasFilter())
        menu.addAction(GridTexts::text(u"Clear Filter"_s), q, [this] { q->clearFilters(); });
    menu.exec(header->viewport()->mapToGlobal(pos));
}

// A menu without actions is not opened, and neither is one outside the cells.
void DataGridPrivate::cellMenu(const QPoint &pos)
{
    const QModelIndex index = view->indexAt(pos);
    if (!index.isValid() || contextMenu->actions().isEmpty())
        return;
    view->setCurrentIndex(index);
    // The clicked row is made current and announced before the menu opens, so that the receiver
    // can still adjust the actions to that row.
    Q_EMIT q->contextMenuAboutToShow(model->sourceRow(index.row()));
    contextMenu->exec(view->viewport()->mapToGlobal(pos));
}

// --- DataGrid ---------------------------------------------------------------------------

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent), d(std::make_unique<DataGridPrivate>(this))
{
    // Called once d is set and not from the private constructor, since the handlers it connects go
    // through q back to d.
    d->setUp();
}

DataGrid::~DataGrid()
{
    // The view and the footer report to the private part while they go; let them go first.
    d->layoutTimer.stop();
    delete d->view;
    delete d->footer;
}

// Replaces all columns and drops the expanded row and the sort mark. The model gets the columns
// first, because initialWidth reads them from there.
void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    collapse();
    d->header->setSortIndicator(-1, Qt::AscendingOrder);
    d->model->setColumns(columns);
    d->baseWidths.clear();
    // Keeps the handler of sectionResized from writing into baseWidths while the list is being
    // rebuilt. One entry is added per column, hidden ones too, so that positions and logical
    // indexes agree.
    d->applyingWidths = true;
    for (int c = 0; c < columns.size(); ++c) {
        d->view->setColumnHidden(c, columns.at(c).hidden);
        const int width = d->initialWidth(c);
        d->baseWidths.append(width);
        d->header->resizeSection(c, width);
    }
    d->applyingWidths = false;
    d->updateEditTriggers();
    d->applyAutoWidth();
    d->updateFilterBar();
}

const QList<GridColumn> &DataGrid::columns() const
{
    return d->model->columns();
}

int DataGrid::columnIndex(const QString &name) const
{
    return d->model->columnIndex(name);
}

void DataGrid::setModel(QAbstractItemModel *model)
{
    // Setting the model already in use does nothing, so the current row and an expanded detail
    // survive it.
    if (model == d->source && model == d->model->sourceModel())
        return;
    collapse();
    d->source = model;
    d->restoreSourceRow = -1;
    d->restoreColumn = d->view->currentIndex().column();
    d->model->setSourceModel(model);
}

QAbstractItemModel *DataGrid::model() const
{
    return d->source;
}

void DataGrid::setSummaries(const QList<GridSummary> &summaries)
{
    d->footer->setSummaries(summaries);
    d->footer->setVisible(!summaries.isEmpty());
}

void DataGrid::setEmptyText(const QString &text)
{
    d->view->setEmptyText(text);
}

// Zero or less returns to the height taken from the font. The delayed layout then gives the
// expanded row and wrapped rows their extra height again.
void DataGrid::setRowHeight(int pixels)
{
    d->rowHeight = pixels;
    d->applyRowHeight();
    d->layoutTimer.start();
}

int DataGrid::rowHeight() const
{
    return d->effectiveRowHeight();
}

void DataGrid::setWrapRows(bool on)
{
    d->wrapRows = on;
    d->view->setWordWrap(on);
    // Without wrapping, layoutRows leaves ordinary rows alone, so the common height has to be put
    // back here.
    if (!on)
        d->applyRowHeight();
    d->layoutTimer.start();
}

// The horizontal scroll bar goes, as the columns are fitted to the viewport. Switching off leaves
// the columns at their present sizes.
void DataGrid::setAutoWidth(bool on)
{
    d->autoWidth = on;
    d->view->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    d->appliedViewportWidth = -1;
    d->applyAutoWidth();
}

void DataGrid::setIncrementalSearch(bool on)
{
    d->view->setIncrementalSearch(on);
}

void DataGrid::setFilterButtons(bool on)
{
    d->header->setFilterButtons(on);
}

void DataGrid::setSortingEnabled(bool on)
{
    d->sortingEnabled = on;
    d->header->setSortIndicatorShown(on);
    // A sort in force is undone as well, since neither the header nor its menu could clear it any
    // more.
    if (!on)
        sortByColumn(-1, Qt::AscendingOrder);
}

void DataGrid::setQuickCustomisation(bool on)
{
    d->quickCustomisation = on;
    d->placeCorner();
}

void DataGrid::setHints(bool on)
{
    d->view->setHints(on);
}

void DataGrid::setEnterMovesToNextCell(bool on)
{
    d->enterMovesToNextCell = on;
    d->view->setEnterMovesToNextCell(on);
}

void DataGrid::setAlwaysShowEditor(bool on)
{
    d->alwaysShowEditor = on;
    d->updateEditTriggers();
}

void DataGrid::setRowStyle(GridRowStyle style)
{
    d->model->setRowStyle(std::move(style));
    d->view->viewport()->update();
}

void DataGrid::setCellStyle(GridCellStyleHook style)
{
    d->model->setCellStyle(std::move(style));
    d->view->viewport()->update();
}

QMenu *DataGrid::contextMenu() const
{
    return d->contextMenu;
}

int DataGrid::visibleRowCount() const
{
    return d->model->rowCount();
}

int DataGrid::sourceRow(int visualRow) const
{
    return d->model->sourceRow(visualRow);
}

int DataGrid::visualRow(int sourceRow) const
{
    return d->model->rowOfSource(sourceRow);
}

// Gives the source row, not the one on screen; -1 without a current cell.
int DataGrid::currentRow() const
{
    const QModelIndex current = d->view->currentIndex();
    return current.isValid() ? d->model->sourceRow(current.row()) : -1;
}

// Keeps the current column if it is visible. False means that the row is not among the filtered
// rows or that no column is visible; the current cell then stays where it was.
bool DataGrid::setCurrentRow(int sourceRow)
{
    const int row = d->model->rowOfSource(sourceRow);
    if (row < 0)
        return false;
    int column = d->view->currentIndex().column();
    if (column < 0 || d->view->isColumnHidden(column))
        column = d->firstVisibleColumn();
    if (column < 0)
        return false;
    const QModelIndex index = d->model->index(row, column);
    d->view->setCurrentIndex(index);
    d->view->scrollTo(index);
    return true;
}

int DataGrid::currentColumn() const
{
    return d->view->currentIndex().column();
}

void DataGrid::setCurrentColumn(int column)
{
    // Without a current cell the first row is taken; the check below stops this when the grid is
    // empty.
    const int row = qMax(0, d->view->currentIndex().row());
    if (column >= 0 && column < d->model->columnCount() && row < d->model->rowCount())
        d->view->setCurrentIndex(d->model->index(row, column));
}

// Reads the caller's model by source row, so rows hidden by a filter can be asked for too. An
// unknown field, a row out of range or a missing model gives an empty QVariant.
QVariant DataGrid::value(int sourceRow, const QString &field) const
{
    const int column = d->model->sourceColumnOf(field);
    if (column < 0 || sourceRow < 0 || !d->source || sourceRow >= d->source->rowCount())
        return {};
    return d->model->sourceValue(sourceRow, column);
}

QVariant DataGrid::currentValue(const QString &field) const
{
    return value(currentRow(), field);
}

// Takes a visual row, unlike value().
QString DataGrid::displayText(int visualRow, int column) const
{
    return d->model->data(d->model->index(visualRow, column), GridFilterModel::TextRole).toString();
}

void DataGrid::setColumnVisible(int column, bool visible)
{
    if (column < 0 || column >= d->model->columnCount())
        return;
    d->view->setColumnHidden(column, !visible);
    // A column whose section is too narrow to be used comes back at its base width, or at the
    // initial one if it has none.
    if (visible && d->header->sectionSize(column) < d->header->minimumSectionSize())
        d->header->resizeSection(column, d->baseWidths.value(column, d->initialWidth(column)));
    d->appliedViewportWidth = -1;
    d->applyAutoWidth();
    d->footer->update();
}

bool DataGrid::isColumnVisible(int column) const
{
    return column >= 0 && column < d->model->columnCount() && !d->view->isColumnHidden(column);
}

// With auto width the number is a share and not a width on screen: with two columns of 100 and a
// viewport of 800, setting the first to 300 shows 600 and 200.
void DataGrid::setColumnWidth(int column, int pixels)
{
    if (column < 0 || column >= d->baseWidths.size())
        return;
    d->baseWidths[column] = pixels;
    if (d->autoWidth) {
        d->appliedViewportWidth = -1;
        d->applyAutoWidth();
    } else {
        d->header->resizeSection(column, pixels);
    }
}

int DataGrid::columnWidth(int column) const
{
    return d->header->sectionSize(column);
}

// Fits a column to its header and the sampled rows, with no upper limit. A header hint of 80
// counts as 84; if the widest sampled cell asks for 120, the column gets 122. With auto width the
// result becomes the base width only, and the final spreading decides the size on screen.
void DataGrid::bestFitColumn(int column)
{
    if (column < 0 || column >= d->model->columnCount())
        return;
    QStyleOptionViewItem option = d->view->itemOption();
    // Wrapping is switched off and the rectangle made very wide, so that the delegate reports the
    // width of the text on one line.
    option.features &= ~QStyleOptionViewItem::WrapText;
    int width = d->header->sectionSizeHint(column) + 4;
    const QList<int> rows = d->sampleRows();
    for (int row : rows) {
        const QModelIndex index = d->model->index(row, column);
        option.rect = QRect(0, 0, 10000, d->effectiveRowHeight());
        width = qMax(width, d->delegate->sizeHint(option, index).width() + 2);
    }
    // The base width is stored directly, so the resize handler must not store it again.
    d->applyingWidths = true;
    if (column < d->baseWidths.size())
        d->baseWidths[column] = width;
    if (!d->autoWidth)
        d->header->resizeSection(column, width);
    d->applyingWidths = false;
    d->appliedViewportWidth = -1;
    d->applyAutoWidth();
}

void DataGrid::bestFitColumns()
{
    const bool autoWidth = d->autoWidth;
    d->autoWidth = false;   // one spreading at the end, not one per column
    for (int c = 0; c < d->model->columnCount(); ++c) {
        if (!d->view->isColumnHidden(c))
            bestFitColumn(c);
    }
    d->autoWidth = autoWidth;
    d->appliedViewportWidth = -1;
    d->applyAutoWidth();
}

void DataGrid::setColumnFilter(int column, const GridFilter &filter)
{
    d->applyFilter(column, filter);
}

GridFilter DataGrid::columnFilter(int column) const
{
    return d->model->filter(column);
}

bool DataGrid::hasFilter() const
{
    return d->model->hasFilter();
}

// Notes the current cell in the same way as applyFilter, but once for all columns together.
void DataGrid::clearFilters()
{
    d->filtering = true;
    d->restoreSourceRow = currentRow();
    d->restoreColumn = d->view->currentIndex().column();
    d->model->clearFilters();
    d->filtering = false;
}

QString DataGrid::filterDescription() const
{
    QStringList parts;
    for (int c = 0; c < d->model->columnCount(); ++c) {
        const GridFilter filter = d->model->filter(c);
        if (!filter.isEmpty())
            parts.append(filter.description(d->model->column(c)));
    }
    return parts.join(u' ' + GridTexts::text(u"AND"_s) + u' ');
}

// The expanded row is closed before the order changes, while its height can still be reset at its
// old place. Column -1 removes the sorting and the indicator.
void DataGrid::sortByColumn(int column, Qt::SortOrder order)
{
    collapse();
    d->model->sort(column, order);
    d->header->setSortIndicator(column, order);
}

QVariant DataGrid::summaryValue(int summary) const
{
    return d->footer->value(summary);
}

QString DataGrid::summaryText(int summary) const
{
    return d->footer->text(summary);
}

// Offers the column's distinct values and hands the choice to applyChoice. The pop-up is shown
// without waiting, so the caller gets it back at once; null means that the column is out of range
// or has no field.
GridFilterPopup *DataGrid::showFilterPopup(int column)
{
    if (column < 0 || column >= d->model->columnCount() || !d->model->column(column).hasField())
        return nullptr;
    auto *popup = new GridFilterPopup(d->model->column(column), d->model->distinctValues(column),
                                      d->model->filter(column), this);
    connect(popup, &GridFilterPopup::chosen, this,
            [this, column](GridFilterPopup::Choice choice, const QVariant &raw) {
        d->applyChoice(column, choice, raw);
    });
    QPoint at(d->header->sectionViewportPosition(column), d->header->height());
    const QRect button = d->header->filterButtonRect(column);
    // Lines up the right edges of pop-up and button, but does not go left of the column: a button
    // ending at 299 and a pop-up 120 wide give 180, and a column starting at 200 would keep 200.
    if (!button.isEmpty())
        at.setX(qMax(at.x(), button.right() - popup->width() + 1));
    QPoint global = d->header->viewport()->mapToGlobal(at);
    if (const QScreen *screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        // The inner qMax keeps the upper bound from falling below the lower one when the pop-up is
        // wider than the screen. One that would pass the lower edge opens above the header
        // instead.
        global.setX(qBound(room.left(), global.x(), qMax(room.left(), room.right() - popup->width())));
        if (global.y() + popup->height() > room.bottom())
            global.setY(qMax(room.top(), d->header->mapToGlobal(QPoint(0, 0)).y() - popup->height()));
    }
    popup->move(global);
    popup->show();
    return popup;
}

// Blocks until the dialog is closed. True means that its filter was applied; on cancel the old
// filter stays.
bool DataGrid::showCustomFilter(int column)
{
    if (column < 0 || column >= d->model->columnCount() || !d->model->column(column).hasField())
        return false;
    CustomFilterDialog dialog(d->model->column(column), d->model->distinctValues(column),
                              d->model->filter(column), this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    d->applyFilter(column, dialog.filter());
    return true;
}

GridCustomisationPopup *DataGrid::showCustomisation()
{
    // One flag per logical column, in the order of the model and not of the screen.
    QList<bool> shown;
    for (int c = 0; c < d->model->columnCount(); ++c)
        shown.append(!d->view->isColumnHidden(c));
    auto *popup = new GridCustomisationPopup(*d->model, shown, this);
    connect(popup, &GridCustomisationPopup::columnToggled, this,
            [this](int column, bool visible) { setColumnVisible(column, visible); });
    const QPoint at = d->view->mapToGlobal(QPoint(d->view->frameWidth(),
                                                  d->view->frameWidth() + d->header->height()));
    popup->move(at);
    popup->show();
    return popup;
}

QString DataGrid::incrementalSearchText() const
{
    return d->view->searchText();
}

// An empty provider takes the expanding away again. The corner button is as wide as the row
// indicator, so it is placed anew after this change.
void DataGrid::setDetailProvider(DetailProvider provider)
{
    collapse();
    d->detailProvider = std::move(provider);
    d->indicator->setExpandable(bool(d->detailProvider));
    d->view->updateGeometry();
    d->placeCorner();
}

// Made at the first call and used again for each expanded row, so its columns and settings can be
// prepared before any row is open. It lives in the viewport, which clips it like the rows.
DataGrid *DataGrid::detailGrid()
{
    if (!d->detail) {
        d->detailArea = new QWidget(d->view->viewport());
        d->detailArea->setAutoFillBackground(true);
        d->detailArea->setBackgroundRole(QPalette::Window);
        auto *layout = new QHBoxLayout(d->detailArea);
        layout->setContentsMargins(DetailIndent, DetailMargin, DetailMargin, DetailMargin);
        d->detail = new DataGrid(d->detailArea);
        d->detail->setQuickCustomisation(false);
        layout->addWidget(d->detail);
        d->detailArea->hide();
        // The detail's rows, filter and footer decide the room it takes under its master row.
        const auto resize = [this] {
            // Ignores the resets that come while no row counts as expanded: expandRow sets the
            // model before it notes the row, and collapse forgets the row before it removes the
            // model.
            if (d->expandedSource < 0)
                return;
            d->expandedDetailHeight = d->detailHeight();
            d->layoutRows();
        };
        GridFilterModel *detailModel = d->detail->d->model;
        connect(detailModel, &QAbstractItemModel::modelReset, this, resize);
        connect(detailModel, &QAbstractItemModel::rowsInserted, this, resize);
        connect(detailModel, &QAbstractItemModel::rowsRemoved, this, resize);
        connect(d->detail, &DataGrid::filterChanged, this, resize);
    }
    return d->detail;
}

// Closes the old detail, makes the row current, asks the provider for the rows and opens the room
// for them. It returns false without a provider, for a row that is filtered out, or when the
// provider gives no model; in that last case the row has already become current.
bool DataGrid::expandRow(int sourceRow)
{
    if (!d->detailProvider)
        return false;
    collapse();
    const int row = d->model->rowOfSource(sourceRow);
    if (row < 0)
        return false;
    setCurrentRow(sourceRow);   // focus first: the window may reopen the detail rows for it
    QAbstractItemModel *detailModel = d->detailProvider(sourceRow);
    if (!detailModel)
        return false;
    DataGrid *grid = detailGrid();
    grid->setModel(detailModel);
    // Noted only after setCurrentRow and setModel; from here on a change of the current row
    // collapses the detail, and a change in its rows measures it again.
    d->expandedSource = sourceRow;
    d->expandedDetailHeight = d->detailHeight();
    d->layoutRows();
    d->placeDetail();
    d->view->scrollTo(d->model->index(row, qMax(0, d->firstVisibleColumn())));
    Q_EMIT rowExpanded(sourceRow);
    return true;
}

// Does nothing when no row is expanded, so other methods call it freely before they change
// columns, order or model.
void DataGrid::collapse()
{
    if (d->expandedSource < 0)
        return;
    // Looked up before the source row is forgotten; -1 when a filter hides it, and then there is
    // no section to shrink.
    const int row = d->model->rowOfSource(d->expandedSource);
    d->expandedSource = -1;
    d->expandedDetailHeight = 0;
    d->delegate->setDetailSpace(-1, 0);
    d->indicator->setExpandedRow(-1, 0);
    if (row >= 0)
        d->indicator->resizeSection(row, d->contentHeight(row));
    if (d->detail) {
        d->detailArea->hide();
        // Lets go of the detail rows, so the hidden grid does not stay attached to the provider's
        // model.
        d->detail->setModel(nullptr);
    }
}

// A source row, or -1 when none is expanded.
int DataGrid::expandedRow() const
{
    return d->expandedSource;
}

QTableView *DataGrid::view() const
{
    return d->view;
}

} // namespace Widgets
