#pragma once
// One offer of the merchant's shop: its icon, name, price and the amount
// offered, or the sold-out mark once it is sold. Its icon object is the
// click data the shop receives with a tap.
//
// Template fields (references): "itemBtn" (button), "icon" (image),
// "itemName", "needNum", "itemCount" (texts), "requireRoot" (the price
// group), "soldOutRoot" (the sold-out mark).
#include <any>
#include <optional>

#include "core/records/Goods.h"
#include "core/tables/rows/GoodsItem.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/widgets/ItemDataView.h"

class ShopItem : public ItemDataView {
public:
    Goods _Goods;
    std::optional<GoodsItem> _Item;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> itemName;
    engine::Ref<engine::Text> needNum;
    engine::Ref<engine::Text> itemCount;
    engine::Ref<engine::GameObject> requireRoot;
    engine::Ref<engine::GameObject> soldOutRoot;

    // data: a Goods.
    void SetItemData(const std::any& data, int index, int curIdx) override;

    void Deserialize(const engine::ComponentFields& fields) override;
};
