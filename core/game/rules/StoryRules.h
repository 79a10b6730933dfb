#pragma once
// The rules that choose which visitor's story a carving brings and when the
// player's level may rise, over a snapshot of what they read: the story
// table, the collection, the player's levels, the visible letters, the item
// kinds, the level rows, the calendar at a future time and the constants.
// StoryModel's rule methods build the snapshot from the running game.
//
// Every pick gives a story or a logged refusal (none): a missing first story,
// an empty candidate list or a level row that has no twin in the season is
// refused; a missing main story falls back to the level's other stories.
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/records/Collect.h"
#include "core/tables/rows/Level.h"
#include "core/tables/rows/Story.h"

class StoryRules {
public:
    static constexpr int kAnyItem = 30001;  // the item that favours every story's extra
    static constexpr int kNoItem = -1;

    struct Constants {
        int firstStoryId = 0;          // 1017
        int forcedChance = 0;          // 1001, per mille, inclusive
        float uncollected = 1.0f;      // 1002
        float uncollectedItem = 1.0f;  // 1007
        float collectedSeason2 = 1.0f; // 1003
        float collectedSeason1 = 1.0f; // 1203
        float collectedBoost = 1.0f;   // 1008
        int itemRollChance = 0;        // 1009, per mille
        float mateWorkFactor = 1.0f;   // 1028
        float mateAwayFactor = 1.0f;   // 1029

        static Constants FromTable();
    };

    struct Context {
        const std::vector<Story>* stories = nullptr;
        std::vector<Collect> collection;  // without -1 entries
        int level = 1;                    // season 1
        int level2 = 0;                   // season 2
        bool hasWife = false;
        std::int64_t clockIgnoringPause = 0;
        std::vector<int> visibleMailIds;
        // The item's kind, or nothing for an unknown item.
        std::function<std::optional<int>(int itemId)> itemType;
        // The first level row of that level and season, or null.
        std::function<const Level*(int level, int season)> levelRow;
        // Season and time of day at a game-clock time.
        std::function<void(std::int64_t time, int& season, int& timeOfDay)> calendarAt;
        Constants constants;
    };

    explicit StoryRules(Context context);
    StoryRules(const StoryRules&) = delete;
    StoryRules& operator=(const StoryRules&) = delete;

    // The story a carving of that season, level row, blank and bag item brings.
    const Story* GetRandomStoryByLevel(int season, const Level& row, int blankId, int itemId) const;

    bool CheckConditionForNextLevel(bool includeMain, int season) const;
    bool CheckAllNecessary(bool includeMain, int season) const;
    bool CheckCompletePercent(int season) const;
    std::vector<const Story*> FilterMatchMemoeryRule(const std::vector<const Story*>& stories) const;
    std::vector<const Story*> FilterMatchMailRule(const std::vector<const Story*>& stories) const;

private:
    int PlayerLevel(int season) const { return season == 1 ? context_.level : context_.level2; }
    const Collect* EntryOf(int storyId) const;
    const Story* StoryOf(int storyId) const;
    int CollectedUpTo(int level, int season) const;
    const Story* PickWeighted(const std::vector<const Story*>& candidates, const Level& row, int blankId,
                              int itemId, float uncollected, float collected, bool sureItem) const;

    Context context_;
    std::unordered_map<int, const Story*> byId_;
    std::unordered_map<int, const Collect*> entries_;
};
