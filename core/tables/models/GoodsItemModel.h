#pragma once
// The merchant's goods.
#include <vector>

#include "core/records/Goods.h"
#include "core/tables/TableModel.h"
#include "core/tables/rows/GoodsItem.h"

class GoodsItemModel : public TableModel<GoodsItemModel, GoodsItemTable> {
public:
    const GoodsItem* GetGoodsItemById(int id) const { return FindById(id); }

    // A new list of offers for a merchant at that level and story season:
    // the level row's slot count (2 without a row) of regular goods, chosen
    // uniformly among those offered so far, then one extra offer picked by
    // weight when any extra weighs something.
    std::vector<Goods> GetRandomGoodsItemByLevel(int level, int season) const;

    // The same pick over given rows, for a slot count (the model's own rows
    // and level row above).
    static std::vector<Goods> PickGoods(const std::vector<GoodsItem>& rows, int level, int season, int slots);

private:
    friend class TableModel<GoodsItemModel, GoodsItemTable>;
    GoodsItemModel() = default;
};
