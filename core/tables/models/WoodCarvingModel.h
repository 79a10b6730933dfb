#pragma once
// The blanks and scents the player can order.
#include "core/tables/TableModel.h"
#include "core/tables/rows/WoodCarving.h"

class WoodCarvingModel : public TableModel<WoodCarvingModel, WoodCarvingTable> {
public:
    const WoodCarving* GetWoodCarvingById(int id) const { return FindById(id); }
    // The condition of the first row of that level, or 100.
    int GetConditionBylevel(int level) const;

private:
    friend class TableModel<WoodCarvingModel, WoodCarvingTable>;
    WoodCarvingModel() = default;
};
