/*
 * Builds column declarations and settles what was left open in them. Apart from button, each
 * builder starts from text(), which sets caption and field, and then changes the kind and what
 * goes with it. The remaining methods work out name, icon and alignment at each call, so settings
 * chained on later still count.
 */
#include "gridcolumn.h"

namespace Widgets {

GridColumn GridColumn::text(const QString &caption, const QString &field)
{
    GridColumn column;
    column.caption = caption;
    column.field = field;
    return column;
}

GridColumn GridColumn::number(const QString &caption, const QString &field, const QString &format)
{
    GridColumn column = text(caption, field);
    column.kind = Kind::Number;
    column.format = format;
    return column;
}

GridColumn GridColumn::date(const QString &caption, const QString &field, const QString &format)
{
    GridColumn column = text(caption, field);
    column.kind = Kind::Date;
    column.format = format;
    return column;
}

GridColumn GridColumn::icon(const QString &caption,
                            const QString &field,
                            const QList<QIcon> &icons,
                            const QHash<QString, int> &iconIndex)
{
    GridColumn column = text(caption, field);
    column.kind = Kind::Icon;
    column.icons = icons;
    column.iconIndex = iconIndex;
    return column;
}

GridColumn GridColumn::button(const QString &caption, const QString &buttonText)
{
    // Does not start from text(), because a button column has no field.
    GridColumn column;
    column.caption = caption;
    column.kind = Kind::Button;
    column.buttonText = buttonText;
    return column;
}

GridColumn GridColumn::checkBox(const QString &caption, const QString &field)
{
    GridColumn column = text(caption, field);
    column.kind = Kind::CheckBox;
    return column;
}

GridColumn GridColumn::memo(const QString &caption, const QString &field)
{
    GridColumn column = text(caption, field);
    column.kind = Kind::Memo;
    return column;
}

QString GridColumn::effectiveName() const
{
    if (!name.isEmpty())
        return name;
    // A button column without a name is thus known by its caption, and renaming the caption
    // changes the name.
    return field.isEmpty() ? caption : field;
}

QIcon GridColumn::iconFor(const QString &value) const
{
    // Fixed-width text columns of the database arrive padded with blanks.
    const auto found = iconIndex.constFind(value.trimmed());
    // The index comes from the declaration and may not fit the icon list: with 3 icons only 0 to 2
    // are used, and anything else gives a null icon.
    if (found == iconIndex.constEnd() || *found < 0 || *found >= icons.size())
        return {};
    return icons.at(*found);
}

Qt::Alignment GridColumn::effectiveCellAlignment() const
{
    // Only the horizontal part of the setting is kept. Cells are always centred vertically, so a
    // bare Qt::AlignTop counts as not set and the kind decides.
    Qt::Alignment horizontal = cellAlignment & Qt::AlignHorizontal_Mask;
    if (!horizontal) {
        switch (kind) {
        case Kind::Number:
            horizontal = Qt::AlignRight;
            break;
        case Kind::CheckBox:
        case Kind::Button:
            horizontal = Qt::AlignHCenter;
            break;
        default:
            horizontal = Qt::AlignLeft;
        }
    }
    return horizontal | Qt::AlignVCenter;
}

} // namespace Widgets
