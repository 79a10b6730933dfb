/*
 * Feeds the staff rows, with their headings mixed in, to a recycling list and keeps track of the
 * selected row. InitList hands the list a callback that leads to ProvideRow, and FillList later
 * builds staffList and sets the row count. CurIdx is the shared selection: Select changes it, and
 * ProvideRow passes it to the member cells.
 */
#include "screens/settings/SettingMakerList.h"

#include "core/tables/models/StaffModel.h"
#include "engine/core/data/ComponentFields.h"
#include "framework/log/Log.h"
#include "framework/util/UGUIHelper.h"
#include "framework/widgets/ItemDataView.h"
#include "screens/settings/CreditRows.h"

void SettingMakerList::Deserialize(const engine::ComponentFields& fields) {
    UIElement::Deserialize(fields);
    fields.ReadRef("emptyBtn", emptyBtn);
    fields.ReadRef("loopList", loopList);
    fields.ReadRef("backBtn", backBtn);
}

void SettingMakerList::InitList() {
    if (engine::RecyclingListView* list = loopList.Get()) {
        // The list starts with no rows; the count follows in FillList. The Ref lets the callback
        // answer with null once this object is gone.
        list->Initialize(0, [self = engine::Ref<SettingMakerList>(this)](engine::RecyclingListView& view, int index) {
            SettingMakerList* credits = self.Get();
            return credits ? credits->ProvideRow(view, index) : nullptr;
        });
    }
    using Listener = engine::Button::ClickListener;
    UGUIHelper::AddOnClickEvent(backBtn.Get(), Listener::Bind(this, &SettingMakerList::OnBackBtnClick));
    UGUIHelper::AddOnClickEvent(emptyBtn.Get(), Listener::Bind(this, &SettingMakerList::OnEmptyBtnClick));
}

void SettingMakerList::FillList() {
    // staffList has to be replaced before the count is set, because ProvideRow looks rows up in it
    // by list index.
    staffList = WithCreditHeaders(StaffModel::Instance().GetAllStaff());
    if (engine::RecyclingListView* list = loopList.Get()) list->SetItemCount(static_cast<int>(staffList.size()), true);
}

engine::ListCell* SettingMakerList::ProvideRow(engine::RecyclingListView& list, int index) {
    if (index < 0 || index >= static_cast<int>(staffList.size())) return nullptr;
    const Staff& row = staffList[static_cast<std::size_t>(index)];
    if (IsCreditHeader(row)) {
        engine::ListCell* cell = list.NewCell(kTitleCell);
        // A heading is given no selection whatever CurIdx is, so only member rows receive the real
        // one.
        if (auto* item = dynamic_cast<ItemDataView*>(cell)) item->SetItemData(std::any(row), index, kNoSelection);
        return cell;
    }
    engine::ListCell* cell = list.NewCell(kMemberCell);
    auto* item = dynamic_cast<ItemDataView*>(cell);
    if (!item) return cell;
    // A reused cell comes back already set up, so InitItem and the click handler are done once per
    // cell, while the data below is set each time.
    if (!item->initialized()) {
        item->SetInitialized();
        item->InitItem();
        item->onItemClick = [self = engine::Ref<SettingMakerList>(this)](int clicked, const std::any&) {
            if (SettingMakerList* credits = self.Get()) credits->Select(clicked);
        };
    }
    item->SetItemData(std::any(row), index, CurIdx);
    return cell;
}

void SettingMakerList::Select(int index) {
    // CurIdx is set before the refresh so that cells filled from now on get the new selection,
    // including rows scrolled into view later.
    CurIdx = index;
    if (engine::RecyclingListView* list = loopList.Get()) list->RefreshShownCells();
}

// No row has index -1, so selecting it clears the selection.
void SettingMakerList::OnEmptyBtnClick() { Select(kNoSelection); }

void SettingMakerList::OnBackBtnClick() { Hide(); }

void SettingMakerList::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E("SettingMakerList does not take messages: " + std::to_string(eventId));
}
