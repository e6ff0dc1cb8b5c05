#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

class QDate;
class QDateTime;

namespace Common {

// Display patterns the windows and reports use; grid columns pass them as text.
inline constexpr char16_t MoneyPattern[] = u"#,##0.00 TL";   // prices and totals
inline constexpr char16_t AmountPattern[] = u"#,##0.00";     // list prices, invoice lines
inline constexpr char16_t ShortMoneyPattern[] = u"#.00 TL";  // basket footers, ledger amounts
inline constexpr char16_t QuantityPattern[] = u"##.## Adet"; // quantities of the product history
inline constexpr char16_t InvoiceTotalPattern[] = u"0#.00";  // the year's invoice total
inline constexpr char16_t ReportAmountFormat[] = u"%2.2n";   // amounts in printed statements
inline constexpr char16_t DatePattern[] = u"dd.mm.yyyy";

// Significant digits of the general number format and of RoundAmount's first step.
constexpr int GeneralPrecision = 15;

// The general number format: shortest form with at most 15 significant digits, no grouping,
// no trailing zeros, the locale's decimal separator, a leading minus sign; very large and
// very small magnitudes switch to the exponent form ("1E20", "1,5E-7").
QString formatGeneral(double value, const QLocale &locale = QLocale());

// Rounds to `digits` decimals the way the amounts are shown: first to 15 significant digits
// (dropping binary noise, so 1.005 is 1.005), then on the decimal digits with ties away from
// zero (0.125 -> 0.13, -0.125 -> -0.13). NaN and infinities come back unchanged.
double RoundAmount(double value, int digits);

// Picture patterns: '0' a digit always shown, '#' a digit shown when significant, the first
// '.' the decimal separator, a ',' anywhere groups the integer part by thousands. Everything
// else, and text in single or double quotes, is literal and stays before or after the number.
// The integer part shows at least as many digits as there are placeholders from the first '0'
// to the decimal point ("0#.00" of 5.5 is "05,50"; "#.00" of 0.5 is ",50"); decimals ending in
// '#' lose their trailing zeros and a bare decimal separator ("##.##" of 4 is "4"). Rounding is
// RoundAmount's; a value that rounds to zero shows no minus sign. An empty pattern gives the
// general format.
QString formatFloat(QStringView pattern, double value, const QLocale &locale = QLocale());

// Number formats "%[-][width][.precision]n": grouped thousands and exactly `precision`
// decimals (2 when omitted), padded with blanks to `width` ('-' pads on the right).
// "%2.2n" of 1234.5 is "1.234,50" in Turkish.
QString formatNumber(QStringView format, double value, const QLocale &locale = QLocale());

// Either of the two above, chosen by the pattern's form (a "%" format or a picture).
QString formatValue(QStringView pattern, double value, const QLocale &locale = QLocale());

// Date and time patterns: d dd (day), ddd dddd (day names), m mm (month), mmm mmmm (month
// names), yy, yyyy (three or more 'y' give four digits), h hh, n nn (minutes), s ss, zzz;
// an 'm' right after an hour means minutes. Letters are case-insensitive; quoted text and
// other characters are literal. An invalid date gives the empty text.
QString formatDate(QStringView pattern, const QDateTime &value, const QLocale &locale = QLocale());
QString formatDate(QStringView pattern, const QDate &value, const QLocale &locale = QLocale());

// Basket amounts: the price rounded to the even cent (price x 100 rounded to the nearest
// integer, ties to even, computed in extended precision), times the quantity.
// 10.125 gives 10.12, so 10.125 x 3 is 30.36.
double roundToEvenCent(double price);
double basketAmount(double price, double quantity);

// Quantity texts: after optional leading blanks an optional sign, digits, optionally a point
// with fraction digits, optionally an exponent (E, an optional sign, digits), and nothing
// else. Empty texts, blanks only and trailing blanks are not numbers.
bool isQuantityText(QStringView text);
// The number of a quantity text whose decimal separator is the locale's or the point ("1,5" and
// "1.5" are one and a half under Turkish); nullopt when it is not a quantity text or its value
// is not finite ("1e999").
std::optional<double> quantityFromText(const QString &text, const QLocale &locale = QLocale());
// What may be ordered or kept in the basket: a finite quantity above zero.
bool isOrderQuantity(double quantity);
// The quantity of an order or basket row: a quantity text whose value may be ordered.
std::optional<double> orderQuantityFromText(const QString &text, const QLocale &locale = QLocale());
// A quantity as a message names it: the locale's decimal separator, no needless zeros.
QString quantityText(double quantity, const QLocale &locale = QLocale());
// Whether a product sold in this unit (its BIRIM) may be ordered in fractions: measured units
// (litre, metre, kilogram) may; pieces, sets, boxes and a unit not known are whole numbers.
bool unitTakesFractions(const QString &unit);
// The quantity of a product of that unit: an order quantity, whole unless the unit takes
// fractions.
bool quantityFitsUnit(double quantity, const QString &unit);

} // namespace Common
