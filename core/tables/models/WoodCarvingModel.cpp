/*
 * Filters the order table by level, type and season. The list methods return copies of the rows,
 * empty when nothing matches.
 */
#include "core/tables/models/WoodCarvingModel.h"

int WoodCarvingModel::GetConditionBylevel(int level) const {
    for (const auto& row : Rows()) {
        if (row.level == level) return row.condition;
    }
    return 100;
}

std::vector<WoodCarving> WoodCarvingModel::GetUnlockWooden(int level, int type, int season) const {
    std::vector<WoodCarving> rows;
    for (const auto& row : Rows()) {
        // Cumulative: level 3 also brings rows of levels 1 and 2, unlike the exact match in
        // GetPerfumeByLevel.
        if (row.level <= level && row.type == type && row.season == season) rows.push_back(row);
    }
    return rows;
}

std::vector<WoodCarving> WoodCarvingModel::GetPerfumeByLevel(int level, int season) const {
    std::vector<WoodCarving> rows;
    for (const auto& row : Rows()) {
        if (row.level == level && row.type == 2 && row.season == season) rows.push_back(row);
    }
    return rows;
}
