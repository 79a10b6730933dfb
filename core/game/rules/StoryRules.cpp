/*
 * Picks a carving's story in stages, from fixed choices to a weighted draw, and decides whether
 * the player may reach the next level. The constructor indexes the snapshot by story id, and the
 * methods then only read it, so one object gives consistent answers. GetRandomStoryByLevel() tries
 * the first story, the main story and a forced necessary story in that order, then sets the
 * factors and hands the remaining candidates to PickWeighted(). The level checks serve both
 * outside callers and these stages.
 */
#include "core/game/rules/StoryRules.h"

#include <algorithm>

#include "core/tables/ConstDataModel.h"
#include "core/tables/RandomDraw.h"
#include "framework/log/Log.h"

namespace {

constexpr int kForcedDrawRange = 1000;

bool HasAny(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

StoryRules::Constants StoryRules::Constants::FromTable() {
    const ConstDataModel& table = ConstDataModel::Instance();
    Constants c;
    c.firstStoryId = table.GetInt(1017);
    c.forcedChance = table.GetInt(1001);
    c.uncollected = table.GetFloat(1002);
    c.uncollectedItem = table.GetFloat(1007);
    c.collectedSeason2 = table.GetFloat(1003);
    c.collectedSeason1 = table.GetFloat(1203);
    c.collectedBoost = table.GetFloat(1008);
    c.itemRollChance = table.GetInt(1009);
    c.mateWorkFactor = table.GetFloat(1028);
    c.mateAwayFactor = table.GetFloat(1029);
    return c;
}

// The context is moved in before the maps are filled, so entries_ points into this object's own
// collection; a copy's maps would still point into the source. With duplicate ids, try_emplace
// keeps the first.
StoryRules::StoryRules(Context context) : context_(std::move(context)) {
    if (context_.stories) {
        for (const Story& story : *context_.stories) byId_.try_emplace(story.id, &story);
    }
    for (const Collect& entry : context_.collection) entries_.try_emplace(entry.storyId, &entry);
}

const Collect* StoryRules::EntryOf(int storyId) const {
    const auto found = entries_.find(storyId);
    return found == entries_.end() ? nullptr : found->second;
}

const Story* StoryRules::StoryOf(int storyId) const {
    const auto found = byId_.find(storyId);
    return found == byId_.end() ? nullptr : found->second;
}

int StoryRules::CollectedUpTo(int level, int season) const {
    int count = 0;
    // Counts entries, not distinct stories, so a repeated entry counts again; entries with an
    // unknown story are left out.
    for (const Collect& entry : context_.collection) {
        const Story* story = StoryOf(entry.storyId);
        if (story && story->level <= level && story->seasonType == season) ++count;
    }
    return count;
}

bool StoryRules::CheckConditionForNextLevel(bool includeMain, int season) const {
    // Both checks run before they are joined, so the log line of CheckCompletePercent() appears
    // even when a necessary story is missing.
    const bool necessary = CheckAllNecessary(includeMain, season);
    const bool percent = CheckCompletePercent(season);
    return necessary && percent;
}

bool StoryRules::CheckAllNecessary(bool includeMain, int season) const {
    // With no table, or no story that qualifies, nothing can be missing and the answer is true.
    if (!context_.stories) return true;
    const int level = PlayerLevel(season);
    for (const Story& story : *context_.stories) {
        // Stories above the player's level in this season cannot hold the player back.
        if (story.seasonType != season || story.level > level) continue;
        if (!(story.isNecessary || (includeMain && story.isMain))) continue;
        if (!EntryOf(story.id)) return false;
    }
    return true;
}

bool StoryRules::CheckCompletePercent(int season) const {
    const int level = PlayerLevel(season);
    const int count = CollectedUpTo(level, season);
    Log::I("{0} {1}", level, season);
    const Level* row = context_.levelRow ? context_.levelRow(level, season) : nullptr;
    // Despite the method's name this compares a count: with mainCondition 12 at level 3, twelve
    // collected entries from levels up to 3 are enough. A missing level row gives false.
    return row && count >= row->mainCondition;
}

std::vector<const Story*> StoryRules::FilterMatchMemoeryRule(const std::vector<const Story*>& stories) const {
    std::vector<const Story*> kept;
    for (const Story* story : stories) {
        const Collect* entry = EntryOf(story->id);
        // Keeps collected stories with a count below 3: a count of 2 stays, a count of 3 or no
        // entry at all drops out.
        if (entry && entry->count < 3) kept.push_back(story);
    }
    return kept;
}

std::vector<const Story*> StoryRules::FilterMatchMailRule(const std::vector<const Story*>& stories) const {
    std::vector<const Story*> kept;
    // An ending of -1 has no letter and is never missing, so a story with -1 for both endings is
    // dropped by this filter.
    const auto missing = [this](int letter) { return letter != -1 && !HasAny(context_.visibleMailIds, letter); };
    for (const Story* story : stories) {
        if (missing(story->ending1) || missing(story->ending2)) kept.push_back(story);
    }
    return kept;
}

const Story* StoryRules::GetRandomStoryByLevel(int season, const Level& levelRow, int blankId, int itemId) const {
    if (!context_.stories) {
        Log::E("GetRandomStoryByLevel: there is no story table");
        return nullptr;
    }
    const std::vector<Story>& stories = *context_.stories;
    const Constants& k = context_.constants;

    // 1. The very first story.
    if (context_.collection.empty()) {
        // An empty collection settles the pick here, whatever the level row, blank or item.
        if (const Story* first = StoryOf(k.firstStoryId)) return first;
        Log::E("Error First Story Id");
        return nullptr;
    }

    // A level row of another season would pick among the wrong stories: take
    // this season's row of the same level, or refuse.
    const Level* row = &levelRow;
    if (levelRow.season != season) {
        row = context_.levelRow ? context_.levelRow(levelRow.level, season) : nullptr;
        if (!row) {
            Log::E("GetRandomStoryByLevel: level row " + std::to_string(levelRow.id) + " is not of season " +
                   std::to_string(season));
            return nullptr;
        }
        Log::W("Level row {0} is not of season {1}; its level's row {2} is used", levelRow.id, season, row->id);
    }

    const int playerLevel = PlayerLevel(season);

    // 2. The level's main story, once its conditions hold.
    const bool necessary = CheckAllNecessary(false, season);
    const bool percent = CheckCompletePercent(season);
    // The necessary check above leaves main stories out, since the main story to be unlocked here
    // would otherwise wait for itself. The search below goes by the player's level, not the
    // carving's row.
    if (necessary && percent) {
        Log::I("达到解锁调节出主线， 否则随机一个非主线 ");
        for (const Story& story : stories) {
            if (story.isMain && story.level == playerLevel && story.seasonType == season) return &story;
        }
        Log::E("No main story of level {0} in season {1}; another story of the level comes", playerLevel, season);
    }

    // 3. The level's other stories.
    std::vector<const Story*> candidates;
    // Here the row's level counts, which can differ from the player's.
    for (const Story& story : stories) {
        if (story.level == row->level && !story.isMain && story.seasonType == season) candidates.push_back(&story);
    }

    // 4. A necessary story not yet collected may be forced.
    if (CheckCompletePercent(season)) {
        for (const Story* story : candidates) {
            // Each missing necessary story gets its own roll in table order, so an earlier one has
            // the first chance. As the comparison is inclusive, even a chance of 0 forces the
            // story on a draw of 0.
            if (!story->isNecessary || EntryOf(story->id)) continue;
            if (RandomDraw::Range(0, kForcedDrawRange) <= k.forcedChance) {
                Log::I("如果有必须触发但没有触发的非主线故事 ");
                return story;
            }
        }
    }

    // 5. Weight factors of uncollected (u) and collected (c) stories.
    float collected = season == 1 ? k.collectedSeason1 : k.collectedSeason2;
    float uncollected = k.uncollected;
    bool sureItem = false;
    if (itemId != kNoItem) {
        const std::optional<int> type = context_.itemType ? context_.itemType(itemId) : std::nullopt;
        // An unknown item has no type and matches none of these branches, so the plain factors
        // stay as they do for any other type.
        if (type == 2) {
            uncollected = k.uncollectedItem;
        } else if (type == 3) {
            // One roll decides between two effects: success boosts collected stories, failure
            // applies the item factor to uncollected ones.
            if (RandomDraw::Range(0, kForcedDrawRange) < k.itemRollChance) {
                uncollected = k.uncollected;
                collected = k.collectedBoost;
            } else {
                uncollected = k.uncollectedItem;
            }
        } else if (type == 5) {
            sureItem = true;
            uncollected = 1.0f;
            // Collected stories come out at 0 here, but PickWeighted() lifts them to 1 if they
            // have a basic weight, so they stay possible though unlikely.
            collected = 0.0f;
        }
    }
    // The test for a positive factor keeps the sure item's 0 from being overwritten by the boost.
    if (season == 1 && row->level == 1 && collected > 0.0f) collected = k.collectedBoost;

    // 6. The sure item draws from every level so far.
    if (sureItem) {
        // The list is rebuilt because the earlier one held a single level, while this item reaches
        // all levels up to the player's.
        candidates.clear();
        for (const Story& story : stories) {
            if (story.level <= playerLevel && !story.isMain && story.seasonType == season) candidates.push_back(&story);
        }
        Log::I("使用了必出道具，筛选所有小于当前等级的非主线故事");
        int inSeason = 0;
        for (const Story& story : stories) inSeason += story.seasonType == season ? 1 : 0;
        int collectedInSeason = 0;
        for (const Collect& entry : context_.collection) {
            const Story* story = StoryOf(entry.storyId);
            collectedInSeason += story && story->seasonType == season ? 1 : 0;
        }
        // Main stories count on both sides, so 40 stories in the season need 40 entries. Once all
        // are collected, stories with a low count come first, then those with an unseen letter; if
        // both filters come back empty the full list stays.
        if (collectedInSeason == inSeason) {
            std::vector<const Story*> memories = FilterMatchMemoeryRule(candidates);
            if (!memories.empty()) {
                Log::I("全收集， 匹配必出回忆规则 {0}", memories.size());
                candidates = std::move(memories);
            } else {
                std::vector<const Story*> letters = FilterMatchMailRule(candidates);
                if (!letters.empty()) {
                    Log::I("全收集， 匹配必出信件规则 {0}", letters.size());
                    candidates = std::move(letters);
                }
            }
        }
    }

    // PickWeighted() falls back to the first candidate, so it must never get an empty list.
    if (candidates.empty()) {
        Log::E("GetRandomStoryByLevel: no story of level {0} in season {1} to bring", row->level, season);
        return nullptr;
    }
    return PickWeighted(candidates, *row, blankId, itemId, uncollected, collected, sureItem);
}

const Story* StoryRules::PickWeighted(const std::vector<const Story*>& candidates, const Level& row, int blankId,
                                      int itemId, float uncollected, float collected, bool sureItem) const {
    const Constants& k = context_.constants;
    // 7. The calendar when the Tarrow comes back.
    const float work = context_.hasWife ? k.mateWorkFactor : 1.0f;
    const float away = context_.hasWife ? k.mateAwayFactor : 1.0f;
    // Each span is scaled and cut to a whole number on its own. With makeTime 600, waitTime 1000
    // and factors 0.5 and 0.75, the return is 300 + 750 = 1050 after now; without a wife it is
    // 1600.
    const std::int64_t back = context_.clockIgnoringPause + static_cast<std::int64_t>(work * static_cast<float>(row.makeTime)) +
                              static_cast<std::int64_t>(away * static_cast<float>(row.waitTime));
    int backSeason = 1;
    int backTime = 1;
    // Without a calendar the return counts as season 1, time 1.
    if (context_.calendarAt) context_.calendarAt(back, backSeason, backTime);

    // 8. Weights and their running sums.
    std::vector<std::int64_t> sums;
    sums.reserve(candidates.size());
    // The sum is 64-bit so that many large weights cannot overflow it; it is capped to the int
    // range for the draw.
    std::int64_t sum = 0;
    for (const Story* story : candidates) {
        int w = story->basicWeight;
        // A value of -1 fits any season or time of day, and both must fit for the surrounding
        // weight to be added.
        if ((story->season == -1 || story->season == backSeason) && (story->daynight == -1 || story->daynight == backTime)) {
            w += story->surroundingWeight;
        }
        if (story->type == blankId) w += story->typeWeight;
        if (itemId != kNoItem && (itemId == kAnyItem || itemId == story->extra)) w += story->extraWeight;
        const bool isCollected = EntryOf(story->id) != nullptr;
        const float r = isCollected ? collected : uncollected;
        // Bonuses are added before the factor is applied. A basic weight of 10 with surrounding 20
        // and type 5 makes 35, which a factor of 0.5 turns into 17; the sure item would make it 85
        // before its factor.
        int weight = static_cast<int>(r * static_cast<float>(sureItem ? w + 50 : w));
        // A story with a basic weight keeps at least 1, so a small or zero factor does not remove
        // it from the draw.
        if (weight == 0 && story->basicWeight != 0) weight = 1;
        Log::E("{0} {1} {2} {3}", story->id, weight, isCollected, r);
        // A negative weight counts as 0, which keeps the sums from ever falling, as the search
        // below requires.
        sum += std::max(weight, 0);
        sums.push_back(sum);
    }

    // 9. The draw.
    const int x = RandomDraw::Range(0, static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max())));
    // A story of weight 0 repeats the sum before it and is passed over: sums 5, 5, 12 with x = 5
    // give the third story.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (sums[i] > x) {
            Log::I("随机触发的非主线故事 ");
            return candidates[i];
        }
    }
    // 10. Every weight was 0.
    Log::E("GetRandomStoryByLevel unreachable here ");
    return candidates.front();
}
