// Questions about the album and the carving lists.
#include <algorithm>
#include <string>

#include "core/game/GameManager.h"
#include "core/tables/models/SeasonModel.h"
#include "core/tables/models/StoryModel.h"
#include "core/tables/models/WoodCarvingModel.h"
#include "framework/log/Log.h"

namespace {

// The album questions scan the collected entries for a story id, and a missing record reads as an
// empty album. FindEntry hands out a pointer into the live list, so it holds only until that list
// changes. The carving list comes from its table instead and is only sorted here.
const Collect* FindEntry(const std::optional<CollectDetail>& detail, int storyId) {
    if (!detail) return nullptr;
    for (const Collect& entry : detail->collectList) {
        if (entry.storyId == storyId) return &entry;
    }
    return nullptr;
}

}  // namespace

// A count of 1 with isadv set is a visit counted in advance and not yet finished, so it gives
// false. A count of 2 with isadv still gives true, because an earlier finish is in it.
bool GameManager::HasCollected(int storyId) const {
    const Collect* entry = FindEntry(_CollectDetail, storyId);
    return entry && (entry->count > 1 || (entry->count == 1 && !entry->isadv));
}

bool GameManager::HasCollectedInShow(int storyId) const { return FindEntry(_CollectDetail, storyId) != nullptr; }

bool GameManager::IsNewCollect(int storyId) const {
    const Collect* entry = FindEntry(_CollectDetail, storyId);
    return entry && entry->isnew;
}

bool GameManager::IsAllCollected(int season) const {
    int count = 0;
    if (_CollectDetail) {
        for (const Collect& entry : _CollectDetail->collectList) {
            if (entry.storyId == -1) continue;
            const Story* story = StoryModel::Instance().GetStoryById(entry.storyId);
            if (!story) {
                // A story gone from the tables counts for no season.
                Log::W("Collected story " + std::to_string(entry.storyId) + " is not in the story table");
                continue;
            }
            if (story->seasonType == season) ++count;
        }
    }
    // The totals match only if a story has a single entry, since a second one would be counted
    // again.
    return count == StoryModel::Instance().GetAllStoryCount(season);
}

bool GameManager::CheckSeason2() const {
    const Season* season2 = SeasonModel::Instance().GetSeasonById(2);
    // The unlock condition of season 2 is a story id: any album entry for it will do.
    return season2 && FindEntry(_CollectDetail, season2->unlockCondition) && openSeason2 == 1;
}

std::vector<WoodCarving> GameManager::GetUnlockWoodenList(int level, int type, int season) const {
    std::vector<WoodCarving> rows = WoodCarvingModel::Instance().GetUnlockWooden(level, type, season);
    std::stable_sort(rows.begin(), rows.end(), [](const WoodCarving& a, const WoodCarving& b) { return a.id > b.id; });
    return rows;
}
