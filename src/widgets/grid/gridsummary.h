#pragma once

#include <QString>

namespace Widgets {

// A footer summary of a DataGrid, shown under the grid column named `column`: the number of
// rows the filters let through, or the sum of a field's raw values over those rows.
struct GridSummary
{
    enum class Kind { Count, Sum };

    Kind kind = Kind::Count;
    QString column;    // name of the grid column it sits under (GridColumn::effectiveName)
    QString field;     // field summed; empty: the field of that column
    QString format;    // display pattern ("#,##0.00 TL", "Toplam Tutar : #.00 TL"); empty: general
    QString onlyWhere; // a field: only rows where it holds a number other than zero count; empty: all

    static GridSummary count(const QString &column, const QString &format = {})
    {
        return {Kind::Count, column, {}, format, {}};
    }
    static GridSummary sum(const QString &column, const QString &format = {})
    {
        return {Kind::Sum, column, {}, format, {}};
    }
    GridSummary &setField(const QString &name)
    {
        field = name;
        return *this;
    }
    GridSummary &setOnlyWhere(const QString &name)
    {
        onlyWhere = name;
        return *this;
    }
};

} // namespace Widgets
