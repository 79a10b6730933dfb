/*
 * Leads the player from the house to the backyard, through one cut and home again, as a chain in
 * which each stage arms the tap, panel or scene event that starts the next. The routines cover the
 * stages that must first wait a moment, and plain callbacks cover the rest. Each event mask added
 * at one stage is removed at a later one, so the pairs have to stay matched when stages are moved.
 * A missing house screen, wood pile, cut button or door cancels the step with a log line.
 */
#include "screens/tutorial/Guide2Step.h"

#include "core/scenes/BackyardCanvas.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "screens/backyard/WorkPanel.h"
#include "screens/common/VoiceOverManager.h"
#include "screens/house/MainPanel.h"
#include "screens/tutorial/GuidePanel.h"
#include "screens/tutorial/GuideSteps2To6.h"

namespace {
constexpr int kBackyardCamera = 2;
}  // namespace

using guidesteps::RectOf;

// The door's mask goes on before the caption opens and stays until the workplace button is tapped,
// so it spans two callbacks.
void Guide2Step::OnStart() {
    GuidePanel::IsGuiding = true;
    AddEventMask(NPCType::H2BDoor);
    OpenVoiceOver({kLines[0], kLines[1]}, [this] { OnVoiceOverPanelHide(); });
}

void Guide2Step::OnVoiceOverPanelHide() {
    MainPanel* house = UIMgr::GetPanel<MainPanel>();
    engine::Button* button = house ? house->workPlaceBtn.Get() : nullptr;
    if (!button) {
        ShowLog("guide 2: no house screen to point at");
        Cancel();
        return;
    }
    WatchPanelGone(std::string(MainPanel::NAME));
    // Kept so that the tap handler can take its listener off the same button later, without
    // looking the house screen up again.
    workPlaceBtn_ = button;
    PointAt(0, RectOf(button), 1.0f);
    AddTap(button, engine::Button::ClickListener::Bind(this, &Guide2Step::OnWordPlaceBtnClick));
    // The mask for all types goes on at the scene change itself, before the routine's first pause;
    // Step11 takes it off when that pause is over.
    Listen(GameSystemEvents::ChangeScene, [this](const engine::Payload&) {
        AddEventMask(NPCType::All);
        Run(Step11());
        return true;
    });
}

void Guide2Step::OnWordPlaceBtnClick() {
    RemoveEventMask(NPCType::H2BDoor);
    ShowFrame(0, false);
    RemoveTap(workPlaceBtn_.Get(), engine::Button::ClickListener::Bind(this, &Guide2Step::OnWordPlaceBtnClick));
    ShowMask(true);
}

engine::Routine Guide2Step::Step11() {
    ShowMask(true);
    ShowSpotlight(false);
    co_await Pause(kBackyardPause);
    ShowMask(false);
    // Removed before the wood pile is looked up, so the cancelling branch below does not leave
    // this mask behind.
    RemoveEventMask(NPCType::All);
    BackyardCanvas* canvas = BackyardCanvas::Instance();
    engine::RectTransform* pile = canvas ? canvas->woodUI.Get() : nullptr;
    if (!pile) {
        ShowLog("guide 2: no wood pile in the backyard");
        Cancel();
        co_return;
    }
    // The wait for the cutting view is armed before the pile is pointed at, so a quick tap cannot
    // open the view unnoticed.
    WaitPanel(GameSystemEvents::OnPanelShow, std::string(WorkPanel::kCuttingViewName), [this] { OnCuttingViewShown(); });
    PointAtScene(1, NPCType::WoodButotn, kBackyardCamera, pile, kWoodPileFactor);
    AddEventMask(NPCType::WoodButotn);
}

void Guide2Step::OnCuttingViewShown() {
    ShowFrame(1, false);
    Run(Step12());
}

engine::Routine Guide2Step::Step12() {
    ShowMask(true);
    ShowSpotlight(false);
    co_await Pause(kCutViewPause);
    ShowMask(false);
    WorkPanel* backyard = UIMgr::GetPanel<WorkPanel>();
    engine::Button* button = backyard ? backyard->cutBtn.Get() : nullptr;
    if (!button) {
        ShowLog("guide 2: no cut button");
        Cancel();
        co_return;
    }
    // Watched from here on because the rest of the stage needs a button that belongs to this
    // panel.
    WatchPanelGone(std::string(WorkPanel::NAME));
    cutBtn_ = button;
    PointAt(2, RectOf(button), kCutBtnFactor);
    AddTap(button, engine::Button::ClickListener::Bind(this, &Guide2Step::OnCutClick));
    WaitPanel(GameSystemEvents::OnPanelHide, std::string(WorkPanel::kCuttingViewName), [this] { OnCuttingViewHidden(); });
}

// Completes the id first, then waits for the wood update before leaving the cutting view. That
// exit hides the view, which is what the wait set up in Step12 needs to reach OnCuttingViewHidden.
void Guide2Step::OnCutClick() {
    CompleteId();
    RemoveTap(cutBtn_.Get(), engine::Button::ClickListener::Bind(this, &Guide2Step::OnCutClick));
    ShowFrame(2, false);
    ShowSpotlight(false);
    // The cut's wood has been added (or the pile re-read after a refusal): back out of the cutting view.
    Listen(GameSystemEvents::CanCollectUpdate, [](const engine::Payload&) {
        // The panel is looked up when the event comes, not captured at the tap, since it may have
        // gone in between.
        if (WorkPanel* backyard = UIMgr::GetPanel<WorkPanel>()) backyard->OnBackCutBtnClick();
        return true;
    });
}

void Guide2Step::OnCuttingViewHidden() {
    RemoveEventMask(NPCType::WoodButotn);
    ShowMask(true);
    ShowSpotlight(false);
    BackyardCanvas* canvas = BackyardCanvas::Instance();
    engine::RectTransform* door = canvas ? canvas->backyardDoor.Get() : nullptr;
    if (!door) {
        ShowLog("guide 2: no door home in the backyard");
        Cancel();
        return;
    }
    WaitSceneTap(NPCType::B2HDoor, [this] { OnSceneBtnClick(); });
    PointAtScene(3, NPCType::B2HDoor, kBackyardCamera, door, 1.0f);
}

// Clears both global flags at the tap, before the scene changes, so that whatever starts on
// arrival at home can set them afresh.
void Guide2Step::OnSceneBtnClick() {
    GuidePanel::IsGuiding = false;
    VoiceOverManager::GlobalPause = false;
    ShowSpotlight(false);
    ShowFrame(3, false);
    Listen(GameSystemEvents::ChangeScene, [this](const engine::Payload&) {
        ShowMask(true);
        Run(Step14());
        return true;
    });
}

engine::Routine Guide2Step::Step14() {
    co_await Pause(kHomePause);
    ShowMask(false);
    // Both flags were cleared at the door; step 3 may already have set them again.
    Finish(true);
    // Sent after Finish, so listeners find the step already ended. GuidePanel itself acts only on
    // the value -1 and ignores this 2.
    KEventSystem::SendEvent(GameSystemEvents::GuideStepOver, engine::Payload{2});
}
