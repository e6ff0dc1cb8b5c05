/*
 * Turns numbers and dates into text by pattern and locale, and turns typed quantities back into
 * checked numbers. Shown amounts pass through Decimal: toDecimal reduces the double to 15
 * significant digits, roundDecimals rounds those digits, and layoutNumber or formatGeneral builds
 * the text with the locale's sign and separators. Values that are not finite and number formats
 * that cannot be parsed end in formatGeneral. Basket prices take a separate path through
 * roundToEvenCent, so the two roundings can differ: 2.675 is shown as 2.68 under two decimals but
 * counts as 2.67 in a basket.
 */
#include "formats.h"
#include "turkishcase.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace Common {

namespace {

// A finite double as decimal digits: value = 0.digits x 10^exponent.
// Working on the digits keeps rounding exact once the binary noise is gone.
struct Decimal
{
    bool negative = false;
    QByteArray digits; // no leading or trailing zeros; empty for zero
    // Counts the digits before the decimal point and may be negative: 1200 is "12" with exponent
    // 4, 0.05 is "5" with exponent -1.
    int exponent = 0;

    bool isZero() const { return digits.isEmpty(); }
};

// Restores the rule that digits carry no trailing zeros. When nothing is left, the sign and
// exponent are reset too, which is why a value rounded to zero loses its minus.
void normalise(Decimal &d)
{
    while (!d.digits.isEmpty() && d.digits.endsWith('0'))
        d.digits.chop(1);
    if (d.digits.isEmpty())
        d = Decimal{};
}

// Callers must filter out NaN and infinities first, because their text has no exponent part to
// split at.
Decimal toDecimal(double value, int precision = GeneralPrecision)
{
    Decimal d;
    if (value == 0.0)
        return d;
    // to_chars ignores the C locale, unlike printf (Qt sets it from the environment).
    char buf[64];
    // Scientific form writes one digit before the point, so precision - 1 decimals give precision
    // digits in all. 1.005 comes out as 1.00500000000000e+00, without the tail of its binary
    // value.
    const auto res = std::to_chars(buf,
                                   buf + sizeof buf,
                                   std::fabs(value),
                                   std::chars_format::scientific,
                                   precision - 1);
    const std::string_view text(buf, res.ptr - buf); // "d.ddde+XX"
    const auto e = text.find('e');
    d.negative = value < 0;
    for (char c : text.substr(0, e))
        if (c != '.')
            d.digits.append(c);
    int exp10 = 0;
    const auto expText = text.substr(e + 1);
    // from_chars accepts a minus but not a plus, so the plus is skipped by hand.
    std::from_chars(expText.data() + (expText.front() == '+' ? 1 : 0),
                    expText.data() + expText.size(),
                    exp10);
    // The text has one digit before the point while Decimal has none, hence the extra one: 1.005
    // becomes "1005" with exponent 1.
    d.exponent = exp10 + 1;
    normalise(d);
    return d;
}

// Keeps `decimals` digits after the decimal point, ties away from zero.
Decimal roundDecimals(Decimal d, int decimals)
{
    if (d.isZero())
        return d;
    // Number of leading digits that survive. 0.125 at two decimals keeps 0 + 2 = 2 of "125"; the
    // next digit, 5, then rounds "12" up to "13".
    const qsizetype keep = qsizetype(d.exponent) + decimals;
    if (keep >= d.digits.size())
        return d;
    // The first digit lies more than one place beyond the last kept decimal, so it cannot round
    // up: 0.001 at one decimal gives -2 + 1 = -1. A keep of exactly 0 must go on, since 0.006 at
    // two decimals still becomes 0.01.
    if (keep < 0)
        return {};
    const bool up = d.digits.at(keep) >= '5';
    d.digits.truncate(keep);
    if (up) {
        qsizetype i = keep - 1;
        while (i >= 0 && d.digits.at(i) == '9')
            d.digits[i--] = '0';
        // Every kept digit was a 9, or none was kept, so the carry adds a new leading digit. 9.996
        // at two decimals goes from "999" to "1000" with exponent 2, which is 10.
        if (i < 0) {
            d.digits.prepend('1');
            ++d.exponent;
        } else {
            ++d.digits[i];
        }
    }
    normalise(d);
    return d;
}

double toDouble(const Decimal &d)
{
    if (d.isZero())
        return 0.0;
    // Built with a point and read by from_chars, so the result does not depend on any locale.
    const QByteArray text = "0." + d.digits + 'e' + QByteArray::number(d.exponent);
    double value = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), value);
    return d.negative ? -value : value;
}

QString integerDigits(const Decimal &d)
{
    // Empty for magnitudes below 1; the caller decides whether a zero is shown there.
    if (d.exponent <= 0)
        return {};
    QString s = QString::fromLatin1(d.digits.left(d.exponent));
    return s.leftJustified(d.exponent, u'0');
}

QString fractionDigits(const Decimal &d, int count)
{
    QString s;
    // Zeros between the decimal point and the first stored digit: 0.05 has exponent -1 and gives
    // "0" followed by "5".
    if (d.exponent < 0)
        s.fill(u'0', -d.exponent);
    s += QString::fromLatin1(d.digits.mid(std::max(d.exponent, 0)));
    return s.leftJustified(count, u'0', true);
}

QString nonFinite(double value)
{
    // NaN has to be tested first, because it compares false with 0 and would come out as INF.
    if (std::isnan(value))
        return u"NAN"_s;
    return value < 0 ? u"-INF"_s : u"INF"_s;
}

struct NumberLayout
{
    int minIntegerDigits = 1;
    int decimals = 0;
    // Trailing zeros are removed only down to this many decimals, while decimals sets where the
    // value is rounded.
    int minDecimals = 0;
    bool grouping = false;
};

// Sign and digits of a value laid out in fixed notation.
QString layoutNumber(double value, const NumberLayout &layout, const QLocale &locale)
{
    // Rounding comes before the sign is read, so -0.001 at two decimals is already an unsigned
    // zero when the text is built.
    const Decimal d = roundDecimals(toDecimal(value), layout.decimals);
    QString integer = integerDigits(d);
    if (integer.size() < layout.minIntegerDigits)
        integer = integer.rightJustified(layout.minIntegerDigits, u'0');
    if (layout.grouping) {
        const QString separator = locale.groupSeparator();
        // Works from the right so that an insertion does not shift the positions still to come:
        // 1234567 gets separators at 4 and then at 1. Zeros added as padding are grouped as well.
        for (qsizetype pos = integer.size() - 3; pos > 0; pos -= 3)
            integer.insert(pos, separator);
    }
    QString fraction = fractionDigits(d, layout.decimals);
    while (fraction.size() > layout.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    QString text = d.negative ? locale.negativeSign() : QString();
    text += integer;
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    return text;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString formatGeneral(double value, const QLocale &locale)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    const Decimal d = toDecimal(value);
    if (d.isZero())
        return u"0"_s;
    QString text = d.negative ? locale.negativeSign() : QString();
    const auto size = int(d.digits.size());
    // With 15 digits, 1E14 (exponent 15) is still written out and 1E15 is not; at the small end
    // 0.0001 (exponent -3) is written out and 0.00001 becomes 1E-5.
    if (d.exponent > GeneralPrecision || d.exponent < -3) {
        text += QChar::fromLatin1(d.digits.at(0));
        if (size > 1)
            text += locale.decimalPoint() + QString::fromLatin1(d.digits.mid(1));
        return text + u'E' + QString::number(d.exponent - 1);
    }
    const QString integer = integerDigits(d);
    text += integer.isEmpty() ? u"0"_s : integer;
    // Digits beyond the integer part form the fraction. For 0.05 the count is 1 - (-1) = 2, which
    // gives "05".
    if (size > d.exponent)
        text += locale.decimalPoint() + fractionDigits(d, size - d.exponent);
    return text;
}

double RoundAmount(double value, int digits)
{
    if (!std::isfinite(value))
        return value;
    // A negative digits counts as 0, so this never rounds to tens or hundreds.
    return toDouble(roundDecimals(toDecimal(value), std::clamp(digits, 0, 18)));
}

QString formatFloat(QStringView pattern, double value, const QLocale &locale)
{
    if (pattern.isEmpty() || !std::isfinite(value))
        return formatGeneral(value, locale);

    // One pass over the pattern collects the literals and the layout. Literals go to the prefix
    // until the first placeholder or point and to the suffix after it; the minus sign belongs to
    // the number and so follows the prefix.
    QString prefix;
    QString suffix;
    NumberLayout layout;
    int integerPlaceholders = 0;
    int firstZero = -1; // index of the first '0' among the integer placeholders
    bool started = false;
    bool afterPoint = false;
    QChar quote;
    for (const QChar c : pattern) {
        // Inside quotes only the same quote character ends the literal, so the other kind can
        // appear in it. An unclosed quote runs to the end of the pattern.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (started ? suffix : prefix) += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'#' || c == u'0') {
            started = true;
            if (afterPoint) {
                ++layout.decimals;
                // Moves to the latest '0', so "0.0#" rounds to two decimals but keeps at least
                // one.
                if (c == u'0')
                    layout.minDecimals = layout.decimals;
            } else {
                if (c == u'0' && firstZero < 0)
                    firstZero = integerPlaceholders;
                ++integerPlaceholders;
            }
        } else if (c == u'.') {
            // A point or comma never adds literal text, even after the number; one meant as text
            // has to be quoted.
            started = true;
            afterPoint = true;
        } else if (c == u',') {
            layout.grouping = true;
        } else {
            (started ? suffix : prefix) += c;
        }
    }
    // A pattern of literals alone returns its text without the value.
    if (!started)
        return prefix;
    // "#,##0.00" has four integer placeholders with the first zero at index 3, so at least 4 - 3 =
    // 1 digit is shown. With no zero the minimum is 0 and 0.5 starts with the separator.
    layout.minIntegerDigits = firstZero < 0 ? 0 : integerPlaceholders - firstZero;
    return prefix + layoutNumber(value, layout, locale) + suffix;
}

QString formatNumber(QStringView format, double value, const QLocale &locale)
{
    qsizetype i = 0;
    // Leaves out untouched when there are no digits, which is how the defaults for width and
    // precision survive.
    const auto readInt = [&](int &out) {
        const qsizetype start = i;
        while (i < format.size() && isAsciiDigit(format[i]))
            ++i;
        if (i > start)
            out = format.mid(start, i - start).toInt();
        return i > start;
    };
    if (format.isEmpty() || format[i++] != u'%')
        return formatGeneral(value, locale);
    const bool leftAlign = i < format.size() && format[i] == u'-';
    if (leftAlign)
        ++i;
    int width = 0;
    int precision = 2;
    readInt(width);
    if (i < format.size() && format[i] == u'.') {
        ++i;
        if (!readInt(precision))
            return formatGeneral(value, locale);
    }
    // The 'n' must be the last character. The length test comes first because it also guarantees
    // that format[i] exists.
    if (i + 1 != format.size() || format[i].toLower() != u'n' || !std::isfinite(value))
        return formatGeneral(value, locale);

    precision = std::min(precision, 18);
    const QString text = layoutNumber(value, {1, precision, precision, true}, locale);
    // The width only pads and never cuts: "1.234,50" stays whole under a width of 2.
    return leftAlign ? text.leftJustified(width) : text.rightJustified(width);
}

QString formatValue(QStringView pattern, double value, const QLocale &locale)
{
    // Only a leading '%' selects the number format, so a picture that begins with a literal
    // percent sign must quote it.
    return pattern.startsWith(u'%') ? formatNumber(pattern, value, locale)
                                    : formatFloat(pattern, value, locale);
}

QString formatDate(QStringView pattern, const QDateTime &value, const QLocale &locale)
{
    if (!value.isValid())
        return {};
    const QDate date = value.date();
    const QTime time = value.time();
    const auto number = [](int n, int width) {
        return QString::number(n).rightJustified(width, u'0');
    };

    QString out;
    // Set by an hour token and cleared by any other token. In "dd.mm.yyyy hh:mm" the first mm is
    // therefore the month and the second the minutes.
    bool afterHour = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = pattern.indexOf(c, i + 1);
            // Without a closing quote the rest of the pattern is literal.
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const QChar letter = c.toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == letter)
            ++run;
        // Runs longer than four act like four, but the whole run is still consumed below.
        const int n = int(std::min<qsizetype>(run, 4));
        bool token = true;
        if (letter == u'd') {
            if (n <= 2)
                out += number(date.day(), n);
            else
                out += locale.dayName(date.dayOfWeek(),
                                      n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        } else if (letter == u'm' && afterHour && n <= 2) {
            out += number(time.minute(), n);
        } else if (letter == u'm') {
            if (n <= 2)
                out += number(date.month(), n);
            else
                out += locale.monthName(date.month(),
                                        n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        } else if (letter == u'y') {
            out += n <= 2 ? number(date.year() % 100, 2) : number(date.year(), 4);
        } else if (letter == u'h') {
            out += number(time.hour(), std::min(n, 2));
        } else if (letter == u'n') {
            out += number(time.minute(), std::min(n, 2));
        } else if (letter == u's') {
            out += number(time.second(), std::min(n, 2));
        } else if (letter == u'z') {
            // One or two letters give the milliseconds without padding; three or more pad to three
            // digits.
            out += number(time.msec(), n >= 3 ? 3 : 1);
        } else {
            token = false;
            out += pattern.mid(i, run);
        }
        // Literals between an hour and an 'm' keep it a minute ("hh:mm").
        if (token)
            afterHour = letter == u'h';
        i += run;
    }
    return out;
}

QString formatDate(QStringView pattern, const QDate &value, const QLocale &locale)
{
    // Time tokens in the pattern show midnight. An invalid date makes an invalid QDateTime, which
    // the other overload turns into empty text.
    return formatDate(pattern, QDateTime(value, QTime(0, 0)), locale);
}

double roundToEvenCent(double price)
{
    // hi + lo is the exact product price x 100, as extended precision holds it, so a
    // price that is a hair below a half cent is not rounded as if it were the half.
    const double hi = price * 100.0;
    // fma rounds only once, so this is exactly what the multiplication lost. For 2.675, stored
    // slightly below that value, hi is 267.5 and lo is negative.
    const double lo = std::fma(price, 100.0, -hi);
    double cents = std::nearbyint(hi); // ties to even in the default rounding mode
    // hi looks like a tie but the exact product is not one, so lo picks the side: 2.675 gives 267
    // cents, where ties to even alone would give 268. A true tie such as 10.125 has lo equal to 0
    // and keeps the even result.
    if (std::fabs(hi - cents) == 0.5 && lo != 0.0)
        cents = lo > 0 ? std::ceil(hi) : std::floor(hi);
    return cents / 100.0;
}

double basketAmount(double price, double quantity)
{
    // Only the price is rounded; the product is not, so 1.25 x 0.5 stays 0.625.
    return roundToEvenCent(price) * quantity;
}

bool isQuantityText(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto sign = [&] {
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
    };
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < n && isAsciiDigit(text[i]))
            ++i;
        return i > start;
    };
    while (i < n && text[i] == u' ')
        ++i;
    sign();
    // Digits are required on both sides of the point, so ".5" and "1." are refused.
    if (!digits())
        return false;
    if (i < n && text[i] == u'.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        sign();
        if (!digits())
            return false;
    }
    return i == n;
}

std::optional<double> quantityFromText(const QString &text, const QLocale &locale)
{
    // One rule wherever a quantity is typed: the user's decimal separator or the point.
    QString normalised = text;
    const QString separator = locale.decimalPoint();
    // Replaces only a lone separator in a text without a point. Under Turkish "1.234,5" keeps its
    // comma and is refused, while "1.234" is read as a little over one, not as a thousand.
    if (separator != u"."_s && normalised.count(separator) == 1 && !normalised.contains(u'.'))
        normalised.replace(separator, u"."_s);
    if (!isQuantityText(normalised))
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(QStringView(normalised).trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isOrderQuantity(double quantity)
{
    // The finite test is needed for infinity, which is above zero; NaN already fails the
    // comparison.
    return std::isfinite(quantity) && quantity > 0;
}

std::optional<double> orderQuantityFromText(const QString &text, const QLocale &locale)
{
    const std::optional<double> quantity = quantityFromText(text, locale);
    if (!quantity || !isOrderQuantity(*quantity))
        return std::nullopt;
    return quantity;
}

QString quantityText(double quantity, const QLocale &locale)
{
    // The shortest form prints the fewest digits that still identify the double, so 0.1 shows no
    // binary tail.
    return locale.toString(quantity, 'g', QLocale::FloatingPointShortest);
}

bool unitTakesFractions(const QString &unit)
{
    // Entries must be written as the folding below leaves a unit: upper case, with no İ, Ü,
    // superscripts or points. Otherwise they can never match.
    static const QStringList measured{u"LITRE"_s,      u"LT"_s,    u"L"_s,         u"MILILITRE"_s,
                                      u"ML"_s,         u"METRE"_s, u"MT"_s,        u"M"_s,
                                      u"SANTIMETRE"_s, u"CM"_s,    u"MILIMETRE"_s, u"MM"_s,
                                      u"METREKARE"_s,  u"M2"_s,    u"METREKUP"_s,  u"M3"_s,
                                      u"KILOGRAM"_s,   u"KILO"_s,  u"KG"_s,        u"GRAM"_s,
                                      u"GR"_s,         u"TON"_s};
    QString folded = turkishUpper(unit.trimmed());
    // Brings spelling variants onto the list: "LİTRE" becomes LITRE, "M²" becomes M2 and, with
    // points removed, "KG." becomes KG. An empty unit matches nothing and so takes whole numbers
    // only.
    folded.replace(u'İ', u'I').replace(u'Ü', u'U').replace(u'²', u'2').replace(u'³', u'3');
    folded.remove(u'.');
    return measured.contains(folded);
}

bool quantityFitsUnit(double quantity, const QString &unit)
{
    return isOrderQuantity(quantity)
           && (std::floor(quantity) == quantity || unitTakesFractions(unit));
}

} // namespace Common
