/*
 * Calculates column widths and picks the rows to measure for a best fit. Both functions work on
 * plain numbers and keep no state, so they need no widget.
 */
#include "columnwidths.h"

#include <QtGlobal>

#include <set>

namespace Widgets {

using namespace ColumnWidthLimits;

QList<int> autoColumnWidths(const QList<int> &baseWidths, int available, int minimumWidth,
                            int fixedIndex, int fixedWidth)
{
    const int count = int(baseWidths.size());
    QList<int> widths(count, 0);
    if (count == 0 || available <= 0)
        return widths;
    int room = available;
    double total = 0;
    int lastScaled = -1;
    for (int i = 0; i < count; ++i) {
        if (i == fixedIndex) {
            // The fixed column's part is limited, so that each of the others keeps at least its
            // minimum share to divide.
            room -= qMin(baseWidths.at(i), available - MinimumOthersShare * (count - 1));
        } else {
            total += qMax(1, baseWidths.at(i));
            lastScaled = i;
        }
    }
    int used = 0;
    for (int i = 0; i < count; ++i) {
        if (i == fixedIndex) {
            widths[i] = fixedWidth;
        } else if (i == lastScaled) {
            // The last scaled column takes the remainder, so rounding leaves no gap: 100 over
            // three equal columns gives 33, 33 and 34, if the minimum allows it.
            widths[i] = qMax(minimumWidth, room - used);
        } else {
            widths[i] = qMax(minimumWidth, int(room * qMax(1, baseWidths.at(i)) / qMax(1.0, total)));
            used += widths[i];
        }
    }
    return widths;
}

QList<int> bestFitSampleRows(int rowCount, int firstOnScreen, int lastOnScreen)
{
    // The three ranges can overlap; the set drops duplicates and returns the rows in ascending
    // order.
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
        const int step = qMax(1, rowCount / BestFitSpreadRows);
        for (int r = BestFitHeadRows; r < rowCount; r += step)
            rows.insert(r);
    }
    return QList<int>(rows.cbegin(), rows.cend());
}

} // namespace Widgets
