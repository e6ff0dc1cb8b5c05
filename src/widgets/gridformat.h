#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace Widgets {

struct GridColumn;

// How the grid turns raw values into text and compares texts; the display patterns
// themselves are the program's common formats.
class GridFormat
{
public:
    // The text a cell of `column` shows for a raw value: numbers and dates in the column's
    // pattern, icon columns their value (for filters and hints), check boxes and buttons none.
    static QString display(const GridColumn &column, const QVariant &raw);
    // A number in a display pattern; an empty pattern gives the general form.
    static QString number(double value, const QString &pattern);


    static bool isBlank(const QVariant &raw);
    static std::optional<double> toNumber(const QVariant &raw);
    static QDate toDate(const QVariant &raw);
};

} // namespace Widgets
