/*
 * Computes a column's distinct values and a footer's count or sum, reading rows and values through
 * callbacks. Both functions keep no state between calls. Distinct values are gathered in a hash
 * under a normalised key and then sorted by the column's kind, while a summary is one pass over
 * the shown rows.
 */
#include "gridstatistics.h"

#include "gridformat.h"

#include <QCollator>
#include <QDate>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <optional>
#include <vector>

namespace Widgets::GridStatistics {

QList<GridDistinctValue> distinctValues(const GridColumn &column,
                                        int sourceCount,
                                        const std::function<bool(int sourceRow)> &counted,
                                        const ValueAt &value)
{
    // The key decides what counts as the same value, and the first raw value met under a key is
    // the one kept.
    QHash<QString, QVariant> seen;
    for (int r = 0; r < sourceCount; ++r) {
        if (counted && !counted(r))
            continue;
        const QVariant raw = value(r);
        if (GridFormat::isBlank(raw))
            continue;
        QString key;
        if (column.kind == GridColumn::Kind::Date)
            key = GridFormat::toDate(raw).toString(Qt::ISODate);
        else if (column.kind == GridColumn::Kind::Number
                 || column.kind == GridColumn::Kind::CheckBox)
            key = QString::number(raw.toDouble(), 'g', 17);
        else
            key = raw.toString();
        if (!seen.contains(key))
            seen.insert(key, raw);
    }

    QList<GridDistinctValue> result;
    result.reserve(seen.size());
    // Hash order is arbitrary, so the result depends on one of the sorts below.
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        QString text = GridFormat::display(column, it.value());
        if (column.kind == GridColumn::Kind::CheckBox)
            text = it.value().toString();
        result.append({it.value(), text});
    }
    if (GridFormat::isTextKind(column.kind)) {
        const QCollator collator = GridFormat::turkishCollator();
        // Each text's collation key is computed once instead of in every comparison. The pairs
        // carry the index into result, which is used afterwards to pick the entries in sorted
        // order.
        std::vector<std::pair<QCollatorSortKey, qsizetype>> keyed;
        keyed.reserve(size_t(result.size()));
        for (qsizetype i = 0; i < result.size(); ++i)
            keyed.emplace_back(collator.sortKey(result.at(i).text), i);
        std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
            return a.first.compare(b.first) < 0;
        });
        QList<GridDistinctValue> sorted;
        sorted.reserve(result.size());
        for (const auto &k : keyed)
            sorted.append(result.at(k.second));
        return sorted;
    }
    if (column.kind == GridColumn::Kind::Date) {
        std::sort(result.begin(),
                  result.end(),
                  [](const GridDistinctValue &a, const GridDistinctValue &b) {
                      return GridFormat::toDate(a.raw) < GridFormat::toDate(b.raw);
                  });
    } else {
        // Takes every kind that is neither text nor date, check boxes included.
        std::sort(result.begin(),
                  result.end(),
                  [](const GridDistinctValue &a, const GridDistinctValue &b) {
                      return a.raw.toDouble() < b.raw.toDouble();
                  });
    }
    return result;
}

QVariant summary(GridSummary::Kind kind,
                 int rows,
                 const std::function<int(int row)> &sourceRow,
                 const ValueAt &value,
                 const ValueAt &condition)
{
    // A condition value that cannot be read as a number excludes the row, just as zero does.
    const auto counts = [&](int source) {
        if (!condition)
            return true;
        const std::optional<double> n = GridFormat::toNumber(condition(source));
        return n && *n != 0;
    };
    if (kind == GridSummary::Kind::Count) {
        // Without a condition the row count is the answer, and no callback is called.
        if (!condition)
            return rows;
        int counted = 0;
        for (int r = 0; r < rows; ++r)
            counted += counts(sourceRow(r)) ? 1 : 0;
        return counted;
    }
    // Values 10, 5 and 2.5 with conditions 1, 0 and 1 add up to 12.5. With no rows the sum is 0.
    double total = 0;
    for (int r = 0; r < rows; ++r) {
        const int source = sourceRow(r);
        if (!counts(source))
            continue;
        if (const std::optional<double> n = GridFormat::toNumber(value(source)))
            total += *n;
    }
    return total;
}

} // namespace Widgets::GridStatistics
