// The level pick of a carving, over the running game's collection.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/game/GameManager.h"
#include "core/tables/ConstDataModel.h"
#include "core/tables/RandomDraw.h"
#include "core/tables/models/LevelModel.h"
#include "core/tables/models/StoryModel.h"
#include "framework/log/Log.h"

namespace {

constexpr int kUncollectedFactorId = 1002;
constexpr int kUncollectedItemFactorId = 1007;
constexpr int kCollectedFactorId = 1003;
constexpr int kCollectedBoostId = 1008;
constexpr int kBoostChanceId = 1009;
constexpr int kOwnLevelBonusSeason1Id = 1004;
constexpr int kOwnLevelBonusSeason2Id = 1204;
constexpr int kAnyStoryItem = 30001;
constexpr int kStoryItem = 20001;
constexpr int kScentLevelOffset = 200;
constexpr int kNoStoriesCount = 999999;

// Collected stories of that level and season.
int CollectedAt(const std::vector<Collect>& collection, int level, int season) {
    int count = 0;
    for (const Collect& entry : collection) {
        // An entry whose story is not in the table adds nothing, while two entries for one story
        // count twice.
        const Story* story = StoryModel::Instance().GetStoryById(entry.storyId);
        if (story && story->level == level && story->seasonType == season) ++count;
    }
    return count;
}

}  // namespace

const Level* LevelModel::GetRandomLevel(int season, int level, int scentId, int itemId) const {
    std::vector<const Level*> rows;
    for (const Level& row : Rows()) {
        if (row.season == season) rows.push_back(&row);
    }
    if (rows.empty()) {
        Log::E("No level rows for season " + std::to_string(season) + "; no carving can be picked");
        return nullptr;
    }
    if (level < 1) {
        Log::E("The player has no level in season " + std::to_string(season) + "; no carving can be picked");
        return nullptr;
    }

    std::vector<Collect> collection;
    if (GameManager* game = GameManager::Instance()) collection = game->GetCollect();

    const ConstDataModel& constants = ConstDataModel::Instance();
    // Both item ids switch the uncollected factor, but only kAnyStoryItem also rolls for the
    // collected boost below.
    const float a = constants.GetFloat(itemId == kAnyStoryItem || itemId == kStoryItem ? kUncollectedItemFactorId
                                                                                         : kUncollectedFactorId);
    float d = constants.GetFloat(kCollectedFactorId);
    if (itemId == kAnyStoryItem && RandomDraw::Range(0, 1000) < constants.GetInt(kBoostChanceId)) {
        d = constants.GetFloat(kCollectedBoostId);
    }
    // This comes after the item's roll, so at level 1 the boost holds whatever the roll gave.
    if (level == 1) d = constants.GetFloat(kCollectedBoostId);
    const float ownBonus = constants.GetFloat(season == 1 ? kOwnLevelBonusSeason1Id : kOwnLevelBonusSeason2Id);

    std::vector<int> cumulative;
    int sum = 0;
    for (const Level* row : rows) {
        const int n = CollectedAt(collection, row->level, season);
        int total = StoryModel::Instance().GetStoryCountByLevel(row->level, season);
        if (total == 0) total = kNoStoriesCount;
        const float f = static_cast<float>(n) / static_cast<float>(total);
        // The bonus goes to the row of the player's own level when the scent matches it: at level
        // 3 that is scent 203.
        const float e = (scentId == level + kScentLevelOffset && row->level == level) ? ownBonus : 1.0f;
        int w = 0;
        // Rows above the player's level keep weight 0, so their running sum equals the one before
        // and no draw can land on them.
        if (row->level <= level) w = scentId < row->extCondition ? row->basicWeight : row->bonusWeight;
        const float wf = static_cast<float>(w);
        // The collected share f is weighted by d and the rest by a. With 1 of 4 collected, w 100,
        // d 0.5, a 2 and e 1, this is 12.5 + 150 = 162.5, cut to 162.
        sum += static_cast<int>(std::trunc(e * (d * f * wf + (1.0f - f) * wf * a)));
        cumulative.push_back(sum);
    }

    const int x = sum > 0 ? RandomDraw::Range(0, sum) : 0;
    // Only the first rows, as many as the level, are searched; they hold all the weight when the
    // season's rows run in level order, one for each level.
    const std::size_t limit = std::min(cumulative.size(), static_cast<std::size_t>(level));
    for (std::size_t i = 0; i < limit; ++i) {
        // The first sum above x wins. Sums 10, 10, 15 with x = 10 pass over the first two rows and
        // give the third.
        if (x < cumulative[i]) return rows[i];
    }
    // No weight at all: the season's first row, never one of the other season.
    Log::E("不可能");
    return rows.front();
}
