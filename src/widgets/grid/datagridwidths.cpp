/*
 * Works with two sets of widths: baseWidths holds what each column asks for, and the header holds
 * what is on screen. With autoWidth on, applyAutoWidth turns the first into the second by giving
 * the visible columns' bases and floors to autoColumnWidths. With it off, setColumnWidth and
 * bestFitColumn resize the header section themselves. One of the floors comes from
 * measureWordFloors, so that has to run before the sharing for whole words to count.
 * appliedViewportWidth keeps the viewport width last shared out and is set to -1 before a forced
 * pass.
 */
#include "datagrid_p.h"

#include "columnwidths.h"
#include "griddelegate.h"
#include "gridfiltermodel.h"
#include "gridformat.h"
#include "gridheader.h"
#include "gridview.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// Column widths: the starting width of each column from a sample string (never from the rows),
// the sharing of the grid's width when "auto width" is on, and "best fit" on a sample of rows.

namespace Widgets {

namespace {
constexpr int MaximumInitialWidth = 400;
constexpr int TextColumnChars = 16;
constexpr int ButtonMargins = 28; // the button's frame and padding inside its cell
} // namespace

int DataGridPrivate::initialWidth(int column) const
{
    const GridColumn &col = model->column(column);
    // A width declared on the column wins as it stands, even above MaximumInitialWidth; 0 or less
    // means it is worked out below.
    if (col.width > 0)
        return col.width;
    const QFontMetrics metrics = view->fontMetrics();
    int sample = 0;
    switch (col.kind) {
    case GridColumn::Kind::Number:
        // The sample goes through the column's own format, so a pattern with a currency sign or
        // more decimals gets a wider column.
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
        sample = buttonFloor(column);
        break;
    case GridColumn::Kind::Text:
    case GridColumn::Kind::Memo:
        sample = metrics.averageCharWidth() * TextColumnChars;
        break;
    }
    const int caption = header->sectionSizeHint(column);
    // The cap comes last: a sample of 90 with a caption of 130 gives 130, while a caption of 520
    // gives 400.
    return qMin(MaximumInitialWidth, qMax(sample, caption));
}

int DataGridPrivate::buttonFloor(int column) const
{
    // A button's caption is never cut: the header's caption wraps, the button's does not.
    const GridColumn &col = model->column(column);
    // 0 means no floor, so applyAutoWidth can take the largest of its three floors without looking
    // at the kind.
    if (col.kind != GridColumn::Kind::Button)
        return 0;
    return view->fontMetrics().horizontalAdvance(col.buttonText.isEmpty() ? col.displayCaption()
                                                                          : col.buttonText)
           + ButtonMargins;
}

// Measured when the rows change, not at each resize: a resize only shares the room out again.
bool DataGridPrivate::measureWordFloors()
{
    // Resizes the list to the present column count and clears old floors, so the columns skipped
    // below are left at 0.
    wordFloors.fill(0, model->columnCount());
    bool any = false;
    const QFontMetrics metrics = view->fontMetrics();
    // The cell's text margins (the delegate's), and two for an advance rounded down.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    // bestFitColumn passes the rows on screen here; the floors pass -1 instead, so they do not
    // depend on the scroll position.
    const QList<int> sample = bestFitSampleRows(model->rowCount(), -1, -1);
    for (int column = 0; column < model->columnCount(); ++column) {
        const GridColumn &col = model->column(column);
        if (!col.wholeWords || !GridColumn::showsText(col.kind))
            continue;
        // Set by the column's settings, not by its rows: the result is true even when no word was
        // found.
        any = true;
        int widest = 0;
        for (const int row : sample) {
            const QString text = model->index(row, column).data(Qt::DisplayRole).toString();
            // Only blanks part words, so "AB-12 34" is measured as "AB-12" and "34".
            for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
                widest = qMax(widest, metrics.horizontalAdvance(word));
        }
        // A widest word of 60 with a margin of 3 gives 60 + 6 + 2 = 68; a column without words
        // keeps 0.
        if (widest > 0)
            wordFloors[column] = widest + 2 * margin + 2;
    }
    return any;
}

void DataGridPrivate::applyAutoWidth(int fixedColumn)
{
    if (!autoWidth)
        return;
    const int available = view->viewport()->width();
    if (available <= 0)
        return;
    QList<int> visible;
    QList<int> bases;
    QList<int> floors;
    int fixedIndex = -1;
    // Goes in visual order, so the lists follow the screen. The three lists share one index, and a
    // hidden column must be left out of all of them.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        // The size before the append is the place this column is about to take in the lists.
        if (logical == fixedColumn)
            fixedIndex = int(visible.size());
        visible.append(logical);
        bases.append(baseWidths.value(logical));
        floors.append(std::max(
            {header->captionFloor(logical), buttonFloor(logical), wordFloors.value(logical)}));
    }
    if (visible.isEmpty())
        return;
    const QList<int> widths = autoColumnWidths(bases,
                                               available,
                                               header->minimumSectionSize(),
                                               fixedIndex,
                                               fixedIndex >= 0 ? header->sectionSize(fixedColumn)
                                                               : 0,
                                               floors);
    // resizeSection emits sectionResized at once, so the flag is up for the whole loop to mark
    // these resizes as the grid's own.
    applyingWidths = true;
    for (int i = 0; i < visible.size(); ++i) {
        if (header->sectionSize(visible.at(i)) != widths.at(i))
            header->resizeSection(visible.at(i), widths.at(i));
    }
    applyingWidths = false;
    appliedViewportWidth = available;
}

void DataGrid::setAutoWidth(bool on)
{
    // Switching off leaves the sections as they were last shared out, because applyAutoWidth then
    // returns at once.
    d->autoWidth = on;
    d->view->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    d->appliedViewportWidth = -1;
    d->applyAutoWidth();
}

void DataGrid::setColumnWidth(int column, int pixels)
{
    if (column < 0 || column >= d->baseWidths.size())
        return;
    // With auto width on this is only the base for the sharing, so the width shown may differ from
    // pixels.
    d->baseWidths[column] = pixels;
    if (d->autoWidth) {
        d->appliedViewportWidth = -1;
        d->applyAutoWidth();
    } else {
        d->header->resizeSection(column, pixels);
    }
}

void DataGrid::bestFitColumn(int column)
{
    if (column < 0 || column >= d->model->columnCount())
        return;
    QStyleOptionViewItem option = d->view->itemOption();
    // Without wrapping the size hint is that of the text on one line.
    option.features &= ~QStyleOptionViewItem::WrapText;
    // Starting from the caption gives a column without rows a width too.
    int width = d->header->sectionSizeHint(column) + 4;
    const QList<int> rows = bestFitSampleRows(d->model->rowCount(),
                                              d->view->rowAt(0),
                                              d->view->rowAt(d->view->viewport()->height() - 1));
    for (int row : rows) {
        const QModelIndex index = d->model->index(row, column);
        option.rect = QRect(0, 0, 10000, d->effectiveRowHeight());
        width = qMax(width, d->delegate->sizeHint(option, index).width() + 2);
    }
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
    d->autoWidth = false; // one spreading at the end, not one per column
    for (int c = 0; c < d->model->columnCount(); ++c) {
        if (!d->view->isColumnHidden(c))
            bestFitColumn(c);
    }
    // Has to be restored before applyAutoWidth, which does nothing while the flag is false.
    d->autoWidth = autoWidth;
    d->appliedViewportWidth = -1;
    d->applyAutoWidth();
}

} // namespace Widgets
