/*
 * Fills one row of the item picker from a type-erased Attachment, looking up its icon, name and
 * description in the item and text tables. An itemid of -1 gives the "nothing" row with its fixed
 * words, while an unknown id or a payload of another type leaves the row blank.
 */
#include "screens/bag/AttachmentItem.h"

#include "core/records/Attachment.h"
#include "core/tables/DocModel.h"
#include "core/tables/models/ItemModel.h"
#include "engine/core/data/ComponentFields.h"
#include "framework/localisation/AtlasManager.h"

void AttachmentItem::Deserialize(const engine::ComponentFields& fields) {
    ItemDataView::Deserialize(fields);
    fields.ReadRef("icon", icon);
    fields.ReadRef("num", num);
    fields.ReadRef("itemName", itemName);
    fields.ReadRef("itemDesc", itemDesc);
    fields.ReadRef("selected", selected);
}

void AttachmentItem::SetItemData(const std::any& data, int index, int curIdx) {
    ItemDataView::SetItemData(data, index, curIdx);
    // Set before the early return below, so the "nothing" row can carry the selection mark too.
    if (engine::GameObject* mark = selected.Get()) mark->SetActive(index == curIdx);
    const auto* owned = std::any_cast<Attachment>(&data);
    const Item* row = owned && owned->itemid != -1 ? ItemModel::Instance().GetItemById(owned->itemid) : nullptr;
    engine::Image* image = icon.Get();
    if (!row) {
        // The old sprite stays in place and is only made transparent, which is why the filled path
        // has to set the colour back to white.
        if (image) image->SetColor(engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
        if (engine::Text* text = num.Get()) text->SetText("");
        if (engine::Text* text = itemName.Get()) text->SetText(owned && owned->itemid == -1 ? "空白" : "");
        if (engine::Text* text = itemDesc.Get()) text->SetText(owned && owned->itemid == -1 ? "什么也不放" : "");
        return;
    }
    if (image) {
        AtlasManager* atlases = AtlasManager::Instance();
        image->SetSprite(atlases ? atlases->GetIconById(row->icon) : nullptr);
        image->SetColor(engine::Color::White());
        image->SetNativeSize();
    }
    const DocModel& docs = DocModel::Instance();
    if (engine::Text* text = num.Get()) text->SetText(std::to_string(owned->num));
    if (engine::Text* text = itemName.Get()) text->SetText(docs.GetDocFastById(row->name));
    if (engine::Text* text = itemDesc.Get()) text->SetText(docs.GetDocFastById(row->desc));
}
