// Which rows a grid shows and in which order, without a model: one to one until a filter or a
// sort asks for a list, then the list both ways.

#include <widgets/grid/gridrowmap.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using Widgets::GridRowMap;

namespace {

std::vector<int> shown(const GridRowMap &map, int sourceCount)
{
    std::vector<int> rows;
    for (int r = 0; r < map.rowCount(sourceCount); ++r)
        rows.push_back(map.sourceRow(r, sourceCount));
    return rows;
}

const GridRowMap::Passes evenOnly = [](int row) { return row % 2 == 0; };
const GridRowMap::Order backwards = [](std::vector<int> &rows) {
    std::reverse(rows.begin(), rows.end());
};

} // namespace

TEST(GridRowMap, OneToOneFollowsTheSourceWithoutHoldingRows)
{
    GridRowMap map;
    EXPECT_TRUE(map.isIdentity());
    EXPECT_EQ(map.rowCount(5), 5);
    EXPECT_EQ(map.rowCount(7), 7); // rows added to the source show at once
    EXPECT_EQ(map.sourceRow(6, 7), 6);
    EXPECT_EQ(map.rowOfSource(6, 7), 6);
    for (const int outside : {-1, 7, 100}) {
        EXPECT_EQ(map.sourceRow(outside, 7), -1) << outside;
        EXPECT_EQ(map.rowOfSource(outside, 7), -1) << outside;
    }
}

TEST(GridRowMap, AFilterAndAnOrderMapBothWays)
{
    struct Case
    {
        const char *name;
        GridRowMap::Passes passes;
        GridRowMap::Order order;
        std::vector<int> expected;
    };
    const std::vector<Case> cases{
        {"filter", evenOnly, {}, {0, 2, 4, 6}},
        {"order", {}, backwards, {6, 5, 4, 3, 2, 1, 0}},
        {"filter and order", evenOnly, backwards, {6, 4, 2, 0}},
        {"nothing passes", [](int) { return false; }, backwards, {}},
    };
    for (const Case &c : cases) {
        GridRowMap map;
        map.select(7, c.passes, c.order);
        EXPECT_FALSE(map.isIdentity()) << c.name;
        EXPECT_EQ(shown(map, 7), c.expected) << c.name;
        for (int source = 0; source < 7; ++source) {
            const auto at = std::find(c.expected.begin(), c.expected.end(), source);
            const int expectedRow = at == c.expected.end() ? -1 : int(at - c.expected.begin());
            EXPECT_EQ(map.rowOfSource(source, 7), expectedRow) << c.name << " source " << source;
        }
        EXPECT_EQ(map.sourceRow(int(c.expected.size()), 7), -1) << c.name;
    }
}

TEST(GridRowMap, ASecondSelectionAndShowingAllReplaceTheReverseMap)
{
    GridRowMap map;
    map.select(7, evenOnly, {});
    ASSERT_EQ(map.rowOfSource(4, 7), 2); // the reverse map is built here
    map.select(
        7, [](int row) { return row > 3; }, backwards);
    EXPECT_EQ(map.rowOfSource(4, 7), 2); // 6, 5, 4: rebuilt, not the former answer by chance
    EXPECT_EQ(map.rowOfSource(6, 7), 0);
    EXPECT_EQ(map.rowOfSource(2, 7), -1);

    map.showAll();
    EXPECT_TRUE(map.isIdentity());
    EXPECT_EQ(map.rowOfSource(2, 7), 2);
    EXPECT_EQ(map.rowCount(7), 7);
}
