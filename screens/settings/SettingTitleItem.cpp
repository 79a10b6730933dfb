/*
 * Draws a credits heading from a Staff value: the text is looked up at the row's title number plus
 * 1000, so title 3 shows text 1003, and the cell takes its index as sibling position.
 */
#include "screens/settings/SettingTitleItem.h"

#include "core/tables/DocModel.h"
#include "core/tables/rows/Staff.h"
#include "engine/core/data/ComponentFields.h"

void SettingTitleItem::Deserialize(const engine::ComponentFields& fields) {
    ItemDataView::Deserialize(fields);
    fields.ReadRef("title", title);
}

void SettingTitleItem::SetItemData(const std::any& data, int index, int curIdx) {
    ItemDataView::SetItemData(data, index, curIdx);
    const Staff* row = std::any_cast<Staff>(&data);
    if (!row) return;
    if (engine::Text* text = title.Get()) text->SetText(DocModel::Instance().GetDocFastById(row->title + kTitleDocOffset));
    transform()->SetSiblingIndex(index);
}
