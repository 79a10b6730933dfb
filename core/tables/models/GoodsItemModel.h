#pragma once
// The merchant's goods.
#include "core/tables/TableModel.h"
#include "core/tables/rows/GoodsItem.h"

class GoodsItemModel : public TableModel<GoodsItemModel, GoodsItemTable> {
public:
    const GoodsItem* GetGoodsItemById(int id) const { return FindById(id); }

private:
    friend class TableModel<GoodsItemModel, GoodsItemTable>;
    GoodsItemModel() = default;
};
