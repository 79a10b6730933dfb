#pragma once
// The album's rows for one tab. Stories are split by season (season 1 first,
// each season in table order) and laid out under title and notice rows:
//
//   row 0                      season 1 title (-1)
//   rows 1..season1EndIdx      season 1 stories
//   then, second season unlocked: season 2 title (-2), the season 2 story
//   rows and the closing notice (-4); not unlocked but open on the server:
//   the season 1 notice (-3); closed on the server: nothing more.
//
// The main tab shows one story to a row, the visitors' tab four. The list
// behind the rows (collectList) holds the stories in that order with a
// marker entry (a Story with only its id set) where each marker row stands,
// so a cell's index into it never depends on the number of stories per row.
#include <vector>

#include "core/tables/rows/Story.h"

struct AlbumRow {
    // A marker row's id (-1 .. -4); 0 for a row of stories.
    int marker = 0;
    // The row's stories: positions in collectList (a visitors' row has up to four).
    std::vector<int> entries;
    bool seasonBg = false;
};

struct AlbumLayout {
    static constexpr int kSeason1Title = -1;
    static constexpr int kSeason2Title = -2;
    static constexpr int kSeason2Notice = -3;
    static constexpr int kClosingNotice = -4;
    static constexpr int kStoriesPerVisitorRow = 4;

    std::vector<Story> collectList;
    std::vector<AlbumRow> rows;
    int itemTotalCount = 0;
    int season1RealCount = 0;
    int season2RealCount = 0;
    int season1Count = 0;
    int season2Count = 0;
    // The last row of season 1 stories and of season 2 stories (both the
    // season 1 one while season 2 is not listed).
    int listSeason1EndIdx = 0;
    int listSeason2EndIdx = 0;

    // stories: the tab's stories in table order; unlocked: the player has
    // unlocked the second season; serverOpen: the server's switch has it open.
    static AlbumLayout Build(const std::vector<Story>& stories, bool isMain, bool unlocked, bool serverOpen);
};

// The stories of one season in table order, season 1 then season 2; rows of
// another season are left out.
std::vector<Story> SplitBySeason(const std::vector<Story>& stories);
