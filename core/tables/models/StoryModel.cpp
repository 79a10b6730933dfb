/*
 * Answers story lookups and counts by walking the table on each call, with no cached totals.
 * Counts return 0 when nothing matches, while the ending lookup returns null, so its callers must
 * check.
 */
#include "core/tables/models/StoryModel.h"

#include <algorithm>

const Story* StoryModel::GetStoryIdByEnding(int endingId) const {
    for (const auto& story : Rows()) {
        // Table order decides when several stories share a letter.
        if (story.ending1 == endingId || story.ending2 == endingId) return &story;
    }
    return nullptr;
}

int StoryModel::GetAllStoryCount(int season) const {
    return static_cast<int>(
        std::count_if(Rows().begin(), Rows().end(), [&](const Story& s) { return s.seasonType == season; }));
}

int StoryModel::GetStoryCountByLevel(int level, int season) const {
    return static_cast<int>(std::count_if(Rows().begin(), Rows().end(), [&](const Story& s) {
        return s.level == level && s.seasonType == season;
    }));
}

int StoryModel::GetSpecialStoryCount(int season) const {
    return static_cast<int>(std::count_if(Rows().begin(), Rows().end(), [&](const Story& s) {
        return s.rare == 2 && s.seasonType == season;
    }));
}
