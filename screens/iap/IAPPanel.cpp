/*
 * Fills a recycling list with the store's products. OnShow takes the product list, filters it and
 * keeps the result in _Data; the list view then calls back into OnGetItemByIndex, which reads that
 * same vector, so the item count given to the list and the vector have to change together. The
 * global click mask is shared with other code, so ownsClickMask_ records whether this panel set
 * it, and hiding, closing and clearing each give it back through ReleaseClickMask.
 */
#include "screens/iap/IAPPanel.h"

#include <algorithm>

#include "core/game/GameManager.h"
#include "core/tables/models/IAPModel.h"
#include "engine/core/data/ComponentFields.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/util/UGUIHelper.h"
#include "screens/iap/IapItem.h"

namespace {

void Info(const std::string& line) { Log::I("[ IAPPanel:] " + line); }

}  // namespace

void IAPPanel::InitUI(const UIDataPtr& data) {
    _Data = DataAs<IAPPanelData>(data);
    if (!_Data) _Data = std::make_shared<IAPPanelData>();
    // The list starts with no items, as the products are only taken in OnShow. The callback holds
    // a Ref instead of a bare pointer, so a call that comes after the panel is gone yields no
    // cell.
    if (engine::RecyclingListView* list = iAPList.Get()) {
        list->Initialize(0, [self = engine::Ref<IAPPanel>(this)](engine::RecyclingListView& view, int index) {
            IAPPanel* panel = self.Get();
            return panel ? panel->OnGetItemByIndex(view, index) : nullptr;
        });
    }
    RegisterEvent(GameSystemEvents::IAPListUpdate, OnEvent::Bind(this, &IAPPanel::OnIAPListUpdate));
    UGUIHelper::AddOnClickEvent(backBtn.Get(), engine::Button::ClickListener::Bind(this, &IAPPanel::OnBackClick));
}

void IAPPanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    std::vector<IAP> products = IAPModel::Instance().GetIAPList();
    const GameManager* game = GameManager::Instance();
    // With no GameManager the season counts as closed. An id that is not in the list is passed
    // over.
    if (!game || game->openSeason2 != 1) {
        for (const int id : kSeasonTwoProducts) {
            const auto found = std::find_if(products.begin(), products.end(), [id](const IAP& p) { return p.id == id; });
            if (found != products.end()) products.erase(found);
        }
    }
    _Data->iapList = std::move(products);
    Info("products " + std::to_string(_Data->iapList.size()));
    if (engine::RecyclingListView* list = iAPList.Get()) {
        list->SetItemCount(static_cast<int>(_Data->iapList.size()), true);
        list->RefreshShownCells();
    }
    // A mask that is already set belongs to someone else and stays theirs: ownsClickMask_ remains
    // false, and hiding this panel will not clear it.
    if (!GameManager::ClickEventMask) {
        GameManager::ClickEventMask = true;
        ownsClickMask_ = true;
    }
}

// May be called repeatedly: hide, close and clearing can follow one another, and only the first
// call after taking the mask clears it.
void IAPPanel::ReleaseClickMask() {
    if (!ownsClickMask_) return;
    ownsClickMask_ = false;
    GameManager::ClickEventMask = false;
}

void IAPPanel::OnHide() {
    UIPanel::OnHide();
    ReleaseClickMask();
}

void IAPPanel::OnClose() {
    UIPanel::OnClose();
    ReleaseClickMask();
}

engine::ListCell* IAPPanel::OnGetItemByIndex(engine::RecyclingListView& list, int index) {
    if (!_Data || index < 0 || index >= static_cast<int>(_Data->iapList.size())) return nullptr;
    engine::ListCell* cell = list.NewCell(kCell);
    auto* item = dynamic_cast<IapItem*>(cell);
    if (!item) return cell;
    // Cells are reused for other rows, so the one-time setup runs only for a new cell, while the
    // row data is set each time.
    if (!item->initialized()) {
        item->InitItem();
        item->SetInitialized();
    }
    item->SetItemData(std::any(_Data->iapList[static_cast<std::size_t>(index)]), index, -1);
    return cell;
}

// Redraws the visible cells from the rows kept at the last OnShow; the list itself is not fetched
// again here.
void IAPPanel::OnIAPListUpdate(int key, const engine::Payload& param) {
    (void)key;
    (void)param;
    if (engine::RecyclingListView* list = iAPList.Get()) list->RefreshShownCells();
}

void IAPPanel::OnBackClick() { UIMgr::HidePanel<IAPPanel>(); }

void IAPPanel::ClearUIComponents() {
    if (engine::Button* button = backBtn.Get()) {
        UGUIHelper::RemoveListener(button, engine::Button::ClickListener::Bind(this, &IAPPanel::OnBackClick));
    }
    ReleaseClickMask();
    backBtn = nullptr;
    iAPList = nullptr;
}

void IAPPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E("[ IAPPanel:] does not take messages: " + std::to_string(eventId));
}

void IAPPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("iAPList", iAPList);
    fields.ReadRef("backBtn", backBtn);
}
