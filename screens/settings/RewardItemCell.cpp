/*
 * Fills one reward cell from an Attachment: the count comes from the record itself, the name and
 * icon from the item table row its itemid leads to.
 */
#include "screens/settings/RewardItemCell.h"

#include "core/records/Attachment.h"
#include "core/tables/DocModel.h"
#include "core/tables/models/ItemModel.h"
#include "engine/core/data/ComponentFields.h"
#include "framework/localisation/AtlasManager.h"

void RewardItemCell::Deserialize(const engine::ComponentFields& fields) {
    ItemDataView::Deserialize(fields);
    fields.ReadRef("Icon", Icon);
    fields.ReadRef("Name", Name);
    fields.ReadRef("OwnNum", OwnNum);
}

void RewardItemCell::SetItemData(const std::any& data, int index, int curIdx) {
    ItemDataView::SetItemData(data, index, curIdx);
    // The pointer form of any_cast gives null instead of throwing when the data is of another
    // type; the cell's texts and icon then stay as they are.
    const Attachment* entry = std::any_cast<Attachment>(&data);
    if (!entry) return;
    if (engine::Text* count = OwnNum.Get()) count->SetText(std::to_string(entry->num));
    const Item* row = ItemModel::Instance().GetItemById(entry->itemid);
    // An itemid without a table row clears the name, while the count above is still shown.
    if (engine::Text* name = Name.Get()) name->SetText(row ? DocModel::Instance().GetDocFastById(row->name) : "");
    engine::Image* icon = Icon.Get();
    AtlasManager* atlases = AtlasManager::Instance();
    // The icon fills the cell's box whatever the picture's size.
    if (icon && atlases && row) icon->SetSprite(atlases->GetIconById(row->icon));
}
