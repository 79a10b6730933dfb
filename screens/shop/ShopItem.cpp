/*
 * Fills one shop offer from a Goods value and the table row its goodsItemId leads to. SetItemData
 * keeps copies of both and makes the icon object the click data, so that the shop can place its
 * marker on the tapped picture.
 */
#include "screens/shop/ShopItem.h"

#include "core/tables/DocModel.h"
#include "core/tables/models/GoodsItemModel.h"
#include "engine/core/data/ComponentFields.h"
#include "framework/localisation/AtlasManager.h"

void ShopItem::SetItemData(const std::any& data, int index, int curIdx) {
    ItemDataView::SetItemData(data, index, curIdx);
    const Goods* goods = std::any_cast<Goods>(&data);
    if (!goods) return;
    _Goods = *goods;
    const GoodsItem* row = GoodsItemModel::Instance().GetGoodsItemById(goods->goodsItemId);
    // An id without a table row still fills the cell: icon, name and price are cleared, while the
    // count and the sold mark come from the Goods itself.
    _Item = row ? std::optional<GoodsItem>(*row) : std::nullopt;
    ClickData = icon ? engine::Ref<engine::GameObject>(icon->gameObject()) : engine::Ref<engine::GameObject>();
    if (engine::Image* picture = icon.Get()) {
        AtlasManager* atlases = AtlasManager::Instance();
        picture->SetSprite(atlases && row ? atlases->GetIconById(row->icon) : nullptr);
        // Comes after SetSprite, because the native size is that of the current sprite.
        picture->SetNativeSize();
    }
    if (engine::Text* text = itemName.Get()) text->SetText(row ? DocModel::Instance().GetDocFastById(row->name) : "");
    if (engine::Text* text = needNum.Get()) text->SetText(row ? std::to_string(row->consume) : "");
    if (engine::Text* text = itemCount.Get()) text->SetText(std::to_string(goods->count));
    // State 0 means for sale and any other value sold; just one of the two groups is active.
    const bool sold = goods->state != 0;
    if (engine::GameObject* group = requireRoot.Get()) group->SetActive(!sold);
    if (engine::GameObject* mark = soldOutRoot.Get()) mark->SetActive(sold);
}

void ShopItem::Deserialize(const engine::ComponentFields& fields) {
    ItemDataView::Deserialize(fields);
    fields.ReadRef("icon", icon);
    fields.ReadRef("itemName", itemName);
    fields.ReadRef("needNum", needNum);
    fields.ReadRef("itemCount", itemCount);
    fields.ReadRef("requireRoot", requireRoot);
    fields.ReadRef("soldOutRoot", soldOutRoot);
}
