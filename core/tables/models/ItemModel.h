/*
 * Looks up bag item rows by id on the shared table base, giving null for an unknown id.
 */
#pragma once
// The bag items.
#include "core/tables/TableModel.h"
#include "core/tables/rows/Item.h"

class ItemModel : public TableModel<ItemModel, ItemTable> {
public:
    const Item* GetItemById(int id) const { return FindById(id); }

private:
    friend class TableModel<ItemModel, ItemTable>;
    ItemModel() = default;
};
