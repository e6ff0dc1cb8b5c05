#pragma once

#include <QList>

namespace Widgets {

// How a grid's column widths are worked out, apart from any widget so it can be checked from a
// table of cases.
//
// With "auto width" on, the visible columns share the grid's width in proportion to their base
// widths (declared, measured or set by the user). A column the user is dragging keeps its
// width, but never takes so much that the others would get less than MinimumOthersShare each.
// The last scaled column takes what the rounding of the others leaves, so the widths add up to
// the room exactly unless minimumWidth forces more. `baseWidths` and the result are in the
// columns' visual order; fixedIndex is a position in that list, -1 for none. `floors` gives a
// column a minimum of its own (its caption's longest word): a column whose share would fall
// below it keeps it, and the others share the rest.
QList<int> autoColumnWidths(const QList<int> &baseWidths,
                            int available,
                            int minimumWidth,
                            int fixedIndex = -1,
                            int fixedWidth = 0,
                            const QList<int> &floors = {});

// The rows "best fit" measures, never all of them: the first rows, the rows on screen (first
// and last on screen, -1 when unknown) and an even spread over the rest. Sorted, no repeats.
QList<int> bestFitSampleRows(int rowCount, int firstOnScreen, int lastOnScreen);

namespace ColumnWidthLimits {
inline constexpr int MinimumOthersShare = 20;
inline constexpr int BestFitHeadRows = 100;
inline constexpr int BestFitSpreadRows = 200;
// Rows taken from the first one on screen when the last one on screen is not known.
inline constexpr int BestFitScreenRows = 100;
} // namespace ColumnWidthLimits

} // namespace Widgets
