/*
 * Works out what one line of a quick order is worth: its quantity as a number or a note, its
 * state, the text shown for that state and its amount. The state is not stored; state() derives it
 * on each call from the entry, the candidates, the choice, the quantity and the price, and
 * stateText() and note() both switch on it, so the two agree. checkQuantity() has to run again
 * after the entry's quantity fields change, because the other methods read only its results.
 */
#include "quickorder.h"
#include "quickorder_p.h"

#include "quickorderconstants.h"

#include "common/formats.h"

#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Orders {

namespace QuickOrderDetail {

const QLocale &turkish()
{
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

// Prefix "p" and count 3 give ":p0,:p1,:p2"; a count of 0 gives an empty string.
QString placeholders(const QString &prefix, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << u":%1%2"_s.arg(prefix).arg(i);
    return names.join(u',');
}

// Clears the earlier result first, so it can be repeated; it ends with either a quantity or a note
// set.
void checkQuantity(QuickOrderLine &line)
{
    const QString text = line.entry.quantityText.trimmed();
    line.quantity.reset();
    line.quantityNote.clear();
    if (!line.entry.quantityProblem.isEmpty()) {
        line.quantityNote = line.entry.quantityProblem;
        return;
    }
    // A value that came as a number skips the text rules below, so 1.234 from a number cell is not
    // in doubt.
    std::optional<double> value = line.entry.quantityValue;
    if (!value) {
        if (text.isEmpty()) {
            line.quantity = 1;
            return;
        }
        // One separator and three digits after it: "1.000" is a thousand to one dealer and one
        // to another.
        static const QRegularExpression grouped(u"^(\\d{1,3})[.,](\\d{3})$"_s);
        // "1.500" could be 1500 or 1.5: the note names both readings and the quantity stays unset.
        if (const QRegularExpressionMatch match = grouped.match(text); match.hasMatch()) {
            const QString whole = match.captured(1) + match.captured(2);
            const double decimal = QString(match.captured(1) + u'.' + match.captured(2)).toDouble();
            line.quantityNote = QuantityThousandsNote.arg(text,
                                                          whole,
                                                          Common::quantityText(decimal, turkish()));
            return;
        }
        value = Common::quantityFromText(text, turkish());
    }
    if (!value)
        line.quantityNote = QuantityNotNumberNote.arg(text);
    else if (!Common::isOrderQuantity(*value))
        line.quantityNote = QuantityNotPositiveNote.arg(text);
    else if (*value > MaxQuickOrderQuantity)
        line.quantityNote = QuantityTooLargeNote.arg(text,
                                                     Common::quantityText(MaxQuickOrderQuantity,
                                                                          turkish()));
    else
        line.quantity = value;
}

} // namespace QuickOrderDetail

using QuickOrderDetail::turkish;

// The first test that applies wins, so a line lacking both a quantity and a price is BadQuantity,
// not NotFound.
QuickOrderLine::State QuickOrderLine::state() const
{
    if (!entry.problem.isEmpty())
        return State::Unreadable;
    if (candidates.isEmpty())
        return State::NotFound;
    if (chosen < 0)
        return State::Ambiguous;
    if (!quantity || fractionRefused())
        return State::BadQuantity;
    if (!price)
        return State::NotFound;
    return State::Found;
}

bool QuickOrderLine::fractionRefused() const
{
    // The unit comes with the price, so without a price no fraction is refused.
    return quantity && price && std::floor(*quantity) != *quantity
           && !Common::unitTakesFractions(price->unit);
}

QString QuickOrderLine::stateText() const
{
    switch (state()) {
    case State::Found:
        return LineFound;
    case State::NotFound:
        return LineNotFound;
    case State::Ambiguous:
        return LineAmbiguous;
    case State::BadQuantity:
        return LineBadQuantity;
    case State::Unreadable:
        return LineUnreadable;
    }
    return {};
}

QString QuickOrderLine::note() const
{
    switch (state()) {
    case State::Found:
        return {};
    case State::NotFound:
        // Candidates in this state mean that a product was chosen but has no price.
        if (!candidates.isEmpty())
            return NoPriceNote;
        return entry.codeNote.isEmpty() ? NotFoundNote : entry.codeNote;
    case State::Ambiguous:
        return readings.isEmpty() ? AmbiguousNote.arg(candidates.size()) : TwoReadingsNote;
    case State::BadQuantity:
        // A quantity without a note gets here only through fractionRefused(), which requires a
        // price, so price can be dereferenced.
        if (quantityNote.isEmpty() && quantity)
            return FractionForPieceNote.arg(price->unit, Common::quantityText(*quantity, turkish()));
        return quantityNote;
    case State::Unreadable:
        return entry.problem;
    }
    return {};
}

const QuickOrderProduct *QuickOrderLine::product() const
{
    // Points into candidates, so it must not be kept across a change to that list.
    return chosen >= 0 && chosen < candidates.size() ? &candidates.at(chosen) : nullptr;
}

double QuickOrderLine::amount() const
{
    // Does not consult state(): a refused fraction still has an amount.
    return price && quantity ? Common::basketAmount(price->price, *quantity) : 0.0;
}

} // namespace Orders
