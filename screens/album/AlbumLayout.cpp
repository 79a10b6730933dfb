/*
 * Turns a tab's stories into the list of rows the album shows. Build splits the stories by season,
 * counts the rows each season needs, then appends title, story and notice rows in display order.
 * The two Add helpers grow collectList and rows together, so the positions stored in a row point
 * at the entries just added.
 */
#include "screens/album/AlbumLayout.h"

#include <algorithm>
#include <string>

#include "framework/log/Log.h"

namespace {

Story Marker(int id) {
    Story marker;
    marker.id = id;
    return marker;
}

// Rounds up for the visitors' tab: 5 stories give (5 + 3) / 4 = 2 rows, 4 give 1 and 0 give 0.
int RowsFor(int stories, bool isMain) {
    if (isMain) return stories;
    return (stories + AlbumLayout::kStoriesPerVisitorRow - 1) / AlbumLayout::kStoriesPerVisitorRow;
}

void AddMarkerRow(AlbumLayout& layout, int id) {
    AlbumRow row;
    row.marker = id;
    // The size before the push is the position the marker is about to take, so this line must stay
    // ahead of the push_back into collectList.
    row.entries.push_back(static_cast<int>(layout.collectList.size()));
    layout.collectList.push_back(Marker(id));
    layout.rows.push_back(std::move(row));
}

void AddStoryRows(AlbumLayout& layout, const std::vector<Story>& stories, bool isMain, bool seasonBg) {
    const std::size_t perRow = isMain ? 1 : AlbumLayout::kStoriesPerVisitorRow;
    for (std::size_t first = 0; first < stories.size(); first += perRow) {
        AlbumRow row;
        row.seasonBg = seasonBg;
        // The min cuts the last row short: 5 visitors' stories make one row of 4 entries and one
        // of 1.
        for (std::size_t k = first; k < std::min(stories.size(), first + perRow); ++k) {
            row.entries.push_back(static_cast<int>(layout.collectList.size()));
            layout.collectList.push_back(stories[k]);
        }
        layout.rows.push_back(std::move(row));
    }
}

}  // namespace

std::vector<Story> SplitBySeason(const std::vector<Story>& stories) {
    std::vector<Story> split;
    split.reserve(stories.size());
    // One pass per season keeps the table order inside each season without a sort.
    for (int season : {1, 2}) {
        for (const Story& story : stories) {
            if (story.seasonType == season) split.push_back(story);
        }
    }
    for (const Story& story : stories) {
        if (story.seasonType != 1 && story.seasonType != 2) {
            Log::W("Story " + std::to_string(story.id) + " has season " + std::to_string(story.seasonType) +
                   "; the album lists seasons 1 and 2 only");
        }
    }
    return split;
}

AlbumLayout AlbumLayout::Build(const std::vector<Story>& stories, bool isMain, bool unlocked, bool serverOpen) {
    const std::vector<Story> split = SplitBySeason(stories);
    std::vector<Story> season1;
    std::vector<Story> season2;
    // SplitBySeason lets through seasons 1 and 2 alone, so whatever is not season 1 here is season
    // 2.
    for (const Story& story : split) (story.seasonType == 1 ? season1 : season2).push_back(story);

    AlbumLayout layout;
    // Counts the stories passed in, including those the split dropped; marker entries are not
    // counted.
    layout.itemTotalCount = static_cast<int>(stories.size());
    layout.season1RealCount = static_cast<int>(season1.size());
    layout.season2RealCount = static_cast<int>(season2.size());
    layout.season1Count = RowsFor(layout.season1RealCount, isMain);
    layout.season2Count = RowsFor(layout.season2RealCount, isMain);
    // Row 0 is the title, so the row count is also the index of the last season 1 row: 5 visitors'
    // stories fill rows 1 and 2, and the index is 2.
    layout.listSeason1EndIdx = layout.season1Count;
    // A second season is listed only when the player has it and the server
    // has it open; a season unlocked in the state but switched off is closed.
    const bool listSeason2 = unlocked && serverOpen;
    layout.listSeason2EndIdx = listSeason2 ? layout.season1Count + layout.season2Count : layout.season1Count;

    AddMarkerRow(layout, kSeason1Title);
    AddStoryRows(layout, season1, isMain, false);
    if (listSeason2) {
        AddMarkerRow(layout, kSeason2Title);
        AddStoryRows(layout, season2, isMain, true);
        AddMarkerRow(layout, kClosingNotice);
    } else if (serverOpen) {
        AddMarkerRow(layout, kSeason2Notice);
    }
    return layout;
}
