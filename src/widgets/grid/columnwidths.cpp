/*
 * Splits a grid's width among its columns and picks the rows a best fit measures, both from plain
 * numbers without a widget. autoColumnWidths first takes out the fixed column, then pins columns
 * at their floors until the remaining shares hold, and rounds to whole pixels last.
 * bestFitSampleRows gathers three groups of rows in one sorted set.
 */
#include "columnwidths.h"

#include <QtGlobal>

#include <set>

namespace Widgets {

using namespace ColumnWidthLimits;

QList<int> autoColumnWidths(const QList<int> &baseWidths,
                            int available,
                            int minimumWidth,
                            int fixedIndex,
                            int fixedWidth,
                            const QList<int> &floors)
{
    const int count = int(baseWidths.size());
    QList<int> widths(count, 0);
    if (count == 0 || available <= 0)
        return widths;
    const auto floorOf = [&](int i) { return qMax(minimumWidth, floors.value(i, 0)); };
    int room = available;
    for (int i = 0; i < count; ++i) {
        // With 300 available, three columns and a fixed base width of 280, this counts min(280,
        // 300 - 2 * 20) = 260 and leaves 40 for the other two.
        if (i == fixedIndex)
            room -= qMin(baseWidths.at(i), available - MinimumOthersShare * (count - 1));
    }
    // Columns whose share falls below their own floor keep the floor; the others share the rest,
    // until no share falls below.
    QList<bool> pinned(count, false);
    int pinnedWidth = 0;
    // Pinning a column shrinks what the rest can share, so the test repeats until a pass pins
    // nothing. With 300 for three bases of 100 and floors 150, 0, 0, the first pass pins 150 and
    // the others get 75 each.
    for (bool changed = true; changed;) {
        changed = false;
        double total = 0;
        for (int i = 0; i < count; ++i) {
            if (i != fixedIndex && !pinned.at(i))
                total += qMax(1, baseWidths.at(i));
        }
        const int share = room - pinnedWidth;
        for (int i = 0; i < count; ++i) {
            if (i == fixedIndex || pinned.at(i) || floors.isEmpty())
                continue;
            if (share * qMax(1, baseWidths.at(i)) / qMax(1.0, total) < floorOf(i)) {
                pinned[i] = true;
                pinnedWidth += floorOf(i);
                changed = true;
            }
        }
    }
    double total = 0;
    int lastScaled = -1;
    for (int i = 0; i < count; ++i) {
        if (i != fixedIndex && !pinned.at(i)) {
            total += qMax(1, baseWidths.at(i));
            lastScaled = i;
        }
    }
    const int share = room - pinnedWidth;
    int used = 0;
    for (int i = 0; i < count; ++i) {
        if (i == fixedIndex) {
            widths[i] = fixedWidth;
        } else if (pinned.at(i)) {
            widths[i] = floorOf(i);
        } else if (i == lastScaled) {
            // Rounding down leaves pixels over: 100 for three equal columns gives 33, 33 and here
            // 100 - 66 = 34.
            widths[i] = qMax(floorOf(i), share - used);
        } else {
            widths[i] = qMax(floorOf(i), int(share * qMax(1, baseWidths.at(i)) / qMax(1.0, total)));
            used += widths[i];
        }
    }
    return widths;
}

QList<int> bestFitSampleRows(int rowCount, int firstOnScreen, int lastOnScreen)
{
    std::set<int> rows;
    for (int r = 0; r < qMin(rowCount, BestFitHeadRows); ++r)
        rows.insert(r);
    if (firstOnScreen >= 0 && firstOnScreen < rowCount) {
        const int last = lastOnScreen >= 0 ? qMin(lastOnScreen, rowCount - 1)
                                           : qMin(rowCount - 1, firstOnScreen + BestFitScreenRows);
        for (int r = firstOnScreen; r <= last; ++r)
            rows.insert(r);
    }
    if (rowCount > BestFitHeadRows) {
        // With 1000 rows the step is 5, adding rows 100, 105 and so on to 995. Below 200 rows the
        // division gives 0, and a step of 0 would never end the loop.
        const int step = qMax(1, rowCount / BestFitSpreadRows);
        for (int r = BestFitHeadRows; r < rowCount; r += step)
            rows.insert(r);
    }
    return QList<int>(rows.cbegin(), rows.cend());
}

} // namespace Widgets
