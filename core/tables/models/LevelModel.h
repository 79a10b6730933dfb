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

private:
    friend class TableModel<LevelModel, LevelTable>;
    LevelModel() = default;
};
