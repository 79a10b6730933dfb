// StoryModel's rules over the running game.
#include "core/game/GameManager.h"
#include "core/game/rules/StoryRules.h"
#include "core/tables/models/ItemModel.h"
#include "core/tables/models/LevelModel.h"
#include "core/tables/models/StoryModel.h"

namespace {

// Takes a new snapshot for each rule call, so the rules see the current collection, levels and
// constants. The story rows are only pointed to and must outlive the context; the collection is
// the context's own.
StoryRules::Context GameContext(const std::vector<Story>& stories) {
    StoryRules::Context context;
    context.stories = &stories;
    // Without a game manager the defaults stay: level 1, no second-season level and an empty
    // collection, which makes a story pick return the first story. Without GameInfo only the
    // levels and the wife flag keep their defaults.
    if (GameManager* game = GameManager::Instance()) {
        context.collection = game->GetCollect();
        if (game->GameInfo) {
            context.level = game->GameInfo->Level;
            context.level2 = game->GameInfo->Level2;
            context.hasWife = game->GameInfo->HasWife;
        }
        context.clockIgnoringPause = game->GetCurrentTime(true);
        for (const VisitorMailDetail& mail : game->GetVisitorMail()) context.visibleMailIds.push_back(mail.id);
        // The callback holds the bare game pointer, so the context is meant to be used within the
        // call that built it.
        context.calendarAt = [game](std::int64_t time, int& season, int& timeOfDay) {
            // GetFutureTime also fills in a weather, which the rules do not use.
            int weather = 1;
            game->GetFutureTime(time, season, timeOfDay, weather);
        };
    }
    // The lookups below go to the table models and need no running game, so they are set in either
    // case.
    context.itemType = [](int itemId) -> std::optional<int> {
        const Item* item = ItemModel::Instance().GetItemById(itemId);
        return item ? std::optional<int>(item->type) : std::nullopt;
    };
    context.levelRow = [](int level, int season) { return LevelModel::Instance().GetConditionBylevel(level, season); };
    context.constants = StoryRules::Constants::FromTable();
    return context;
}

}  // namespace

const Story* StoryModel::GetRandomStoryByLevel(int season, const Level& row, int blankId, int itemId) const {
    // The result points into Rows(), not into the temporary StoryRules, so it stays good after
    // this statement.
    return StoryRules(GameContext(Rows())).GetRandomStoryByLevel(season, row, blankId, itemId);
}

bool StoryModel::CheckConditionForNextLevel(bool includeMain, int season) const {
    return StoryRules(GameContext(Rows())).CheckConditionForNextLevel(includeMain, season);
}

bool StoryModel::CheckAllNecessary(bool includeMain, int season) const {
    return StoryRules(GameContext(Rows())).CheckAllNecessary(includeMain, season);
}

bool StoryModel::CheckCompletePercent(int season) const {
    return StoryRules(GameContext(Rows())).CheckCompletePercent(season);
}

std::vector<const Story*> StoryModel::FilterMatchMemoeryRule(const std::vector<const Story*>& stories) const {
    return StoryRules(GameContext(Rows())).FilterMatchMemoeryRule(stories);
}

std::vector<const Story*> StoryModel::FilterMatchMailRule(const std::vector<const Story*>& stories) const {
    return StoryRules(GameContext(Rows())).FilterMatchMailRule(stories);
}
