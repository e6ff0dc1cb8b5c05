/*
 * Ties a table view, its header, row indicator and footer to a filtering and sorting model, with
 * DataGrid as the outer face and DataGridPrivate holding the shared state. Row numbers come in two
 * kinds: source rows, as the outside model counts them, and visual rows after filter and sort;
 * currentRow, setCurrentRow and value use source rows. A filter change notes the current source
 * row and column before the model is touched, and onModelReset uses that note to find the cell
 * again.
 */
#include "../plaintext.h"
#include "datagrid_p.h"

#include "customfilterdialog.h"
#include "gridcustomisationpopup.h"
#include "griddelegate.h"
#include "gridfiltermodel.h"
#include "gridfilterpopup.h"
#include "gridfooter.h"
#include "gridheader.h"
#include "gridrowindicator.h"
#include "gridtexts.h"
#include "gridview.h"

#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace Widgets {

namespace {
constexpr int MinimumRowHeight = 20;
constexpr int RowPadding = 6;
} // namespace

// A rowHeight of 0 or less means automatic: a font 16 pixels high gives 16 + 6 = 22, while one of
// 12 gives 18 and is raised to 20.
int DataGridPrivate::effectiveRowHeight() const
{
    if (rowHeight > 0)
        return rowHeight;
    return qMax(MinimumRowHeight, view->fontMetrics().height() + RowPadding);
}

void DataGridPrivate::applyRowHeight()
{
    {
        // Every row goes back to the default height; the table view would repaint them from a
        // timer, after the first paint of new rows.
        const QSignalBlocker quietRows(indicator);
        indicator->setDefaultSectionSize(effectiveRowHeight());
    }
    // The blocked signals also keep the view from hearing of the new heights, so it is told here,
    // once for all rows.
    view->rowsResized();
}

int DataGridPrivate::contentHeight(int row) const
{
    const int base = effectiveRowHeight();
    return wrapRows ? qMax(base, view->contentHeightOfRow(row)) : base;
}

// Reads the model's columns, so it has to run again after they change. Without an editable column
// no trigger is set, even when alwaysShowEditor is on.
void DataGridPrivate::updateEditTriggers()
{
    const bool editable = std::any_of(model->columns().cbegin(),
                                      model->columns().cend(),
                                      [](const GridColumn &c) { return c.editable; });
    if (!editable) {
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return;
    }
    QAbstractItemView::EditTriggers triggers = QAbstractItemView::DoubleClicked
                                               | QAbstractItemView::EditKeyPressed
                                               | QAbstractItemView::AnyKeyPressed;
    triggers |= alwaysShowEditor ? QAbstractItemView::CurrentChanged
                                 : QAbstractItemView::SelectedClicked;
    view->setEditTriggers(triggers);
}

void DataGridPrivate::updateFilterBar()
{
    const bool on = model->hasFilter();
    if (on) {
        const QString text = q->filterDescription();
        filterLabel->setToolTip(plainToolTip(text));
        filterLabel->setAccessibleName(text); // whole, where the label shows it elided
        // The text is cut to the grid's present width, so a resize calls for a new cut. At 300
        // pixels with a 60 pixel button it gets 228; the lower bound of 40 keeps a narrow grid
        // from passing a negative width.
        filterLabel->setText(filterLabel->fontMetrics().elidedText(
            text, Qt::ElideRight, qMax(40, q->width() - filterClear->sizeHint().width() - 12)));
    }
    filterBar->setVisible(on);
}

void DataGridPrivate::placeCorner()
{
    // isVisible is true only while the widgets are really shown, so a call before the grid appears
    // hides the button and another is needed afterwards.
    const bool visible = quickCustomisation && indicator->isVisible() && header->isVisible();
    customiseButton->setVisible(visible);
    if (!visible)
        return;
    const int frame = view->frameWidth();
    customiseButton->setGeometry(frame, frame, indicator->width(), header->height());
    customiseButton->raise();
}

// Puts the current cell back after the rows changed. A source row that is -1 or filtered out gives
// way to the first row, and a column that is hidden or out of range to the first visible one; with
// no rows or no visible column nothing is set.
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

// Walks the header in visual order but returns the logical index, so a column dragged to the front
// is found first. The result is -1 when every column is hidden.
int DataGridPrivate::firstVisibleColumn() const
{
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            return logical;
    }
    return -1;
}

void DataGridPrivate::onCurrentChanged(const QModelIndex &current)
{
    // The indicator follows the visual row on each call, because a sort can move the same source
    // row elsewhere; the signal below depends on the source row alone.
    indicator->setCurrentRow(current.row());
    const int sourceRow = current.isValid() ? model->sourceRow(current.row()) : -1;
    if (sourceRow != lastCurrentSource) {
        // Stored before collapse and the signal, so that a nested call for the same row finds
        // nothing left to report.
        lastCurrentSource = sourceRow;
        // The detail rows belong to the focused master row (windows reopen them on a change).
        if (expandedSource >= 0 && sourceRow != expandedSource)
            q->collapse();
        Q_EMIT q->currentRowChanged(sourceRow);
    }
}

// Brings the grid back in step after the rows were replaced. Heights and widths come before
// restoreCurrent, since scrolling to a cell depends on where the sections lie.
void DataGridPrivate::onModelReset()
{
    // Rows of another opening, or another filter: an expanded row does not carry over.
    forgetExpandedRow();
    applyRowHeight();
    // Whole-word columns take their room from the rows they now show.
    if (measureWordFloors() && autoWidth) {
        appliedViewportWidth = -1;
        applyAutoWidth();
    }
    restoreCurrent(restoreSourceRow, restoreColumn);
    // A reset clears the current index without a signal, and with no rows restoreCurrent sets
    // none, so the row is reported here. If restoreCurrent already caused a report,
    // lastCurrentSource keeps it from going out twice.
    onCurrentChanged(view->currentIndex());
    updateFilterBar();
    scheduleLayout();
}

// The position is read before setFilter because visual row numbers change with the filter, while a
// source row number stays valid. The filtering flag is true only for the length of that call.
void DataGridPrivate::applyFilter(int column, const GridFilter &filter)
{
    filtering = true;
    restoreSourceRow = q->currentRow();
    restoreColumn = view->currentIndex().column();
    model->setFilter(column, filter);
    filtering = false;
}

// Custom is the one choice that changes no filter here: the dialog opens later from the event
// loop, and with q as context the call is dropped if the grid is destroyed first.
void DataGridPrivate::applyChoice(int column, GridFilterPopup::Choice choice, const QVariant &raw)
{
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

void DataGridPrivate::headerMenu(const QPoint &pos)
{
    // Beyond the last section the column is -1, and the menu keeps only the entries that concern
    // the whole grid.
    const int column = header->logicalIndexAt(pos);
    QMenu menu(q);
    if (column >= 0 && sortingEnabled && model->sourceColumn(column) >= 0) {
        menu.addAction(GridTexts::text(u"Sort Ascending"_s), q, [this, column] {
            q->sortByColumn(column, Qt::AscendingOrder);
        });
        menu.addAction(GridTexts::text(u"Sort Descending"_s), q, [this, column] {
            q->sortByColumn(column, Qt::DescendingOrder);
        });
        QAction *clear = menu.addAction(GridTexts::text(u"Clear Sorting"_s), q, [this] {
            q->sortByColumn(-1, Qt::AscendingOrder);
        });
        clear->setEnabled(model->sortColumn() >= 0);
        menu.addSeparator();
    }
    if (column >= 0)
        menu.addAction(GridTexts::text(u"Best Fit"_s), q, [this, column] {
            q->bestFitColumn(column);
        });
    menu.addAction(GridTexts::text(u"Best Fit (all columns)"_s), q, [this] { q->bestFitColumns(); });
    if (quickCustomisation) {
        menu.addSeparator();
        menu.addAction(GridTexts::text(u"Customize..."_s), q, [this] { q->showCustomisation(); });
    }
    if (model->hasFilter())
        menu.addAction(GridTexts::text(u"Clear Filter"_s), q, [this] { q->clearFilters(); });
    menu.exec(header->viewport()->mapToGlobal(pos));
}

void DataGridPrivate::cellMenu(const QPoint &pos)
{
    const QModelIndex index = view->indexAt(pos);
    if (!index.isValid() || contextMenu->actions().isEmpty())
        return;
    // The clicked cell becomes current before the signal, so slots that ask for currentRow get the
    // right row and can adjust the actions before the menu opens. The check for an empty menu
    // comes earlier, so at least one action must exist beforehand.
    view->setCurrentIndex(index);
    Q_EMIT q->contextMenuAboutToShow(model->sourceRow(index.row()));
    contextMenu->exec(view->viewport()->mapToGlobal(pos));
}

// --- DataGrid ---------------------------------------------------------------------------

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<DataGridPrivate>(this))
{
    d->setUp();
}

DataGrid::~DataGrid()
{
    // The view and the footer report to the private part while they go; let them go first.
    delete d->view;
    delete d->footer;
}

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    collapse();
    d->header->setSortIndicator(-1, Qt::AscendingOrder);
    // The model gets its columns before the loop, because the sections must exist before they can
    // be hidden or resized. baseWidths ends up with one entry for each column, hidden ones
    // included, in logical order.
    d->model->setColumns(columns);
    d->baseWidths.clear();
    d->applyingWidths = true;
    for (int c = 0; c < columns.size(); ++c) {
        d->view->setColumnHidden(c, columns.at(c).hidden);
        const int width = d->initialWidth(c);
        d->baseWidths.append(width);
        // A spreading grid sizes its columns once, below: each resize repaints the rows.
        if (!d->autoWidth)
            d->header->resizeSection(c, width);
    }
    d->applyingWidths = false;
    d->updateEditTriggers();
    d->measureWordFloors();
    d->appliedViewportWidth = -1;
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
    if (model == d->source && model == d->model->sourceModel())
        return;
    collapse();
    d->source = model;
    // A new source has no row to return to, so -1 sends restoreCurrent to the first row, while the
    // column is kept. Both are set before setSourceModel because the rows change within that call.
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

void DataGrid::setRowHeight(int pixels)
{
    d->rowHeight = pixels;
    d->applyRowHeight();
    d->scheduleLayout();
}

int DataGrid::rowHeight() const
{
    return d->effectiveRowHeight();
}

void DataGrid::setWrapRows(bool on)
{
    d->wrapRows = on;
    d->view->setWordWrap(on);
    // Rows made taller by wrapping go back to the default height here; when wrapping is turned on,
    // the heights are left to the scheduled layout.
    if (!on)
        d->applyRowHeight();
    d->scheduleLayout();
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

int DataGrid::currentRow() const
{
    const QModelIndex current = d->view->currentIndex();
    return current.isValid() ? d->model->sourceRow(current.row()) : -1;
}

// Returns false without moving when the row is filtered out or no column is visible. The current
// column is kept unless it is hidden.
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
    // With no current cell the row is -1 and becomes 0; in an empty grid the test 0 < 0 then stops
    // the call.
    const int row = qMax(0, d->view->currentIndex().row());
    if (column >= 0 && column < d->model->columnCount() && row < d->model->rowCount())
        d->view->setCurrentIndex(d->model->index(row, column));
}

// Reads by source row, so rows the filter hides can be read too. An unknown field, a missing
// source or a row out of range gives an invalid QVariant; currentValue relies on this when the
// current row is -1.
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

QString DataGrid::displayText(int visualRow, int column) const
{
    return d->model->data(d->model->index(visualRow, column), GridFilterModel::TextRole).toString();
}

void DataGrid::setColumnVisible(int column, bool visible)
{
    if (column < 0 || column >= d->model->columnCount())
        return;
    d->view->setColumnHidden(column, !visible);
    // A section shown with less than the minimum width gets its base width; initialWidth stands in
    // when no base width is recorded for it.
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

int DataGrid::columnWidth(int column) const
{
    return d->header->sectionSize(column);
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
    // Columns come in logical order, so moving one on screen does not change the text; with no
    // filter it is empty.
    QStringList parts;
    for (int c = 0; c < d->model->columnCount(); ++c) {
        const GridFilter filter = d->model->filter(c);
        if (!filter.isEmpty())
            parts.append(filter.description(d->model->column(c)));
    }
    return parts.join(u' ' + GridTexts::text(u"AND"_s) + u' ');
}

void DataGrid::sortByColumn(int column, Qt::SortOrder order)
{
    // The detail rows close first, because sorting can move the row they belong to.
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

GridFilterPopup *DataGrid::showFilterPopup(int column)
{
    if (column < 0 || column >= d->model->columnCount() || !d->model->column(column).hasField())
        return nullptr;
    auto *popup = new GridFilterPopup(d->model->column(column),
                                      d->model->distinctValues(column),
                                      d->model->filter(column),
                                      this);
    connect(popup,
            &GridFilterPopup::chosen,
            this,
            [this, column](GridFilterPopup::Choice choice, const QVariant &raw) {
                d->applyChoice(column, choice, raw);
            });
    QPoint at(d->header->sectionViewportPosition(column), d->header->height());
    const QRect button = d->header->filterButtonRect(column);
    // Lines up the pop-up's right edge with the button's but does not start left of the column:
    // with the button ending at 299 and a width of 200 it starts at 100, or at 150 if the column
    // begins there.
    if (!button.isEmpty())
        at.setX(qMax(at.x(), button.right() - popup->width() + 1));
    QPoint global = d->header->viewport()->mapToGlobal(at);
    if (const QScreen *screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        // The inner qMax keeps the upper bound from falling below the lower one when the pop-up is
        // wider than the screen, which qBound does not allow.
        global.setX(
            qBound(room.left(), global.x(), qMax(room.left(), room.right() - popup->width())));
        if (global.y() + popup->height() > room.bottom())
            global.setY(
                qMax(room.top(), d->header->mapToGlobal(QPoint(0, 0)).y() - popup->height()));
    }
    popup->move(global);
    popup->show();
    return popup;
}

bool DataGrid::showCustomFilter(int column)
{
    if (column < 0 || column >= d->model->columnCount() || !d->model->column(column).hasField())
        return false;
    CustomFilterDialog dialog(d->model->column(column),
                              d->model->distinctValues(column),
                              d->model->filter(column),
                              this);
    // exec blocks until the dialog closes. Cancel leaves the filter alone; after OK, filter()
    // holds the entries that accept has read.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    d->applyFilter(column, dialog.filter());
    return true;
}

GridCustomisationPopup *DataGrid::showCustomisation()
{
    QList<bool> shown;
    for (int c = 0; c < d->model->columnCount(); ++c)
        shown.append(!d->view->isColumnHidden(c));
    auto *popup = new GridCustomisationPopup(*d->model, shown, this);
    // columnChosen is emitted after the change, so listeners already see the new visibility;
    // setColumnVisible itself does not emit it.
    connect(popup, &GridCustomisationPopup::columnToggled, this, [this](int column, bool visible) {
        setColumnVisible(column, visible);
        Q_EMIT columnChosen(column, visible);
    });
    const QPoint at = d->view->mapToGlobal(
        QPoint(d->view->frameWidth(), d->view->frameWidth() + d->header->height()));
    popup->move(at);
    popup->show();
    return popup;
}

QString DataGrid::incrementalSearchText() const
{
    return d->view->searchText();
}

QTableView *DataGrid::view() const
{
    return d->view;
}

} // namespace Widgets
