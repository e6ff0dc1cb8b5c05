#include "datagrid_p.h"

#include "griddelegate.h"
#include "gridfiltermodel.h"
#include "gridfooter.h"
#include "gridheader.h"
#include "gridrowindicator.h"
#include "gridview.h"

#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>

// Row heights (wrapped rows are measured on screen only) and the master-detail rows: a detail
// grid laid over the lower part of the expanded master row, which grows to make room for it.

namespace Widgets {

namespace {
constexpr int DetailIndent = 12;
constexpr int DetailMargin = 3;
constexpr int DetailMaxRows = 8;
constexpr int RowHeightPasses = 3;
} // namespace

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
    if (dd->footer->isVisibleTo(detail))
        height += dd->footer->sizeHint().height();
    if (dd->filterBar->isVisibleTo(detail))
        height += dd->filterBar->sizeHint().height();
    return height + 2 * DetailMargin;
}

void DataGridPrivate::layoutRows()
{
    // The view's own delayed layout of a new model comes after the first paint and repaints
    // everything; run it now, inside this layout, so the rows are painted once.
    const QScopedValueRollback<bool> layingOut(laidOutNow, true);
    view->layoutPendingItems();
    const int rows = model->rowCount();
    const int expandedRow = expandedSource >= 0 ? model->rowOfSource(expandedSource) : -1;
    if (expandedRow >= 0) {
        const int content = contentHeight(expandedRow);
        delegate->setDetailSpace(expandedRow, expandedDetailHeight);
        indicator->setExpandedRow(expandedRow, content);
        if (indicator->sectionSize(expandedRow) != content + expandedDetailHeight)
            indicator->resizeSection(expandedRow, content + expandedDetailHeight);
    }
    if (!wrapRows || rows == 0)
        return;
    // Only the rows on screen: their heights change which rows are on screen, so repeat; a row
    // measured in an earlier pass has its height already and is not measured again.
    // The table view would repaint resized rows from a timer, after the first paint; the rows
    // are repainted once, here, instead.
    QSet<int> measured;
    bool resized = false;
    const QSignalBlocker quietRows(indicator);
    for (int pass = 0; pass < RowHeightPasses; ++pass) {
        const int first = view->rowAt(0);
        if (first < 0)
            break;
        int last = view->rowAt(view->viewport()->height() - 1);
        if (last < 0)
            last = rows - 1;
        bool changed = false;
        for (int row = first; row <= last; ++row) {
            if (measured.contains(row))
                continue;
            measured.insert(row);
            const int wanted = contentHeight(row) + (row == expandedRow ? expandedDetailHeight : 0);
            if (indicator->sectionSize(row) != wanted) {
                indicator->resizeSection(row, wanted);
                changed = true;
            }
        }
        if (!changed)
            break;
        resized = true;
        // The scroll range follows at once, so a scroll right after sees the new heights.
        view->refreshGeometries();
    }
    if (resized)
        view->rowsResized();
    if (expandedRow >= 0)
        indicator->setExpandedRow(expandedRow, contentHeight(expandedRow));
    placeDetail();
}

void DataGridPrivate::scheduleLayout()
{
    // A queued call, not a timer: it runs before the window's low-priority update request, so
    // the rows are laid out before they are painted, not painted twice.
    if (layoutPending || laidOutNow)
        return;
    layoutPending = true;
    QMetaObject::invokeMethod(
        q,
        [this] {
            layoutPending = false;
            layoutRows();
        },
        Qt::QueuedConnection);
}

void DataGridPrivate::placeDetail()
{
    if (!detail || expandedSource < 0)
        return;
    const int row = model->rowOfSource(expandedSource);
    if (row < 0) {
        detailArea->hide();
        return;
    }
    const int top = view->rowViewportPosition(row) + indicator->sectionSize(row)
                    - expandedDetailHeight;
    detailArea->setGeometry(0, top, qMax(200, view->viewport()->width()), expandedDetailHeight);
    detailArea->show();
}

void DataGridPrivate::forgetExpandedRow()
{
    if (expandedSource < 0)
        return;
    expandedSource = -1;
    delegate->setDetailSpace(-1, 0);
    indicator->setExpandedRow(-1, 0);
    if (detailArea)
        detailArea->hide();
}

void DataGrid::setDetailProvider(DetailProvider provider)
{
    collapse();
    d->detailProvider = std::move(provider);
    d->indicator->setExpandable(bool(d->detailProvider));
    d->view->updateGeometry();
    d->placeCorner();
}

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

bool DataGrid::expandRow(int sourceRow)
{
    if (!d->detailProvider)
        return false;
    collapse();
    const int row = d->model->rowOfSource(sourceRow);
    if (row < 0)
        return false;
    setCurrentRow(sourceRow); // focus first: the window may reopen the detail rows for it
    QAbstractItemModel *detailModel = d->detailProvider(sourceRow);
    if (!detailModel)
        return false;
    DataGrid *grid = detailGrid();
    grid->setModel(detailModel);
    d->expandedSource = sourceRow;
    d->expandedDetailHeight = d->detailHeight();
    d->layoutRows();
    d->placeDetail();
    d->view->scrollTo(d->model->index(row, qMax(0, d->firstVisibleColumn())));
    Q_EMIT rowExpanded(sourceRow);
    return true;
}

void DataGrid::collapse()
{
    if (d->expandedSource < 0)
        return;
    const int row = d->model->rowOfSource(d->expandedSource);
    d->expandedSource = -1;
    d->expandedDetailHeight = 0;
    d->delegate->setDetailSpace(-1, 0);
    d->indicator->setExpandedRow(-1, 0);
    if (row >= 0)
        d->indicator->resizeSection(row, d->contentHeight(row));
    if (d->detail) {
        d->detailArea->hide();
        d->detail->setModel(nullptr);
    }
}

int DataGrid::expandedRow() const
{
    return d->expandedSource;
}

} // namespace Widgets
