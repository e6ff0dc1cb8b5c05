/*
 * Converts raw model values to display text, numbers and dates, holding no state. display() picks
 * its route by column kind and falls back to the value's own text when a number or date cannot be
 * read from it, so odd data stays visible. The conversions report failure as an empty optional or
 * an invalid date, which keeps a missing value apart from zero.
 */
#include "gridformat.h"

#include <QLocale>

#include "gridcolumn.h"

#include <common/formats.h>

#include <QDateTime>

namespace Widgets {

QString GridFormat::display(const GridColumn &column, const QVariant &raw)
{
    if (raw.isNull() || !raw.isValid())
        return {};
    switch (column.kind) {
    case GridColumn::Kind::Number: {
        // A text such as 1,5 does not parse, because QVariant reads numbers with a decimal point,
        // so it is shown unchanged.
        const std::optional<double> value = toNumber(raw);
        return value ? number(*value, column.format) : raw.toString();
    }
    case GridColumn::Kind::Date: {
        // Handled apart because toDateTime() would give a plain date a midnight time.
        if (raw.metaType().id() == QMetaType::QDate)
            return Common::formatDate(column.format, raw.toDate());
        const QDateTime stamp = raw.toDateTime();
        return stamp.isValid() ? Common::formatDate(column.format, stamp) : raw.toString();
    }
    case GridColumn::Kind::CheckBox:
    case GridColumn::Kind::Button:
        return {};
    case GridColumn::Kind::Text:
    case GridColumn::Kind::Icon:
    case GridColumn::Kind::Memo:
        break;
    }
    return raw.toString();
}

QString GridFormat::number(double value, const QString &pattern)
{
    return Common::formatValue(pattern, value);
}

bool GridFormat::isBlank(const QVariant &raw)
{
    if (!raw.isValid() || raw.isNull())
        return true;
    // A string of spaces counts as blank; a number 0 does not.
    if (raw.metaType().id() == QMetaType::QString)
        return raw.toString().trimmed().isEmpty();
    return false;
}

std::optional<double> GridFormat::toNumber(const QVariant &raw)
{
    if (!raw.isValid() || raw.isNull())
        return std::nullopt;
    bool ok = false;
    const double value = raw.toDouble(&ok);
    if (ok)
        return value;
    return std::nullopt;
}

QDate GridFormat::toDate(const QVariant &raw)
{
    if (!raw.isValid() || raw.isNull())
        return {};
    if (raw.metaType().id() == QMetaType::QDate)
        return raw.toDate();
    return raw.toDateTime().date();
}

bool GridFormat::isTextKind(GridColumn::Kind kind)
{
    return kind == GridColumn::Kind::Text || kind == GridColumn::Kind::Memo
           || kind == GridColumn::Kind::Icon;
}

QCollator GridFormat::turkishCollator()
{
    QCollator collator{QLocale(QLocale::Turkish, QLocale::Turkey)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Puts Item 9 before Item 10.
    collator.setNumericMode(true);
    return collator;
}

} // namespace Widgets
