#pragma once
// The blanks and scents the player can order.
#include <vector>

#include "core/tables/TableModel.h"
#include "core/tables/rows/WoodCarving.h"

class WoodCarvingModel : public TableModel<WoodCarvingModel, WoodCarvingTable> {
public:
    const WoodCarving* GetWoodCarvingById(int id) const { return FindById(id); }
    // The condition of the first row of that level, or 100.
    int GetConditionBylevel(int level) const;
    // Rows of that type (1 blank, 2 scent) and season up to the level, in table order.
    std::vector<WoodCarving> GetUnlockWooden(int level, int type, int season) const;
    // The scents of that season unlocked at exactly that level.
    std::vector<WoodCarving> GetPerfumeByLevel(int level, int season) const;

private:
    friend class TableModel<WoodCarvingModel, WoodCarvingTable>;
    WoodCarvingModel() = default;
};
