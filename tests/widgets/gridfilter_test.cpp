// The matcher behind the grid's header filters and its custom filter: each case is one filter on
// one kind of column, tried on values just inside and just outside what it should let through.

#include <widgets/grid/gridcolumn.h>
#include <widgets/grid/gridfilter.h>
#include <widgets/grid/gridformat.h>

#include <QDateTime>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

using namespace Qt::StringLiterals;
using namespace Widgets;

namespace {

using Kind = GridColumn::Kind;
using Op = FilterOperator;

// A Wednesday in the middle of a month; weeks start on Monday 10 June.
const QDate Wednesday(2024, 6, 12);

// One value as the data would deliver it, and whether the filter should let it through. An empty
// QVariant stands for NULL.
struct Probe
{
    QVariant raw;
    bool passes;
};

// One filter with the values tried on it. As an aggregate it is filled by position, so the order
// of the fields matters to the tables below, and a case that leaves out the last one gets
// Wednesday as its day.
struct MatchCase
{
    const char *name;
    Kind kind;
    GridFilter filter;
    QList<Probe> probes;
    // The day the relative periods are counted from. Passing it in keeps the results the same
    // whatever day the tests are run.
    QDate today = Wednesday;
};

// GoogleTest looks for this function by the type of the parameter, so it has to stay in the same
// namespace as MatchCase.
void PrintTo(const MatchCase &c, std::ostream *os)
{
    *os << c.name;
}

// Operators such as Yesterday or Blank need no operand, so the list may be left out; Between and
// NotBetween are given two values, NotIn as many as it names.
GridFilter one(Op op, const QVariantList &values = {})
{
    return GridFilter::condition(op, values);
}

GridFilter joined(GridFilter::Join join, const FilterCondition &first, const FilterCondition &second)
{
    // The fields are set directly: the filter holds the two conditions in the order given, and
    // join says whether both or either must hold.
    GridFilter filter;
    filter.conditions = {first, second};
    filter.join = join;
    return filter;
}

QVariant day(int year, int month, int dayOfMonth)
{
    // The variant holds a QDate without a time. Probes that need a time of day build a QDateTime
    // themselves.
    return QDate(year, month, dayOfMonth);
}

QVariant june(int dayOfMonth)
{
    return day(2024, 6, dayOfMonth);
}

// The column serves only to format a probe as display text; the matcher is told the kind
// separately. Kinds other than Number and Date are formatted as text.
GridColumn columnOf(Kind kind)
{
    switch (kind) {
    case Kind::Number:
        return GridColumn::number(u"Tutar"_s, u"TUTAR"_s);
    case Kind::Date:
        return GridColumn::date(u"Tarih"_s, u"TARIH"_s);
    default:
        return GridColumn::text(u"Ürün Adı"_s, u"ADI"_s);
    }
}

// Holds no state, so the three tables below can share the one test body.
class GridFilterMatch : public ::testing::TestWithParam<MatchCase>
{};

// The grid hands the matcher the raw value and, only when the matcher asks for it, the text the
// cell shows; the probe does the same.
TEST_P(GridFilterMatch, LetsThroughExactlyTheValuesItNames)
{
    const MatchCase &c = GetParam();
    const GridColumn column = columnOf(c.kind);
    // One matcher serves all the probes of a case, so an answer must not depend on the values
    // tried before it.
    const GridFilterMatcher matcher(c.filter, c.kind, c.today);
    // The matcher has to count as active exactly when the filter has something to say. The empty
    // filter in the Joins table covers the other side.
    EXPECT_EQ(matcher.isActive(), !c.filter.isEmpty());
    for (const Probe &probe : c.probes) {
        // When the matcher does not ask for text it is given a null string, so a matcher that used
        // the text without saying so in needsText() would fail its cases here.
        const QString text = matcher.needsText() ? GridFormat::display(column, probe.raw)
                                                 : QString();
        // EXPECT lets the loop go on, so one run reports every wrong probe of the case. The
        // message gives type, value and day, as in "QDate 2024-06-11 on 2024-06-12".
        EXPECT_EQ(matcher.matches(probe.raw, text), probe.passes)
            << (probe.raw.isNull() ? "NULL" : probe.raw.metaType().name()) << " "
            << qPrintable(probe.raw.toString()) << " on "
            << qPrintable(c.today.toString(Qt::ISODate));
    }
}

// Each period is tried on its first and last day and on the days next to them. Counted from
// Wednesday 12 June 2024, last week is 3 to 9 June, this week 10 to 16 and next week 17 to 23.
// Values come as a QDate, a QDateTime or ISO text, and only the day may count: 11 June 23:59 is
// still yesterday. Between 1 and 30 June likewise takes 30 June 23:00 but not 1 July. NULL lies in
// no period. The cases ending in a QDate of their own move today to a place where the arithmetic
// crosses a month, a year or a week's end.
INSTANTIATE_TEST_SUITE_P(
    DatePeriods,
    GridFilterMatch,
    ::testing::Values(
        MatchCase{"yesterday",
                  Kind::Date,
                  one(Op::Yesterday),
                  {{june(11), true},
                   {QDateTime(QDate(2024, 6, 11), QTime(23, 59)), true},
                   {june(12), false},
                   {june(10), false},
                   {QVariant(), false}}},
        MatchCase{"today",
                  Kind::Date,
                  one(Op::Today),
                  {{june(12), true},
                   {u"2024-06-12T08:30:00"_s, true},
                   {june(11), false},
                   {june(13), false}}},
        MatchCase{"tomorrow",
                  Kind::Date,
                  one(Op::Tomorrow),
                  {{june(13), true}, {june(12), false}, {june(14), false}}},
        MatchCase{"last_week_runs_Monday_to_Sunday",
                  Kind::Date,
                  one(Op::LastWeek),
                  {{june(3), true}, {june(9), true}, {june(2), false}, {june(10), false}}},
        MatchCase{"this_week",
                  Kind::Date,
                  one(Op::ThisWeek),
                  {{june(10), true}, {june(16), true}, {june(9), false}, {june(17), false}}},
        MatchCase{"next_week",
                  Kind::Date,
                  one(Op::NextWeek),
                  {{june(17), true}, {june(23), true}, {june(16), false}, {june(24), false}}},
        MatchCase{"last_month",
                  Kind::Date,
                  one(Op::LastMonth),
                  {{day(2024, 5, 1), true},
                   {day(2024, 5, 31), true},
                   {day(2024, 4, 30), false},
                   {june(1), false}}},
        MatchCase{"this_month",
                  Kind::Date,
                  one(Op::ThisMonth),
                  {{june(1), true},
                   {june(30), true},
                   {day(2024, 5, 31), false},
                   {day(2024, 7, 1), false}}},
        MatchCase{"next_month",
                  Kind::Date,
                  one(Op::NextMonth),
                  {{day(2024, 7, 1), true},
                   {day(2024, 7, 31), true},
                   {june(30), false},
                   {day(2024, 8, 1), false}}},
        MatchCase{"last_year",
                  Kind::Date,
                  one(Op::LastYear),
                  {{day(2023, 1, 1), true},
                   {day(2023, 12, 31), true},
                   {day(2022, 12, 31), false},
                   {day(2024, 1, 1), false}}},
        MatchCase{"this_year",
                  Kind::Date,
                  one(Op::ThisYear),
                  {{day(2024, 1, 1), true},
                   {day(2024, 12, 31), true},
                   {day(2023, 12, 31), false},
                   {day(2025, 1, 1), false}}},
        MatchCase{"next_year",
                  Kind::Date,
                  one(Op::NextYear),
                  {{day(2025, 1, 1), true},
                   {day(2025, 12, 31), true},
                   {day(2024, 12, 31), false},
                   {day(2026, 1, 1), false}}},
        // 1 January 2024 is a Monday: last week is the last week of 2023.
        MatchCase{"last_week_across_the_new_year",
                  Kind::Date,
                  one(Op::LastWeek),
                  {{day(2023, 12, 25), true},
                   {day(2023, 12, 31), true},
                   {day(2023, 12, 24), false},
                   {day(2024, 1, 1), false}},
                  QDate(2024, 1, 3)},
        MatchCase{"last_month_in_January_is_December",
                  Kind::Date,
                  one(Op::LastMonth),
                  {{day(2023, 12, 1), true},
                   {day(2023, 12, 31), true},
                   {day(2023, 11, 30), false},
                   {day(2024, 1, 1), false}},
                  QDate(2024, 1, 3)},
        // On a Sunday the week is still the one that began on Monday.
        MatchCase{"this_week_seen_on_its_Sunday",
                  Kind::Date,
                  one(Op::ThisWeek),
                  {{june(10), true}, {june(16), true}, {june(17), false}, {june(9), false}},
                  QDate(2024, 6, 16)},
        // From 31 January, next month is the whole of a leap February.
        MatchCase{"next_month_from_the_31st",
                  Kind::Date,
                  one(Op::NextMonth),
                  {{day(2024, 2, 1), true},
                   {day(2024, 2, 29), true},
                   {day(2024, 3, 1), false},
                   {day(2024, 1, 31), false}},
                  QDate(2024, 1, 31)},
        MatchCase{"between_two_days_takes_the_whole_last_day",
                  Kind::Date,
                  one(Op::Between, {june(1), june(30)}),
                  {{QDateTime(QDate(2024, 6, 30), QTime(23, 0)), true},
                   {june(1), true},
                   {day(2024, 7, 1), false},
                   {QVariant(), false}}}),
    [](const auto &info) { return std::string(info.param.name); });

// A negation lets NULL through, since a missing value does not equal, contain or match anything;
// NotBlank is the exception, as NULL is what it keeps out. In a pattern % stands for any run of
// characters and _ for exactly one: K_01 matches K001, but K0001 is one character too long and K01
// one too short. Spaces in an operand count: "FREN 17" ends with "7" but not with " 7", so it
// passes. Numbers compare by value, so 5.0 is kept out along with 5, and NotBetween 10 and 20
// rejects both ends but passes 9.99 and 20.01.
INSTANTIATE_TEST_SUITE_P(
    NegatedConditions,
    GridFilterMatch,
    ::testing::Values(
        MatchCase{"not_equals_lets_blanks_through",
                  Kind::Number,
                  one(Op::NotEquals, {5}),
                  {{5, false}, {5.0, false}, {6, true}, {QVariant(), true}}},
        MatchCase{"not_equals_a_day_ignores_the_time",
                  Kind::Date,
                  one(Op::NotEquals, {june(12)}),
                  {{june(12), false},
                   {QDateTime(QDate(2024, 6, 12), QTime(10, 0)), false},
                   {june(13), true},
                   {QVariant(), true}}},
        MatchCase{"not_between_keeps_both_ends_out",
                  Kind::Number,
                  one(Op::NotBetween, {10, 20}),
                  {{10, false},
                   {20, false},
                   {15, false},
                   {9.99, true},
                   {20.01, true},
                   {QVariant(), true}}},
        MatchCase{"not_in_folds_the_case",
                  Kind::Text,
                  one(Op::NotIn, {u"VAR"_s, u"yok"_s}),
                  {{u"VAR"_s, false}, {u"Yok"_s, false}, {u"SINIRLI"_s, true}, {QVariant(), true}}},
        MatchCase{"not_like_a_prefix_pattern",
                  Kind::Text,
                  one(Op::NotLike, {u"fren%"_s}),
                  {{u"FREN DİSKİ"_s, false},
                   {u"fren balatası"_s, false},
                   {u"AFREN"_s, true},
                   {u"YAĞ FİLTRESİ"_s, true},
                   {QVariant(), true}}},
        MatchCase{"not_like_one_character",
                  Kind::Text,
                  one(Op::NotLike, {u"K_01"_s}),
                  {{u"K001"_s, false}, {u"K0001"_s, true}, {u"K01"_s, true}}},
        // Turkish case: "iş" is "İŞ", which "IŞIK" (dotless I) does not contain.
        MatchCase{"does_not_contain_with_Turkish_letters",
                  Kind::Text,
                  one(Op::NotContains, {u"iş"_s}),
                  {{u"kişi"_s, false},
                   {u"İŞ MAKİNESİ"_s, false},
                   {u"IŞIK MODÜLÜ"_s, true},
                   {QVariant(), true}}},
        MatchCase{"does_not_begin_with",
                  Kind::Text,
                  one(Op::NotBeginsWith, {u"ön"_s}),
                  {{u"ÖN TAMPON"_s, false}, {u"ön far"_s, false}, {u"ARKA ÖN"_s, true}}},
        MatchCase{"does_not_end_with",
                  Kind::Text,
                  one(Op::NotEndsWith, {u" 7"_s}),
                  {{u"FREN 7"_s, false}, {u"FREN 17"_s, true}, {u"7 FREN"_s, true}}},
        MatchCase{"not_blank_counts_spaces_as_blank",
                  Kind::Text,
                  one(Op::NotBlank),
                  {{u"  "_s, false}, {QVariant(), false}, {u"x"_s, true}}},
        MatchCase{"blank_number_is_null_not_zero",
                  Kind::Number,
                  one(Op::Blank),
                  {{QVariant(), true}, {0, false}}}),
    [](const auto &info) { return std::string(info.param.name); });

// Each pair has probes that tell And from Or. With Or, "FREN 7" fails the first condition and
// passes by its ending, "YAĞ 8" passes by the first, and "FREN 8" fails both. With And, 1 July is
// not 12 June but is rejected for lying outside this month. Greater and Less leave their bounds
// out, so 10 and 20 fail in both range cases, and NULL fails them too because it satisfies neither
// comparison. The last case has no condition at all: the matcher is inactive, yet matches() must
// still answer true, even for NULL.
INSTANTIATE_TEST_SUITE_P(
    Joins,
    GridFilterMatch,
    ::testing::Values(
        MatchCase{"and_inside_a_range",
                  Kind::Number,
                  joined(GridFilter::Join::And, {Op::Greater, {10}}, {Op::Less, {20}}),
                  {{15, true}, {10, false}, {20, false}, {25, false}, {QVariant(), false}}},
        MatchCase{"or_outside_a_range",
                  Kind::Number,
                  joined(GridFilter::Join::Or, {Op::Less, {10}}, {Op::Greater, {20}}),
                  {{5, true}, {25, true}, {15, false}, {10, false}, {QVariant(), false}}},
        MatchCase{"or_of_a_negation_and_a_text",
                  Kind::Text,
                  joined(GridFilter::Join::Or,
                         {Op::NotContains, {u"FREN"_s}},
                         {Op::EndsWith, {u" 7"_s}}),
                  {{u"FREN 7"_s, true}, {u"YAĞ 8"_s, true}, {u"FREN 8"_s, false}}},
        MatchCase{"and_of_a_period_and_a_negation",
                  Kind::Date,
                  joined(GridFilter::Join::And, {Op::ThisMonth, {}}, {Op::NotEquals, {june(12)}}),
                  {{june(11), true}, {june(12), false}, {day(2024, 7, 1), false}}},
        MatchCase{"or_of_two_periods",
                  Kind::Date,
                  joined(GridFilter::Join::Or, {Op::Yesterday, {}}, {Op::Tomorrow, {}}),
                  {{june(11), true}, {june(13), true}, {june(12), false}}},
        MatchCase{"no_condition_lets_everything_through",
                  Kind::Text,
                  GridFilter{},
                  {{QVariant(), true}, {u"x"_s, true}}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
