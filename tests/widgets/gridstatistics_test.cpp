// What a grid computes over its rows: the filter list's distinct values of a column and the
// footer's count or sum, fed by plain lists of values.

#include <widgets/grid/gridcolumn.h>
#include <widgets/grid/gridstatistics.h>

#include <QDate>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Widgets;

namespace {

// Drops the raw values and keeps the order, so one comparison with a list checks order, count and
// spelling together.
QStringList texts(const QList<GridDistinctValue> &values)
{
    QStringList result;
    for (const GridDistinctValue &value : values)
        result << value.text;
    return result;
}

// Stands in for a grid's data: the row number is an index into the list. The lambda holds its own
// copy of the list, so a temporary may be passed. QList::value() gives an invalid QVariant for a
// row outside the list instead of asserting.
GridStatistics::ValueAt from(const QVariantList &values)
{
    return [values](int row) { return values.value(row); };
}

} // namespace

TEST(GridStatistics, DistinctTextsInTurkishOrderOnceEachWithoutBlanks)
{
    // Ten entries leave seven texts: the second "Çelik" is a repeat, and the empty string and the
    // invalid QVariant are blanks.
    const QVariantList names{u"şaft"_s,
                             u"Çelik"_s,
                             u"ince"_s,
                             u"İnceleme"_s,
                             QString(),
                             u"zincir"_s,
                             u"ayna 10"_s,
                             u"ayna 9"_s,
                             u"Çelik"_s,
                             QVariant()};
    const QList<GridDistinctValue> values
        = GridStatistics::distinctValues(GridColumn::text(u"Ürün Adı"_s, u"ADI"_s),
                                         int(names.size()),
                                         {},
                                         from(names));
    // Case decides nothing in the order, digits are read as numbers, and Ç and Ş follow C and S.
    EXPECT_EQ(texts(values),
              (QStringList{u"ayna 9"_s,
                           u"ayna 10"_s,
                           u"Çelik"_s,
                           u"ince"_s,
                           u"İnceleme"_s,
                           u"şaft"_s,
                           u"zincir"_s}));
}

TEST(GridStatistics, DistinctNumbersAndDatesByValueAmongTheCountedRows)
{
    // Sorted as text, 10.5 and 100 would come before 2; by value the order is 2, 10.5, 100. The
    // invalid entry gives no value.
    const QVariantList amounts{10.5, 2, u"2.0"_s, 100, 2.0, QVariant()};
    const QList<GridDistinctValue> numbers
        = GridStatistics::distinctValues(GridColumn::number(u"Tutar"_s, u"TUTAR"_s),
                                         int(amounts.size()),
                                         {},
                                         from(amounts));
    // Fatal, because at() below must not run past a shorter list.
    ASSERT_EQ(numbers.size(), 3); // 2, "2.0" and 2.0 are one value
    EXPECT_EQ(numbers.at(0).raw.toDouble(), 2.0);
    EXPECT_EQ(numbers.at(1).raw.toDouble(), 10.5);
    EXPECT_EQ(numbers.at(2).raw.toDouble(), 100.0);

    // Rows 0 and 2 hold the same day, and the predicate leaves out row 3. By date, 31.12.2025
    // comes before 01.03.2026; as text it would come after.
    const QVariantList dates{QDate(2026, 3, 1),
                             QDate(2025, 12, 31),
                             QDate(2026, 3, 1),
                             QDate(2024, 1, 1)};
    const auto notTheLast = [](int row) { return row != 3; };
    const QList<GridDistinctValue> days
        = GridStatistics::distinctValues(GridColumn::date(u"Tarih"_s, u"TARIH"_s),
                                         int(dates.size()),
                                         notTheLast,
                                         from(dates));
    EXPECT_EQ(texts(days), (QStringList{u"31.12.2025"_s, u"01.03.2026"_s}));
}

TEST(GridStatistics, CountAndSumOverTheShownRowsWithAndWithoutACondition)
{
    // Shown rows 0..2 are source rows 4, 2 and 0.
    const auto sourceRow = [](int row) { return 4 - 2 * row; };
    // Through the mapping the sum takes "abc", 2.5 and 1.25, which is 3.75, as the text adds
    // nothing. Reading rows 0..2 unmapped would add a 100 and give 103.75.
    const QVariantList amounts{1.25, 100, 2.5, 100, u"abc"_s};
    // Read at source rows as well: 4 and 0 are approved and 2 is not. The count is therefore 2,
    // with the "abc" row included, and the sum is 1.25.
    const QVariantList approved{1, 1, 0, 1, 1};
    struct Case
    {
        const char *name;
        GridSummary::Kind kind;
        bool onlyApproved;
        double expected;
    };
    for (const Case &c : {Case{"count", GridSummary::Kind::Count, false, 3},
                          Case{"count approved", GridSummary::Kind::Count, true, 2},
                          Case{"sum", GridSummary::Kind::Sum, false, 3.75},
                          Case{"sum approved", GridSummary::Kind::Sum, true, 1.25}}) {
        // The 3 is the number of shown rows, not of source rows. An empty ValueAt means no
        // condition, so every shown row takes part.
        const QVariant total = GridStatistics::summary(c.kind,
                                                       3,
                                                       sourceRow,
                                                       from(amounts),
                                                       c.onlyApproved ? from(approved)
                                                                      : GridStatistics::ValueAt());
        EXPECT_DOUBLE_EQ(total.toDouble(), c.expected) << c.name;
    }
}
