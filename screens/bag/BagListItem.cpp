/*
 * Binds one bag cell to an owned item. Each call first drops the previous item, then either hides
 * the cell or keeps copies of the new entry and its table row.
 */
#include "screens/bag/BagListItem.h"

#include "core/tables/DocModel.h"
#include "core/tables/models/ItemModel.h"
#include "engine/core/data/ComponentFields.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/log/Log.h"

void BagListItem::Deserialize(const engine::ComponentFields& fields) {
    ItemDataView::Deserialize(fields);
    fields.ReadRef("Icon", Icon);
    fields.ReadRef("Name", Name);
    fields.ReadRef("Desc", Desc);
    fields.ReadRef("OwnNum", OwnNum);
}

void BagListItem::SetItemData(const std::any& data, int index, int curIdx) {
    ItemDataView::SetItemData(data, index, curIdx);
    // Cleared before the lookup, so that on the early return ItemId() gives -1 and not the id of
    // the item the recycled cell showed before.
    _Attachment.reset();
    _Item.reset();
    engine::Image* icon = Icon.Get();
    // ClickData holds a Ref<GameObject>, empty without an icon; BagPanel casts to exactly this
    // type, so the two must change together.
    ClickData = engine::Ref<engine::GameObject>(icon ? icon->gameObject() : nullptr);
    const auto* owned = std::any_cast<Attachment>(&data);
    const Item* row = owned ? ItemModel::Instance().GetItemById(owned->itemid) : nullptr;
    if (!row) {
        Log::W("BagListItem: no item row for {0}", owned ? owned->itemid : -1);
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    _Attachment = *owned;
    _Item = *row;
    Log::I("{0} {1}", row->id, row->descServer);
    if (engine::Text* text = Name.Get()) text->SetText(DocModel::Instance().GetDocFastById(row->name));
    if (engine::Text* text = OwnNum.Get()) text->SetText(std::to_string(owned->num));
    if (icon) {
        AtlasManager* atlases = AtlasManager::Instance();
        icon->SetSprite(atlases ? atlases->GetIconById(row->icon) : nullptr);
        icon->SetNativeSize();
    }
}
