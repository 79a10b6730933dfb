// The album's rows: season sections, title and notice rows, four visitors'
// stories to a row, and every cell's index into the list behind the rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/album/AlbumLayout.h"

namespace {

// Only the id and the season are set; the other fields keep the defaults Story gives them.
Story Row(int id, int season) {
    Story story;
    story.id = id;
    story.seasonType = season;
    return story;
}

// Season 1 ids count up from 101 and season 2 ids from 1101, so an id in an expected row tells its
// season. Stories(3, 2, true) gives 1101 1102 101 102 103.
std::vector<Story> Stories(int season1, int season2, bool season2First = false) {
    std::vector<Story> first;
    std::vector<Story> second;
    for (int i = 0; i < season1; ++i) first.push_back(Row(101 + i, 1));
    for (int i = 0; i < season2; ++i) second.push_back(Row(1101 + i, 2));
    std::vector<Story> all = season2First ? second : first;
    // The same choice is made for begin and end, because both iterators must come from one vector.
    all.insert(all.end(), (season2First ? first : second).begin(), (season2First ? first : second).end());
    return all;
}

// Each row written as its marker id, or as the story ids it shows ("101 102 . .": two empty cells).
std::vector<std::string> Describe(const AlbumLayout& layout, bool visitors) {
    std::vector<std::string> rows;
    for (const AlbumRow& row : layout.rows) {
        if (row.marker != 0) {
            rows.push_back(std::to_string(row.marker));
            continue;
        }
        std::string text = row.seasonBg ? "bg:" : "";
        for (std::size_t k = 0; k < (visitors ? 4u : 1u); ++k) {
            if (k > 0) text += " ";
            // An entry is an index into collectList, not a story id. Past the end of the row a dot
            // is written, so a row holding only story 105 reads "105 . . .".
            text += k < row.entries.size()
                        ? std::to_string(layout.collectList[static_cast<std::size_t>(row.entries[k])].id)
                        : ".";
        }
        rows.push_back(text);
    }
    return rows;
}

struct LayoutCase {
    std::string name;
    int season1 = 0;
    int season2 = 0;
    bool isMain = false;
    bool unlocked = false;
    bool serverOpen = false;
    std::vector<std::string> rows;
    // Both values count story rows from the top and leave marker rows out. Eight and five visitors
    // fill 2 rows and then 2 more, giving 2 and 4; with season 2 hidden the second value equals
    // the first.
    int season1EndIdx = 0;
    int season2EndIdx = 0;
};

class AlbumLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(AlbumLayoutCases, RowsAndSectionEnds) {
    const LayoutCase& c = GetParam();
    const AlbumLayout layout = AlbumLayout::Build(Stories(c.season1, c.season2), c.isMain, c.unlocked, c.serverOpen);
    EXPECT_EQ(c.rows, Describe(layout, !c.isMain));
    EXPECT_EQ(c.season1EndIdx, layout.listSeason1EndIdx);
    EXPECT_EQ(c.season2EndIdx, layout.listSeason2EndIdx);
    // The total counts the stories handed in, shown or not: 5 and 3 with season 2 closed still
    // give 8.
    EXPECT_EQ(c.season1 + c.season2, layout.itemTotalCount);
    // Every cell's index finds its own story, whatever markers stand before it.
    for (const AlbumRow& row : layout.rows) {
        for (int entry : row.entries) {
            const Story& story = layout.collectList[static_cast<std::size_t>(entry)];
            // A marker row's entries must lead to records with negative ids and a story row's
            // entries to real stories, so an index shifted by a marker fails here.
            EXPECT_EQ(row.marker != 0, story.id < 0) << "entry " << entry;
        }
    }
}

// Season 2 is listed, between -2 and -4, only when it is both unlocked and open on the server.
// Open but locked ends the list with -3; closed on the server adds nothing after season 1, even
// when unlocked.
INSTANTIATE_TEST_SUITE_P(
    Tabs, AlbumLayoutCases,
    ::testing::Values(
        LayoutCase{"EmptyVisitorsTabServerClosed", 0, 0, false, false, false, {"-1"}, 0, 0},
        LayoutCase{"EmptyVisitorsTabServerOpen", 0, 0, false, false, true, {"-1", "-3"}, 0, 0},
        LayoutCase{"SeasonTwoClosedOnTheServer", 5, 3, false, false, false, {"-1", "101 102 103 104", "105 . . ."}, 2, 2},
        LayoutCase{"SeasonTwoOpenNotUnlocked", 4, 3, false, false, true, {"-1", "101 102 103 104", "-3"}, 1, 1},
        LayoutCase{"UnlockedButClosedOnTheServer", 4, 3, false, true, false, {"-1", "101 102 103 104"}, 1, 1},
        LayoutCase{"EightAndFiveVisitors",
                   8,
                   5,
                   false,
                   true,
                   true,
                   {"-1", "101 102 103 104", "105 106 107 108", "-2", "bg:1101 1102 1103 1104", "bg:1105 . . .", "-4"},
                   2,
                   4},
        LayoutCase{"MainTabOneToARow", 2, 2, true, true, true, {"-1", "101", "102", "-2", "bg:1101", "bg:1102", "-4"}, 2, 4},
        LayoutCase{"MainTabSeasonTwoHidden", 2, 2, true, false, true, {"-1", "101", "102", "-3"}, 2, 2}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) { return param.param.name; });

TEST(AlbumLayoutRules, SeasonsAreSplitInTableOrderWhateverOrderTheTableHas) {
    // The table here starts with 1101 and 1102, yet season 1 must still come first, with each
    // season keeping its own order.
    const AlbumLayout layout = AlbumLayout::Build(Stories(3, 2, true), false, true, true);
    EXPECT_EQ((std::vector<std::string>{"-1", "101 102 103 .", "-2", "bg:1101 1102 . .", "-4"}), Describe(layout, true));
}

TEST(AlbumLayoutRules, StoriesOfNoKnownSeasonAreLeftOut) {
    std::vector<Story> stories = Stories(2, 0);
    // Season 3 belongs to neither section, so story 900 must not take one of the two cells left
    // empty in the first row.
    stories.push_back(Row(900, 3));
    const AlbumLayout layout = AlbumLayout::Build(stories, false, false, false);
    EXPECT_EQ((std::vector<std::string>{"-1", "101 102 . ."}), Describe(layout, true));
}

}  // namespace
