/*
 * Counts and finds level rows by scanning the table, since a level number is unique only together
 * with its season.
 */
#include "core/tables/models/LevelModel.h"

#include <algorithm>

// This equals the highest level number only while a season's levels run from 1 without gaps or
// duplicates.
int LevelModel::GetMaxLevel(int season) const {
    return static_cast<int>(std::count_if(Rows().begin(), Rows().end(),
                                          [season](const Level& row) { return row.season == season; }));
}

const Level* LevelModel::GetConditionBylevel(int level, int season) const {
    for (const Level& row : Rows()) {
        if (row.level == level && row.season == season) return &row;
    }
    return nullptr;
}
