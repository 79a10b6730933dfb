/*
 * Finds a wood grant by row id, not by advertisement count: the first advertisement is row 1001,
 * so callers pass the id.
 */
#pragma once
// Wood granted by the n-th wood advertisement.
#include "core/tables/TableModel.h"
#include "core/tables/rows/WoodReward.h"

class WoodRewardModel : public TableModel<WoodRewardModel, WoodRewardTable> {
public:
    const WoodReward* GetWoodRewardById(int id) const { return FindById(id); }

private:
    friend class TableModel<WoodRewardModel, WoodRewardTable>;
    WoodRewardModel() = default;
};
