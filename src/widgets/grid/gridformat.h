#pragma once

#include "gridcolumn.h"

#include <QCollator>
#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace Widgets {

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
    // Columns that sort and list their values as texts (icons by their value).
    static bool isTextKind(GridColumn::Kind kind);
    // Texts in Turkish order, case-insensitive, digits read as numbers.
    static QCollator turkishCollator();

    static bool isBlank(const QVariant &raw);
    static std::optional<double> toNumber(const QVariant &raw);
    static QDate toDate(const QVariant &raw);
};

} // namespace Widgets
