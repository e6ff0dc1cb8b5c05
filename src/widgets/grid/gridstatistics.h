#pragma once

#include "gridcolumn.h"
#include "gridsummary.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace Widgets {

// A column's value as the filter list offers it: the raw value and the text shown for it.
struct GridDistinctValue
{
    QVariant raw;
    QString text;
};

// What a grid computes over its rows: the distinct values of a column (the filter list) and the
// footer's count or sum. The rows and values come in as functions of source rows.
namespace GridStatistics {

using ValueAt = std::function<QVariant(int sourceRow)>;

// The values of `column` among the source rows below `sourceCount` that `counted` lets through
// (all without it), blanks left out, each once: texts in Turkish order (case-insensitive, digits as
// numbers), dates and numbers by value. Check boxes show their raw value.
QList<GridDistinctValue> distinctValues(const GridColumn &column,
                                        int sourceCount,
                                        const std::function<bool(int sourceRow)> &counted,
                                        const ValueAt &value);

// A footer summary over `rows` shown rows (`sourceRow` maps each to its source row): the rows
// counted, or the sum of `value` over them; with `condition`, only rows where it holds a number
// other than zero count. Values that are no number add nothing.
QVariant summary(GridSummary::Kind kind,
                 int rows,
                 const std::function<int(int row)> &sourceRow,
                 const ValueAt &value,
                 const ValueAt &condition);

} // namespace GridStatistics

} // namespace Widgets
