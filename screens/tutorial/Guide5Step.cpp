/*
 * Points at the shop's first offer and ends at a tap on the circle button. Step0 waits for the
 * shop to settle, locks its list, places the frame and only then attaches the tap. OnWeakClick
 * undoes the lock and the tap before finishing, and OnStop unlocks the list if the step ends
 * early.
 */
#include "screens/tutorial/Guide5Step.h"

#include "engine/ui/scroll/RecyclingListView.h"
#include "engine/ui/scroll/ScrollRect.h"
#include "framework/manager/UIMgr.h"
#include "framework/widgets/ItemDataView.h"
#include "screens/shop/ShopPanel.h"
#include "screens/tutorial/GuideSteps2To6.h"

using guidesteps::RectOf;

void Guide5Step::OnStart() {
    shop_ = nullptr;
    Run(Step0());
}

void Guide5Step::OnStop() { SetListScroll(true); }

void Guide5Step::SetListScroll(bool enabled) {
    ShopPanel* shop = shop_.Get();
    engine::RecyclingListView* list = shop ? shop->listView.Get() : nullptr;
    if (engine::ScrollRect* scroll = list ? list->scrollRect() : nullptr) scroll->SetVertical(enabled);
}

engine::Routine Guide5Step::Step0() {
    ShowFrame(0, false);
    ShowMask(true);
    ShowSpotlight(false);
    co_await Pause(kShowPause);
    ShopPanel* shop = UIMgr::GetPanel<ShopPanel>();
    if (!shop) {
        ShowLog("guide 5: no shop");
        Cancel();
        co_return;
    }
    // Set before the list is locked, because SetListScroll finds the list through this reference.
    shop_ = shop;
    WatchPanelGone(std::string(ShopPanel::NAME));
    ShowSpotlight(true);
    engine::RecyclingListView* list = shop->listView.Get();
    auto* row = list ? dynamic_cast<MultiDataItem*>(list->ShownCellByIndex(0)) : nullptr;
    // A list row holds several items; the offer is the first item of the first shown row, and an
    // empty row gives null.
    ItemDataView* first = row && !row->items.empty() ? row->items.front().Get() : nullptr;
    engine::RectTransform* offer = RectOf(first);
    if (!offer) {
        ShowLog("guide 5: the shop shows no offer");
        Cancel();
        co_return;
    }
    SetListScroll(false);
    PlaceCentred(0, offer, kOfferFactor);
    Highlight(0, true);
    // For these 0.8 seconds the offer is shown but a tap does not yet end the step.
    co_await Pause(kTapPause);
    AddTap(_CircleBtn.Get(), engine::Button::ClickListener::Bind(this, &Guide5Step::OnWeakClick));
}

void Guide5Step::OnWeakClick() {
    ShowFrame(0, false);
    SetListScroll(true);
    RemoveAllTaps(_CircleBtn.Get());
    Finish();
}
