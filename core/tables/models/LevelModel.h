#pragma once
// The carving levels of both story seasons.
#include "core/tables/TableModel.h"
#include "core/tables/rows/Level.h"

class LevelModel : public TableModel<LevelModel, LevelTable> {
public:
    const Level* GetLevelById(int id) const { return FindById(id); }
    // The number of level rows of the season.
    int GetMaxLevel(int season) const;
    // The first row of that level and season, or none.
    const Level* GetConditionBylevel(int level, int season) const;
    // The level row a carving of that season draws, weighted by the share of
    // each level's stories already collected; none (logged) when the season
    // has no rows or the player has no level in it. Defined with the game
    // rules, which read the collection.
    const Level* GetRandomLevel(int season, int level, int scentId, int itemId) const;

private:
    friend class TableModel<LevelModel, LevelTable>;
    LevelModel() = default;
};
