/*
 * Leads from the resource bar's bag button to an item in the bag and then to the use button. The
 * bag reports an opened detail through a single callback, so the step wraps that callback while it
 * waits and puts the old one back afterwards. Step1 stores the bag reference that the cell search,
 * the scroll lock and the hook all read. OnStop undoes the lock and the hook, whichever stage the
 * step ended in.
 */
#include "screens/tutorial/Guide6Step.h"

#include "engine/ui/scroll/RecyclingListView.h"
#include "engine/ui/scroll/ScrollRect.h"
#include "framework/manager/UIMgr.h"
#include "framework/widgets/ItemDataView.h"
#include "screens/bag/BagListItem.h"
#include "screens/bag/BagPanel.h"
#include "screens/resbar/ResToolPanel.h"
#include "screens/tutorial/GuideSteps2To6.h"

using guidesteps::RectOf;

void Guide6Step::OnStart() {
    bag_ = nullptr;
    useBtn_ = nullptr;
    Run(Step0());
}

// Both calls are harmless if the bag was never opened. The unhooking also resets hooked_, which
// OnStart does not do.
void Guide6Step::OnStop() {
    SetListScroll(true);
    UnhookDetail();
}

void Guide6Step::SetListScroll(bool enabled) {
    BagPanel* bag = bag_.Get();
    engine::RecyclingListView* list = bag ? bag->bagListView.Get() : nullptr;
    if (engine::ScrollRect* scroll = list ? list->scrollRect() : nullptr) scroll->SetVertical(enabled);
}

engine::Routine Guide6Step::Step0() {
    HoldSceneTaps(true);
    ShowFrame(0, false);
    ShowMask(false);
    ShowSpotlight(true);
    // Polls without a time limit: the step stays at this point until the resource bar exists.
    co_await engine::WaitUntil{[] { return UIMgr::GetPanel<ResToolPanel>() != nullptr; }};
    ResToolPanel* bar = UIMgr::GetPanel<ResToolPanel>();
    engine::RectTransform* bagBtn = bar ? RectOf(bar->bagBtn.Get()) : nullptr;
    if (!bagBtn) {
        ShowLog("guide 6: no bag button");
        Cancel();
        co_return;
    }
    // The resource bar's own bag button opens the bag.
    WaitPanel(GameSystemEvents::OnPanelShow, std::string(BagPanel::NAME), [this] { Run(Step1()); });
    PointAt(0, bagBtn, 1.0f);
}

// Goes through the shown rows and their items, skipping id -1. Shown ids -1, 30002, 40001 give the
// cell of 40001, found at once; -1, 30002, 30005 give 30002, the first one remembered. With no
// usable cell the result is null and Step1 cancels.
BagListItem* Guide6Step::PickCell() const {
    BagPanel* bag = bag_.Get();
    engine::RecyclingListView* list = bag ? bag->bagListView.Get() : nullptr;
    if (!list) return nullptr;
    BagListItem* first = nullptr;
    for (engine::ListCell* cell : list->ShownCells()) {
        auto* row = dynamic_cast<MultiDataItem*>(cell);
        if (!row) continue;
        for (const engine::Ref<ItemDataView>& item : row->items) {
            auto* bagCell = dynamic_cast<BagListItem*>(item.Get());
            if (!bagCell || bagCell->ItemId() == -1) continue;
            if (bagCell->ItemId() == kPreferredItem) return bagCell;
            if (!first) first = bagCell;
        }
    }
    return first;
}

engine::Routine Guide6Step::Step1() {
    ShowFrame(0, false);
    ShowMask(false);
    co_await Pause(kBagPause);
    BagPanel* bag = UIMgr::GetPanel<BagPanel>();
    if (!bag) {
        ShowLog("guide 6: no bag");
        Cancel();
        co_return;
    }
    bag_ = bag;
    WatchPanelGone(std::string(BagPanel::NAME));
    BagListItem* cell = PickCell();
    engine::RectTransform* icon = cell ? RectOf(cell->Icon.Get()) : nullptr;
    if (!icon) {
        ShowLog("guide 6: the bag shows no item");
        Cancel();
        co_return;
    }
    // Locked so that the pointed cell stays under its frame; BagItemDetailShow or OnStop unlocks
    // it.
    SetListScroll(false);
    HookDetail();
    PointAt(1, icon, 1.0f);
}

void Guide6Step::HookDetail() {
    BagPanel* bag = bag_.Get();
    // Hooking twice would save the step's own wrapper as the previous callback, and unhooking
    // would then leave that wrapper on the bag.
    if (!bag || hooked_) return;
    previousDetail_ = bag->ItemDetailShow;
    const engine::Ref<Guide6Step> self(this);
    // The wrapper holds its own copy, as UnhookDetail clears the member while the wrapper may
    // still be running.
    std::function<void(const Attachment&)> previous = previousDetail_;
    bag->ItemDetailShow = [self, previous](const Attachment& item) {
        // The bag's earlier callback runs first, so its work on the detail is done before the step
        // moves on to the use button.
        if (previous) previous(item);
        if (Guide6Step* step = self.Get(); step && step->IsRunning()) step->BagItemDetailShow();
    };
    hooked_ = true;
}

void Guide6Step::UnhookDetail() {
    if (!hooked_) return;
    hooked_ = false;
    // The bag copies its callback before calling it, so it may be replaced from inside the call.
    if (BagPanel* bag = bag_.Get()) bag->ItemDetailShow = previousDetail_;
    previousDetail_ = nullptr;
}

void Guide6Step::BagItemDetailShow() {
    // The flag lets one detail through: UnhookDetail clears it below, so a repeated call cannot
    // start Step2 again.
    if (!hooked_) return;
    SetListScroll(true);
    UnhookDetail();
    Step2();
}

void Guide6Step::Step2() {
    HoldSceneTaps(true);
    ShowFrame(1, false);
    ShowMask(false);
    ShowSpotlight(true);
    BagPanel* bag = bag_.Get();
    engine::Button* use = bag ? bag->useBtn.Get() : nullptr;
    if (!use) {
        Cancel();
        return;
    }
    // Remembered so that OnUseBtnClick can remove its listener from this same button.
    useBtn_ = use;
    AddTap(use, engine::Button::ClickListener::Bind(this, &Guide6Step::OnUseBtnClick));
    PointAt(2, RectOf(use), 1.0f);
}

void Guide6Step::OnUseBtnClick() {
    RemoveTap(useBtn_.Get(), engine::Button::ClickListener::Bind(this, &Guide6Step::OnUseBtnClick));
    HoldSceneTaps(false);
    Finish();
}
