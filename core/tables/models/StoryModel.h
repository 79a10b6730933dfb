#pragma once
// The visitors' stories: lookups and counts over the table, and the rules
// that choose a carving's story and decide a level rise. The rules read the
// running game (collection, levels, letters, calendar) and are defined with
// it, in core/game/rules.
#include <vector>

#include "core/tables/TableModel.h"
#include "core/tables/rows/Level.h"
#include "core/tables/rows/Story.h"

class StoryModel : public TableModel<StoryModel, StoryTable> {
public:
    const Story* GetStoryById(int id) const { return FindById(id); }
    const Story* GetStoryByStoryId(int id) const { return FindById(id); }
    // The first story one of whose endings is that letter.
    const Story* GetStoryIdByEnding(int endingId) const;
    const std::vector<Story>& GetAllStory() const { return Rows(); }

    int GetAllStoryCount(int season) const;
    int GetStoryCountByLevel(int level, int season) const;
    int GetSpecialStoryCount(int season) const;
    // Stories below 1000 belong to season 1; the table is not consulted.
    static int GetSeasonByStoryId(int id) { return id < 1000 ? 1 : 2; }

    // The story a carving brings (season 1 or 2, the picked level row, the
    // blank, the bag item or -1); none, logged, when there is nothing to bring.
    const Story* GetRandomStoryByLevel(int season, const Level& row, int blankId, int itemId) const;
    bool CheckConditionForNextLevel(bool includeMain, int season) const;
    bool CheckAllNecessary(bool includeMain, int season) const;
    bool CheckCompletePercent(int season) const;
    std::vector<const Story*> FilterMatchMemoeryRule(const std::vector<const Story*>& stories) const;
    std::vector<const Story*> FilterMatchMailRule(const std::vector<const Story*>& stories) const;

private:
    friend class TableModel<StoryModel, StoryTable>;
    StoryModel() = default;
};
