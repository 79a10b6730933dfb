/*
 * Walks the player through the first carving order, from the make spot in the house to the
 * server's acceptance. On the carving screen the stages alternate: a slot button is highlighted,
 * the list's arrival event starts a routine, and the routine points at the list's first cell. The
 * blank and scent stages then poll the screen until something is selected, while the bag-item
 * stage goes on at a tap. The stages share the reference to the carving screen and check it again
 * after each wait on a selection. The list's scrolling is locked while a cell is highlighted and
 * released when the next stage starts or the step stops.
 */
#include "screens/tutorial/Guide3Step.h"

#include "core/scenes/SceneCanvas.h"
#include "engine/ui/scroll/RecyclingListView.h"
#include "engine/ui/scroll/ScrollRect.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/UIMgr.h"
#include "screens/carving/MakeWoodenPanel.h"
#include "screens/carving/UnLockWoodenItem.h"
#include "screens/tutorial/GuidePanel.h"
#include "screens/tutorial/GuideSteps2To6.h"

namespace {
constexpr int kHouseCamera = 1;
}  // namespace

using guidesteps::RectOf;

// Null stands for a screen that is not open yet or has gone; the polling routines use it to end
// their waits.
MakeWoodenPanel* Guide3Step::Carving() const { return carving_.Get(); }

void Guide3Step::OnStart() {
    carving_ = nullptr;
    makeBtn_ = nullptr;
    // A key left from an earlier, cancelled run would make OnMakeClick return at once, and the new
    // run would never hear of the acceptance.
    acceptedKey_ = -1;
    Run(Step1());
}

void Guide3Step::OnStop() {
    // The list must not stay locked when the step stops half-way.
    SetListScroll(true);
}

engine::Routine Guide3Step::Step1() {
    ShowMask(true);
    GuidePanel::IsGuiding = true;
    co_await Pause(kHousePause);
    ShowSpotlight(true);
    SceneCanvas* canvas = SceneCanvas::Instance();
    engine::RectTransform* makeTips = canvas ? RectOf(canvas->makeTips.Get()) : nullptr;
    if (!makeTips) {
        ShowLog("guide 3: no make spot in the house");
        Cancel();
        co_return;
    }
    // The house screen opens the carving screen on this tap.
    WaitSceneTap(NPCType::MakeButton, [] {});
    // Armed before the make spot is pointed at, so the carving screen cannot open before the step
    // is listening.
    WaitPanel(GameSystemEvents::OnPanelShow, std::string(MakeWoodenPanel::NAME), [this] { OnCarvingScreenShown(); });
    PointAtScene(0, NPCType::MakeButton, kHouseCamera, makeTips, 1.0f);
}

void Guide3Step::OnCarvingScreenShown() {
    ShowFrame(0, false);
    MakeWoodenPanel* carving = UIMgr::GetPanel<MakeWoodenPanel>();
    if (!carving || !carving->embryoBtn) {
        ShowLog("guide 3: no carving screen");
        Cancel();
        return;
    }
    carving_ = carving;
    WatchPanelGone(std::string(MakeWoodenPanel::NAME));
    PointAt(1, RectOf(carving->embryoBtn.Get()), kSlotFactor);
    WaitListShown([this] {
        ShowMask(true);
        Run(Step3());
    });
}

// Takes the callback by value and moves it into the listener, since the event comes after the
// caller has returned.
void Guide3Step::WaitListShown(std::function<void()> then) {
    Listen(GameSystemEvents::ChooseListShowOver, [then = std::move(then)](const engine::Payload&) {
        then();
        return true;
    });
}

// Does nothing when the screen, its list or the scroll component is missing, so OnStop can call it
// at any stage, even before the carving screen was opened.
void Guide3Step::SetListScroll(bool enabled) {
    MakeWoodenPanel* carving = Carving();
    engine::RecyclingListView* list = carving ? carving->woodenList.Get() : nullptr;
    if (engine::ScrollRect* scroll = list ? list->scrollRect() : nullptr) scroll->SetHorizontal(enabled);
}

bool Guide3Step::HighlightFirstCell(int index, bool keepMask) {
    MakeWoodenPanel* carving = Carving();
    engine::RecyclingListView* list = carving ? carving->woodenList.Get() : nullptr;
    auto* cell = list ? dynamic_cast<UnLockWoodenItem*>(list->ShownCellByIndex(0)) : nullptr;
    engine::RectTransform* image = cell ? RectOf(cell->woodenImage.Get()) : nullptr;
    if (!image) {
        ShowLog("guide 3: the carving list shows nothing");
        Cancel();
        return false;
    }
    // Locked only after the cell's image has been found. The frame is placed over the cell's
    // present position, and scrolling would move the cell away from under it.
    SetListScroll(false);
    return PointAt(index, image, kSlotFactor, keepMask);
}

engine::Routine Guide3Step::Step3() {
    ShowFrame(1, false);
    ShowMask(true);
    co_await Pause(kListPause);
    ShowSpotlight(true);
    if (!HighlightFirstCell(2, false)) co_return;
    // Any blank moves the step on, not only the highlighted one.
    co_await engine::WaitUntil{[this] {
        const MakeWoodenPanel* carving = Carving();
        // An index of -1 means nothing is chosen, so choosing the first blank, index 0, already
        // ends the wait. A vanished screen ends it too; otherwise the routine would poll for ever.
        return !carving || carving->WoodSelectIdx() != -1;
    }};
    // Tells the two ways out of the wait apart. Step4 uses the screen without a null check and
    // relies on this line, with no pause in between.
    if (!Carving()) co_return;
    Step4();
}

void Guide3Step::Step4() {
    ShowFrame(2, false);
    ShowMask(true);
    ShowSpotlight(true);
    SetListScroll(true);
    PointAt(3, RectOf(Carving()->perfumeBtn.Get()), kSlotFactor);
    // Choosing the scent slot brings the list in again with other content, so the same event is
    // awaited afresh for the next stage.
    WaitListShown([this] {
        ShowMask(true);
        Run(Step5());
    });
}

engine::Routine Guide3Step::Step5() {
    ShowFrame(3, false);
    ShowMask(true);
    ShowSpotlight(true);
    if (!HighlightFirstCell(4, false)) co_return;
    co_await engine::WaitUntil{[this] {
        const MakeWoodenPanel* carving = Carving();
        // The same wait as for the blank, but on the scent's own index: -1 keeps waiting, 0 or
        // more moves on.
        return !carving || carving->PerfumeSelectIdx() != -1;
    }};
    if (!Carving()) co_return;
    Step6();
}

void Guide3Step::Step6() {
    ShowFrame(4, false);
    ShowMask(true);
    ShowSpotlight(true);
    SetListScroll(true);
    // Uses the screen unchecked, as Step5 has tested it just before the call.
    PointAt(5, RectOf(Carving()->attachmentBtn.Get()), kSlotFactor);
    WaitListShown([this] {
        ShowMask(true);
        Run(Step7());
    });
}

engine::Routine Guide3Step::Step7() {
    ShowFrame(5, false);
    ShowMask(true);
    ShowSpotlight(true);
    // The bag-item list is only shown: the blocker stays up and no item is chosen.
    if (!HighlightFirstCell(6, true)) co_return;
    // The tap is attached only after this pause, so a tap made in the first 0.8 seconds does not
    // skip the bag-item list.
    co_await Pause(kItemListPause);
    AddTap(_CircleBtn.Get(), engine::Button::ClickListener::Bind(this, &Guide3Step::OnWeakClick));
}

void Guide3Step::OnWeakClick() {
    SetListScroll(true);
    // Clears the circle button before the make button becomes the target; a further tap there
    // would otherwise run this stage twice.
    RemoveAllTaps(_CircleBtn.Get());
    ShowFrame(6, false);
    ShowMask(true);
    ShowSpotlight(true);
    MakeWoodenPanel* carving = Carving();
    engine::Button* make = carving ? carving->makeBtn.Get() : nullptr;
    if (!make) {
        Cancel();
        return;
    }
    makeBtn_ = make;
    AddTap(make, engine::Button::ClickListener::Bind(this, &Guide3Step::OnMakeClick));
    // A fixed 200 by 200 frame, where the earlier targets are scaled from their own size by a
    // factor.
    PlaceCentredSized(7, RectOf(make), {kMakeFrameSize, kMakeFrameSize});
    Highlight(7);
}

void Guide3Step::OnMakeClick() {
    // The carving screen's own handler, attached before, has sent the order
    // (or refused it at once for want of wood). The step waits for the
    // server's acceptance; until then the make button stays highlighted.
    if (acceptedKey_ != -1) return;
    // The key marks that a listener is waiting. After a refusal it stays in place, so a second tap
    // returns above and the acceptance of the retried order is still handled once.
    acceptedKey_ = Listen(GameSystemEvents::SendMakeEventSuccess, [this](const engine::Payload&) {
        // Reset before the step finishes, so the field never names a listener that has already
        // done its work.
        acceptedKey_ = -1;
        OnOrderAccepted();
        return true;
    });
}

void Guide3Step::OnOrderAccepted() {
    ShowFrame(7, false);
    ShowMask(false);
    ShowSpotlight(false);
    Finish();
    ShowLog("over");
    KEventSystem::SendEvent(GameSystemEvents::GuideStepOver, engine::Payload{3});
}
