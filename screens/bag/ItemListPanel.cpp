/*
 * Copies the caller's rows in OnShow, puts a row with id -1 in front of them and lets the list
 * pull its cells through ProvideRow. Taps change only mSelected, which indexes mRows and so counts
 * the added row. The callback runs from the back button alone, so a tap commits nothing until
 * then.
 */
#include "screens/bag/ItemListPanel.h"

#include "engine/core/data/ComponentFields.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/util/UGUIHelper.h"
#include "screens/bag/AttachmentItem.h"

void ItemListPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("itemList", itemList);
    fields.ReadRef("backBtn", backBtn);
}

void ItemListPanel::InitUI(const UIDataPtr& data) {
    (void)data;
    if (engine::RecyclingListView* list = itemList.Get()) {
        list->Initialize(0, [self = engine::Ref<ItemListPanel>(this)](engine::RecyclingListView& view, int index) {
            ItemListPanel* panel = self.Get();
            return panel ? panel->ProvideRow(view, index) : nullptr;
        });
    }
    UGUIHelper::AddOnClickEvent(backBtn.Get(),
                                engine::Button::ClickListener::Bind(this, &ItemListPanel::OnBackBtnClick));
}

void ItemListPanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    mRows.clear();
    mCallback = nullptr;
    int wanted = -1;
    if (const auto record = DataAs<ItemListPanelData>(data)) {
        mRows = record->itemList;
        wanted = record->selected;
        mCallback = record->callback;
    }
    // The added row shifts the caller's rows by one: with ids 7 and 9 and 9 wanted, mRows holds
    // -1, 7, 9 and mSelected becomes 2. An id that is not found leaves row 0 selected, and the
    // first of equal ids wins.
    mRows.insert(mRows.begin(), Attachment{-1, 0});
    mSelected = 0;
    for (std::size_t i = 0; i < mRows.size(); ++i) {
        if (mRows[i].itemid == wanted) {
            mSelected = static_cast<int>(i);
            break;
        }
    }
    if (engine::RecyclingListView* list = itemList.Get()) {
        list->SetItemCount(static_cast<int>(mRows.size()));
        list->RefreshShownCells();
    }
}

engine::ListCell* ItemListPanel::ProvideRow(engine::RecyclingListView& list, int index) {
    if (index < 0 || index >= static_cast<int>(mRows.size())) return nullptr;
    auto* cell = dynamic_cast<AttachmentItem*>(list.NewCell(kCellTemplate));
    if (!cell) return nullptr;
    // A reused cell keeps its click handler, so it is set up once; the row, index and selection
    // are given anew on each call.
    if (!cell->initialized()) {
        cell->InitItem();
        cell->onItemClick = [self = engine::Ref<ItemListPanel>(this)](int at, const std::any& clickData) {
            if (ItemListPanel* panel = self.Get()) panel->OnItemClick(at, clickData);
        };
        cell->SetInitialized();
    }
    cell->SetItemData(mRows[static_cast<std::size_t>(index)], index, mSelected);
    return cell;
}

void ItemListPanel::OnItemClick(int index, const std::any& clickData) {
    (void)clickData;
    if (index < 0 || index >= static_cast<int>(mRows.size())) return;
    mSelected = index;
    if (engine::RecyclingListView* list = itemList.Get()) list->RefreshShownCells();
}

void ItemListPanel::OnBackBtnClick() {
    const int itemId =
        mSelected >= 0 && mSelected < static_cast<int>(mRows.size()) ? mRows[static_cast<std::size_t>(mSelected)].itemid : -1;
    // The local copy keeps the function object alive even if the callback shows this panel again
    // and OnShow resets mCallback.
    const auto callback = mCallback;
    if (callback) callback(itemId);
    UIMgr::HidePanel(this);
}

void ItemListPanel::ClearUIComponents() {
    itemList = nullptr;
    backBtn = nullptr;
}

void ItemListPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E("ItemListPanel does not take messages: " + std::to_string(eventId));
}
