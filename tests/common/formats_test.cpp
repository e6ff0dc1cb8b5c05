/*
 * Pins how numbers, amounts, dates and typed quantities are turned into text or values under a
 * given locale. The cases sit in small structs with a name, the input and the expected result, run
 * through parameterized tests; shared helpers take the test name and the failure text from the
 * name field. Two roundings are kept apart: RoundAmount() and the display patterns read the value
 * as a decimal number and send a half away from zero, while roundToEvenCent() judges the exact
 * product and sends a half to the even cent. basketAmount() multiplies after that second rounding.
 */
#include "common/formats.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Passed explicitly in the tests, so the results do not depend on the locale of the machine.
const QLocale Turkish(QLocale::Turkish, QLocale::Turkey);

// Turns the case name into what GoogleTest allows, letters, digits and underscores; two cases of a
// suite must not become equal by it.
std::string caseName(const char *name)
{
    std::string s;
    for (const char *p = name; *p; ++p)
        s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return s;
}

template<typename Case>
std::string nameOf(const ::testing::TestParamInfo<Case> &info)
{
    return caseName(info.param.name);
}

// Failures name the case instead of dumping its bytes.
template<typename Case>
requires requires(const Case &c)
{
    c.name;
}
// The constraint keeps the template off types without a name member, so GoogleTest's own printing
// still works for them. It is found by argument-dependent lookup because the case structs share
// this unnamed namespace.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// --- general number format ------------------------------------------------------------------

struct GeneralCase
{
    const char *name;
    double value;
    const char16_t *expected;
};

class GeneralFormat : public ::testing::TestWithParam<GeneralCase>
{};

TEST_P(GeneralFormat, TurkishLocale)
{
    EXPECT_EQ(Common::formatGeneral(GetParam().value, Turkish),
              QString::fromUtf16(GetParam().expected));
}

// Fifteen significant digits decide the text: 0.1 + 0.2 is 0.30000000000000004, which at fifteen
// digits is 0.3 once the trailing zeros go. The same limit separates fixed from exponential:
// 123456789012345 has fifteen digits and stays, 1e15 has sixteen and becomes 1E15.
INSTANTIATE_TEST_SUITE_P(
    Values,
    GeneralFormat,
    ::testing::Values(
        GeneralCase{"balance with half lira", 1234.5, u"1234,5"}, // no grouping, no zeros
        GeneralCase{"negative whole", -20, u"-20"},
        GeneralCase{"zero", 0, u"0"},
        GeneralCase{"negative zero", -0.0, u"0"},
        GeneralCase{"program version", 2.71, u"2,71"},
        GeneralCase{"binary noise dropped", 0.1 + 0.2, u"0,3"},
        GeneralCase{"fifteen digits kept", 1.0 / 3, u"0,333333333333333"},
        GeneralCase{"fifteen integer digits", 123456789012345.0, u"123456789012345"},
        GeneralCase{"sixteen digits go exponential", 1e15, u"1E15"},
        GeneralCase{"small stays fixed", 0.0001, u"0,0001"},
        GeneralCase{"smaller goes exponential", 0.00001, u"1E-5"},
        GeneralCase{"exponential with fraction", -1.5e-7, u"-1,5E-7"}),
    nameOf<GeneralCase>);

TEST(GeneralFormatLocale, UsesTheLocaleDecimalSeparator)
{
    EXPECT_EQ(Common::formatGeneral(1234.5, QLocale(QLocale::English, QLocale::UnitedStates)),
              u"1234.5"_s);
    EXPECT_EQ(Common::formatGeneral(std::numeric_limits<double>::quiet_NaN(), Turkish), u"NAN"_s);
}

// --- RoundAmount ----------------------------------------------------------------------------

struct RoundCase
{
    const char *name;
    double value;
    int digits;
    double expected;
};

class RoundAmountTest : public ::testing::TestWithParam<RoundCase>
{};

TEST_P(RoundAmountTest, RoundsOnDecimalDigits)
{
    // An exact comparison: the result must be the very double that the decimal literal gives. As
    // -0.0 equals 0.0, the sign of a zero does not show here; the money patterns check that no
    // minus is displayed.
    EXPECT_EQ(Common::RoundAmount(GetParam().value, GetParam().digits), GetParam().expected);
}

// Rounding works on the decimal reading, not on the stored binary value. 99.995 at two digits is a
// tie, goes up to 100.00 and carries into the integer part; 1.0049 is below the half and gives
// 1.00. A negative digit count acts as zero, so 2.5 gives 3.
INSTANTIATE_TEST_SUITE_P(
    Values,
    RoundAmountTest,
    ::testing::Values(RoundCase{"tie away from zero", 0.125, 2, 0.13},
                      RoundCase{"negative tie away from zero", -0.125, 2, -0.13},
                      // Stored as 1.00499999999999989..., but 15 digits read 1.005: the half goes up.
                      RoundCase{"noise below the half", 1.005, 2, 1.01},
                      RoundCase{"noise below the half again", 2.675, 2, 2.68},
                      RoundCase{"negative noise", -1.005, 2, -1.01},
                      RoundCase{"below the half stays", 1.0049, 2, 1.0},
                      RoundCase{"tiny positive to zero", 0.004, 2, 0.0},
                      RoundCase{"tiny negative to zero", -0.004, 2, 0.0},
                      RoundCase{"carry into the integer", 99.995, 2, 100.0},
                      RoundCase{"balance unchanged", 1234.5, 2, 1234.5},
                      RoundCase{"sum noise", 0.1 + 0.2, 2, 0.3},
                      RoundCase{"whole number", 1234.5, 0, 1235.0},
                      RoundCase{"half to one", 0.5, 0, 1.0},
                      RoundCase{"minus half to minus one", -0.5, 0, -1.0},
                      RoundCase{"one decimal", 1.45, 1, 1.5},
                      RoundCase{"large amount", 1234567.125, 2, 1234567.13},
                      RoundCase{"negative digits count as none", 2.5, -1, 3.0}),
    nameOf<RoundCase>);

TEST(RoundAmountSpecial, NonFiniteValuesPassThrough)
{
    EXPECT_TRUE(std::isnan(Common::RoundAmount(std::numeric_limits<double>::quiet_NaN(), 2)));
    EXPECT_EQ(Common::RoundAmount(std::numeric_limits<double>::infinity(), 2),
              std::numeric_limits<double>::infinity());
}

// The balance text shows RoundAmount's result in the general format.
struct BalanceCase
{
    const char *name;
    double total;
    const char16_t *expected;
};

class BalanceNumber : public ::testing::TestWithParam<BalanceCase>
{};

TEST_P(BalanceNumber, RoundedThenGeneral)
{
    // Rounding comes first because the general format alone would keep more decimals: 1234.567
    // would show as 1234,567 instead of 1234,57, and 0.004 as 0,004 instead of 0.
    EXPECT_EQ(Common::formatGeneral(Common::RoundAmount(GetParam().total, 2), Turkish),
              QString::fromUtf16(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Values,
                         BalanceNumber,
                         ::testing::Values(BalanceCase{"owes", 1234.5, u"1234,5"},
                                           BalanceCase{"credit", -20, u"-20"},
                                           BalanceCase{"zero", 0, u"0"},
                                           BalanceCase{"fraction of a cent", 0.004, u"0"},
                                           BalanceCase{"cents kept", 1234.567, u"1234,57"}),
                         nameOf<BalanceCase>);

// --- display patterns -----------------------------------------------------------------------

struct PatternCase
{
    const char *name;
    // Two notations share this field: pictures of # and 0 placeholders, and % forms with width and
    // precision. formatValue() has to tell them apart by the text itself.
    const char16_t *pattern;
    double value;
    const char16_t *expected;
};

class DisplayPattern : public ::testing::TestWithParam<PatternCase>
{};

TEST_P(DisplayPattern, TurkishLocale)
{
    EXPECT_EQ(Common::formatValue(QStringView(GetParam().pattern), GetParam().value, Turkish),
              QString::fromUtf16(GetParam().expected));
}

// The sign and the groups follow the rounded value: -0.004 becomes zero and loses its minus,
// 999.995 becomes 1000 and gains a separator. The short money pattern asks for no integer digit,
// so 0.5 shows as ,50. Literal text stays where it stands; of a quoted literal only the quotes
// disappear.
INSTANTIATE_TEST_SUITE_P(
    Money,
    DisplayPattern,
    ::testing::Values(
        PatternCase{"money grouped", Common::MoneyPattern, 1234.5, u"1.234,50 TL"},
        PatternCase{"money zero", Common::MoneyPattern, 0, u"0,00 TL"},
        PatternCase{"money millions negative",
                    Common::MoneyPattern,
                    -1234567.891,
                    u"-1.234.567,89 TL"},
        PatternCase{"money half cent up", Common::MoneyPattern, 0.005, u"0,01 TL"},
        PatternCase{"money negative half cent away", Common::MoneyPattern, -0.005, u"-0,01 TL"},
        PatternCase{"money rounds to zero without minus", Common::MoneyPattern, -0.004, u"0,00 TL"},
        PatternCase{"money noise", Common::MoneyPattern, 1.005, u"1,01 TL"},
        PatternCase{"amount carry into a new group", Common::AmountPattern, 999.995, u"1.000,00"},
        PatternCase{"amount small", Common::AmountPattern, 123, u"123,00"},
        PatternCase{"short money below one", Common::ShortMoneyPattern, 0.5, u",50 TL"},
        PatternCase{"short money zero", Common::ShortMoneyPattern, 0, u",00 TL"},
        PatternCase{"short money ungrouped", Common::ShortMoneyPattern, 1234.5, u"1234,50 TL"},
        PatternCase{"footer with a caption",
                    u"Toplam Tutar : #.00 TL",
                    30.36,
                    u"Toplam Tutar : 30,36 TL"},
        PatternCase{"quoted literal", u"'No: '0", 5, u"No: 5"},
        PatternCase{"empty pattern is general", u"", 1234.5, u"1234,5"}),
    nameOf<PatternCase>);

// The decimals are optional digits, so the separator vanishes when none is left: 5.5 shows 5,5 but
// 4 shows 4. Integer digits beyond the placeholders are not cut.
INSTANTIATE_TEST_SUITE_P(
    Quantities,
    DisplayPattern,
    ::testing::Values(
        PatternCase{"fraction", Common::QuantityPattern, 5.5, u"5,5 Adet"},
        PatternCase{"whole without separator", Common::QuantityPattern, 4, u"4 Adet"},
        PatternCase{"two decimals rounded", Common::QuantityPattern, 2.125, u"2,13 Adet"},
        PatternCase{"more digits than placeholders", Common::QuantityPattern, 1234, u"1234 Adet"},
        // Only '#' placeholders: zero shows no digit at all.
        PatternCase{"zero shows no digits", Common::QuantityPattern, 0, u" Adet"}),
    nameOf<PatternCase>);

// At least two integer digits are shown, padded with a zero, and the minus stands before the
// padding: -5.5 gives -05,50.
INSTANTIATE_TEST_SUITE_P(
    InvoiceTotal,
    DisplayPattern,
    ::testing::Values(PatternCase{"leading zero", Common::InvoiceTotalPattern, 5.5, u"05,50"},
                      PatternCase{"no grouping", Common::InvoiceTotalPattern, 1234.5, u"1234,50"},
                      PatternCase{"zero", Common::InvoiceTotalPattern, 0, u"00,00"},
                      PatternCase{"negative", Common::InvoiceTotalPattern, -5.5, u"-05,50"}),
    nameOf<PatternCase>);

// The width counts the finished text, separator included: 5,00 has four characters, so %10.2n puts
// six blanks before it and %-6.2n two after it. Without a precision two decimals are shown; with
// precision 0 the value 1234.5 is a tie and goes up to 1235, grouped as 1.235.
INSTANTIATE_TEST_SUITE_P(
    ReportNumbers,
    DisplayPattern,
    ::testing::Values(
        PatternCase{"grouped two decimals", Common::ReportAmountFormat, 1234.5, u"1.234,50"},
        PatternCase{"negative", Common::ReportAmountFormat, -1234.5, u"-1.234,50"},
        PatternCase{"tie away from zero", Common::ReportAmountFormat, 0.125, u"0,13"},
        PatternCase{"padded to width", u"%10.2n", 5, u"      5,00"},
        PatternCase{"left aligned", u"%-6.2n", 5, u"5,00  "},
        PatternCase{"no decimals", u"%.0n", 1234.5, u"1.235"},
        PatternCase{"default precision", u"%n", 7, u"7,00"}),
    nameOf<PatternCase>);

// The same constants give the other locale's signs, so a point in a pattern marks a position and
// is not the character to print; TL is literal text and stays.
TEST(DisplayPatternLocale, SeparatorsFollowTheLocale)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(Common::formatValue(Common::MoneyPattern, 1234.5, us), u"1,234.50 TL"_s);
    EXPECT_EQ(Common::formatValue(Common::ReportAmountFormat, 1234.5, us), u"1,234.50"_s);
    EXPECT_EQ(Common::formatValue(Common::InvoiceTotalPattern, 5.5, us), u"05.50"_s);
}

// --- dates ----------------------------------------------------------------------------------

struct DateCase
{
    const char *name;
    const char16_t *pattern;
    const char16_t *expected;
};

class DatePatternTest : public ::testing::TestWithParam<DateCase>
{};

TEST_P(DatePatternTest, TurkishLocale)
{
    const QDateTime moment(QDate(2024, 3, 5), QTime(14, 7, 9, 45)); // a Tuesday
    EXPECT_EQ(Common::formatDate(QStringView(GetParam().pattern), moment, Turkish),
              QString::fromUtf16(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Values,
    DatePatternTest,
    ::testing::Values(DateCase{"system date", Common::DatePattern, u"05.03.2024"},
                      DateCase{"five y are four digits", u"dd.mm.yyyyy", u"05.03.2024"},
                      DateCase{"short forms", u"d.m.yy", u"5.3.24"},
                      DateCase{"minutes after hours", u"hh:mm", u"14:07"},
                      DateCase{"date and time", u"dd.mm.yyyy hh:nn:ss", u"05.03.2024 14:07:09"},
                      DateCase{"milliseconds", u"ss.zzz", u"09.045"},
                      DateCase{"names", u"dddd, d mmmm yyyy", u"Salı, 5 Mart 2024"},
                      DateCase{"quoted text", u"'Tarih' dd.mm.yyyy", u"Tarih 05.03.2024"},
                      DateCase{"upper case letters", u"DD.MM.YYYY", u"05.03.2024"}),
    nameOf<DateCase>);

TEST(DatePatternEdges, DateOnlyAndInvalid)
{
    EXPECT_EQ(Common::formatDate(Common::DatePattern, QDate(2023, 12, 31), Turkish),
              u"31.12.2023"_s);
    EXPECT_EQ(Common::formatDate(Common::DatePattern, QDateTime(), Turkish), QString());
}

// --- basket amounts -------------------------------------------------------------------------

struct CentCase
{
    const char *name;
    double price;
    double expected;
};

class EvenCent : public ::testing::TestWithParam<CentCase>
{};

// The tie is judged on the value as stored. 10.125 is held exactly, so times 100 it is 1012.5, and
// the half goes to the even 1012, giving 10.12; 0.375 gives 37.5 and goes up to the even 38.
// RoundAmount() turns -0.125 into -0.13, this function into -0.12, so one cannot stand in for the
// other.
TEST_P(EvenCent, RoundsTheExactProduct)
{
    EXPECT_EQ(Common::roundToEvenCent(GetParam().price), GetParam().expected);
}

// The exact value of price x 100 decides; a plain double product rounds some of these to the
// half and then to the wrong cent.
INSTANTIATE_TEST_SUITE_P(
    Values,
    EvenCent,
    ::testing::Values(CentCase{"half cent to even below", 10.125, 10.12},
                      CentCase{"half cent to even above", 0.375, 0.38},
                      CentCase{"negative half to even", -0.125, -0.12},
                      CentCase{"just below a half", 10.135, 10.13}, // 1013.4999999...
                      CentCase{"just above a half", 0.025, 0.03},   // 2.5000000000000001...
                      CentCase{"just above a half again", 4.445, 4.45},
                      CentCase{"just below a half again", 1.115, 1.11},
                      CentCase{"whole cents unchanged", 19.99, 19.99},
                      CentCase{"rounds up", 19.996, 20.0}),
    nameOf<CentCase>);

// The price is rounded before it is multiplied, which changes the total: 10.125 x 3 is 30.375 and
// would come to 30.38 if rounded last. EXPECT_DOUBLE_EQ allows the last bits to differ, since such
// a product need not be the double nearest to the decimal.
TEST(BasketAmount, RoundedPriceTimesQuantity)
{
    // 10.12 x 3: the half cent went to the even cent before multiplying.
    EXPECT_DOUBLE_EQ(Common::basketAmount(10.125, 3), 30.36);
    EXPECT_DOUBLE_EQ(Common::basketAmount(10.125, 1), 10.12);
    EXPECT_DOUBLE_EQ(Common::basketAmount(0.025, 7), 0.21);
    EXPECT_DOUBLE_EQ(Common::basketAmount(12.5, 0), 0.0);
    EXPECT_DOUBLE_EQ(Common::basketAmount(12.5, -2), -25.0);
}

// --- quantity texts -------------------------------------------------------------------------

struct QuantityCase
{
    const char *name;
    const char16_t *text;
    // Neither result follows from the other, so a case states both: 1,5 fails the check yet
    // converts to 1.5, and 1e999 passes the check yet has no value because it overflows a double.
    bool isNumber;
    std::optional<double> turkishValue;
};

class QuantityText : public ::testing::TestWithParam<QuantityCase>
{};

TEST_P(QuantityText, CheckThenLocaleConversion)
{
    const QString text = QString::fromUtf16(GetParam().text);
    EXPECT_EQ(Common::isQuantityText(text), GetParam().isNumber);
    EXPECT_EQ(Common::quantityFromText(text, Turkish), GetParam().turkishValue);
}

// The check wants an optional sign and digits, with digits on both sides of a point and after an
// E. Blanks may lead but not follow. The conversion takes a point as the decimal separator, so
// 1.000 is one and not a thousand, and refuses a text with two separators.
INSTANTIATE_TEST_SUITE_P(
    Values,
    QuantityText,
    ::testing::Values(QuantityCase{"whole", u"5", true, 5.0},
                      QuantityCase{"leading blanks", u"   12", true, 12.0},
                      QuantityCase{"zero", u"0", true, 0.0},
                      QuantityCase{"negative", u"-3", true, -3.0},
                      QuantityCase{"plus sign", u"+2", true, 2.0},
                      QuantityCase{"exponent", u"1E3", true, 1000.0},
                      QuantityCase{"signed exponent", u"25E-1", true, 2.5},
                      // The user's decimal separator and the point both read as the decimal separator.
                      QuantityCase{"point fraction", u"1.5", true, 1.5},
                      QuantityCase{"point is not grouping", u"1.000", true, 1.0},
                      QuantityCase{"comma fraction", u"1,5", false, 1.5},
                      QuantityCase{"comma and point", u"1,5.0", false, std::nullopt},
                      QuantityCase{"two commas", u"1,5,0", false, std::nullopt},
                      QuantityCase{"infinite", u"1e999", true, std::nullopt},
                      QuantityCase{"a word", u"abc", false, std::nullopt},
                      QuantityCase{"empty", u"", false, std::nullopt},
                      QuantityCase{"blanks only", u"   ", false, std::nullopt},
                      QuantityCase{"trailing blank", u"5 ", false, std::nullopt},
                      QuantityCase{"inner blank", u"1 000", false, std::nullopt},
                      QuantityCase{"no integer digits", u".5", false, std::nullopt},
                      QuantityCase{"no fraction digits", u"5.", false, std::nullopt},
                      QuantityCase{"exponent without digits", u"1E", false, std::nullopt},
                      QuantityCase{"exponent alone", u"E3", false, std::nullopt},
                      QuantityCase{"two signs", u"--1", false, std::nullopt},
                      QuantityCase{"letters", u"12abc", false, std::nullopt},
                      QuantityCase{"tab is not a blank", u"\t5", false, std::nullopt},
                      QuantityCase{"other digits", u"\u0665", false, std::nullopt}),
    nameOf<QuantityCase>);

TEST(QuantityTextLocale, PointLocaleReadsFractions)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(Common::quantityFromText(u"  1.5"_s, us), 1.5);
    // Here the comma is the grouping sign; it is refused, not dropped, so 1,5 does not turn into
    // 15.
    EXPECT_EQ(Common::quantityFromText(u"1,5"_s, us), std::nullopt);
}

} // namespace
