/*
 * Shows the title and items handed over in CDKeyRewardPanelData. InitUI gathers the four cell
 * references into itemList, and OnShow walks that list to fill or hide each cell, so InitUI has to
 * run first.
 */
#include "screens/settings/CDKeyRewardPanel.h"

#include "engine/core/data/ComponentFields.h"
#include "framework/log/Log.h"
#include "framework/util/UGUIHelper.h"

void CDKeyRewardPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("title", title);
    fields.ReadRef("oK", oK);
    fields.ReadRef("bagListItem1", bagListItem1);
    fields.ReadRef("bagListItem2", bagListItem2);
    fields.ReadRef("bagListItem3", bagListItem3);
    fields.ReadRef("bagListItem4", bagListItem4);
}

void CDKeyRewardPanel::InitUI(const UIDataPtr& data) {
    (void)data;
    // The position in this list decides which item a cell gets: bagListItem1 takes items[0],
    // bagListItem4 takes items[3].
    itemList = {bagListItem1, bagListItem2, bagListItem3, bagListItem4};
    UGUIHelper::AddOnClickEvent(oK.Get(), engine::Button::ClickListener::Bind(this, &CDKeyRewardPanel::OnOKBtnClick));
}

void CDKeyRewardPanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    _Data = DataAs<CDKeyRewardPanelData>(data);
    if (!_Data) _Data = std::make_shared<CDKeyRewardPanelData>();
    if (engine::Text* text = title.Get()) text->SetText(_Data->title);
    for (std::size_t i = 0; i < itemList.size(); ++i) {
        ItemDataView* cell = itemList[i].Get();
        if (!cell) continue;
        // With two items, cells 0 and 1 are switched on and filled while 2 and 3 are switched off.
        // Items past the last cell are not drawn.
        const bool shown = i < _Data->items.size();
        cell->gameObject()->SetActive(shown);
        // The any holds an Attachment, the exact type RewardItemCell casts to. The -1 equals no
        // cell's index, so none counts as the current one.
        if (shown) cell->SetItemData(std::any(_Data->items[i]), static_cast<int>(i), -1);
    }
}

void CDKeyRewardPanel::OnOKBtnClick() { CloseSelf(); }

void CDKeyRewardPanel::ClearUIComponents() {
    itemList.clear();
    title = nullptr;
    oK = nullptr;
    bagListItem1 = nullptr;
    bagListItem2 = nullptr;
    bagListItem3 = nullptr;
    bagListItem4 = nullptr;
}

void CDKeyRewardPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E("[ CDKeyRewardPanel:] does not take messages: " + std::to_string(eventId));
}
