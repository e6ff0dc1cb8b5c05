/*
 * Checks two calculations for grid columns: sharing the available room among the columns, and
 * choosing which rows to measure for a best fit. The cases are tables of plain numbers, so no
 * window is needed. Each table feeds one parameterised test, and caseName() turns the readable
 * case names into test names.
 */
#include "widgets/grid/columnwidths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using Widgets::autoColumnWidths;
using Widgets::bestFitSampleRows;

namespace {

// GoogleTest accepts only letters, digits and underscores in a parameterised test's name, and the
// names must differ within a suite. "no rows" becomes "no_rows"; two names that differ only in
// punctuation would clash.
std::string caseName(const char *name)
{
    std::string out(name);
    std::replace_if(
        out.begin(),
        out.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
        '_');
    return out;
}

// One call of autoColumnWidths and its result. A fixedIndex of -1 means no column is being
// dragged, and fixedWidth is then 0.
struct ShareCase
{
    const char *name;
    QList<int> bases;
    int available;
    int minimum;
    int fixedIndex;
    int fixedWidth;
    QList<int> expected;
};

class AutoWidthTest : public ::testing::TestWithParam<ShareCase>
{};

TEST_P(AutoWidthTest, SharesTheRoom)
{
    const ShareCase &c = GetParam();
    EXPECT_EQ(autoColumnWidths(c.bases, c.available, c.minimum, c.fixedIndex, c.fixedWidth),
              c.expected);
}

// As ShareCase, with a smallest width per column in floors; the test passes a general minimum of
// 20 and no dragged column.
struct FloorCase
{
    const char *name;
    QList<int> bases;
    int available;
    QList<int> floors;
    QList<int> expected;
};

class AutoWidthFloorTest : public ::testing::TestWithParam<FloorCase>
{};

// A column keeps room for its caption's longest word; the others share what is left.
TEST_P(AutoWidthFloorTest, KeepsEachColumnsFloorAndSharesTheRest)
{
    const FloorCase &c = GetParam();
    EXPECT_EQ(autoColumnWidths(c.bases, c.available, 20, -1, 0, c.floors), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    ColumnWidths,
    AutoWidthFloorTest,
    ::testing::Values(
        FloorCase{"floors below the shares change nothing", {100, 300}, 400, {50, 50}, {100, 300}},
        // 40 of 400 would be the first's share; it keeps 60 and the others share 340 as 100 to 200.
        FloorCase{"a share below its floor keeps the floor",
                  {40, 120, 240},
                  400,
                  {60, 0, 0},
                  {60, 113, 227}},
        // Pinning the first leaves the second 300 * 90 / 380 = 71, below its own floor of 85.
        FloorCase{"one floor can pin the next", {20, 90, 290}, 400, {100, 85, 0}, {100, 85, 215}},
        FloorCase{"floors wider than the room", {1, 1}, 100, {80, 80}, {80, 80}}),
    [](const auto &info) { return caseName(info.param.name); });

// The dragged column is taken off first: 400 - 150 leaves 250, so two equal columns get 125 each.
// When it takes more than the room, as 1000 of 400, the others fall to the minimum of 20 and the
// total exceeds the room.
INSTANTIATE_TEST_SUITE_P(
    ColumnWidths,
    AutoWidthTest,
    ::testing::Values(
        ShareCase{"widths that fill the room stay", {100, 300}, 400, 20, -1, 0, {100, 300}},
        ShareCase{"twice the room doubles each", {100, 300}, 800, 20, -1, 0, {200, 600}},
        ShareCase{"the last column takes the rounding", {1, 1, 1}, 100, 20, -1, 0, {33, 33, 34}},
        ShareCase{"no column below the minimum", {1, 1000}, 100, 20, -1, 0, {20, 80}},
        ShareCase{"a zero width counts as one", {0, 0}, 50, 20, -1, 0, {25, 25}},
        ShareCase{
            "the dragged column keeps its width", {150, 100, 100}, 400, 20, 0, 150, {150, 125, 125}},
        ShareCase{
            "the dragged column in the middle", {100, 200, 100}, 400, 20, 1, 200, {100, 200, 100}},
        ShareCase{"the dragged column leaves the others their share",
                  {1000, 100, 100},
                  400,
                  20,
                  0,
                  1000,
                  {1000, 20, 20}},
        ShareCase{"a dragged column alone", {100}, 300, 20, 0, 100, {100}},
        ShareCase{"no room gives nothing", {100, 100}, 0, 20, -1, 0, {0, 0}},
        ShareCase{"no columns", {}, 400, 20, -1, 0, {}}),
    [](const auto &info) { return caseName(info.param.name); });

// Rows count from 0, and -1 stands for an unknown row on screen. The included and excluded lists
// are spot checks; expectedCount pins the size of the whole sample.
struct SampleCase
{
    const char *name;
    int rows;
    int firstOnScreen;
    int lastOnScreen;
    int expectedCount;
    QList<int> included;
    QList<int> excluded;
};

class BestFitSampleTest : public ::testing::TestWithParam<SampleCase>
{};

TEST_P(BestFitSampleTest, MeasuresASampleNeverAllRows)
{
    const SampleCase &c = GetParam();
    const QList<int> rows = bestFitSampleRows(c.rows, c.firstOnScreen, c.lastOnScreen);
    EXPECT_EQ(rows.size(), c.expectedCount);
    EXPECT_TRUE(std::is_sorted(rows.cbegin(), rows.cend()));
    // Finds equal neighbours only, so it proves there are no duplicates because the list is
    // sorted, as checked just above.
    EXPECT_EQ(std::adjacent_find(rows.cbegin(), rows.cend()), rows.cend()) << "a row twice";
    for (const int row : c.included)
        EXPECT_TRUE(rows.contains(row)) << row;
    for (const int row : c.excluded)
        EXPECT_FALSE(rows.contains(row)) << row;
    // An empty sample has no first or last row to read.
    if (!rows.isEmpty()) {
        EXPECT_GE(rows.first(), 0);
        EXPECT_LT(rows.last(), c.rows);
    }
}

// In the case of a million rows, the head gives 100 and the spread 200 (every 5000th from 100 on);
// rows 0 to 30 on screen are already in the head, which makes 300.
INSTANTIATE_TEST_SUITE_P(
    ColumnWidths,
    BestFitSampleTest,
    ::testing::Values(
        SampleCase{"a few rows are all measured", 5, 0, 4, 5, {0, 4}, {5}},
        SampleCase{"no rows", 0, -1, -1, 0, {}, {0}},
        SampleCase{"no screen takes the head", 50, -1, -1, 50, {0, 49}, {}},
        // 100 head rows, 180 spread (100, 105 … 995) and the 16 rows on screen not among them.
        SampleCase{"head screen and spread",
                   1000,
                   500,
                   520,
                   296,
                   {0, 99, 100, 105, 501, 519, 995},
                   {101, 996, 999}},
        // 100 head rows, 198 spread (every 50th) and 101 from the first on screen, 3 of them shared.
        SampleCase{"an unknown last row takes a hundred from the first",
                   10000,
                   5000,
                   -1,
                   396,
                   {5000, 5001, 5099, 5100},
                   {5101, 9999}},
        SampleCase{"never past the last row", 150, 140, -1, 150, {149}, {150}},
        SampleCase{"a million rows measure a few hundred",
                   1000000,
                   0,
                   30,
                   300,
                   {0, 100, 5100},
                   {101, 999999}}),
    [](const auto &info) { return caseName(info.param.name); });

} // namespace
