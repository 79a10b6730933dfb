/*
 * Plays the scene after the first order: music, a caption, the move to the front yard, the exit
 * timeline, a fade, a second caption and, if needed, the notification question. Control passes
 * through callbacks sent inside event payloads, and these check that the step still exists and
 * runs before they go on. Scene taps are held from Step1 and released in End, which the normal
 * path, the missing house screen and both answers to the box all reach. The delayed call after the
 * fade is the one timer the step owns, and OnStop kills it.
 */
#include "screens/tutorial/Guide4Step.h"

#include <functional>

#include "core/audio/AudioManager.h"
#include "core/settings/GameInnerSetting.h"
#include "core/tables/DocModel.h"
#include "engine/core/tween/Tweens.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "online/bridge/NotificationMgr.h"
#include "screens/house/MainPanel.h"
#include "screens/tutorial/GuidePanel.h"

namespace {
constexpr const char* kBoxTitle = "提示";
}  // namespace

void Guide4Step::OnStart() { Run(Step0()); }

// Without the kill, the delayed call would stay pending after the step has stopped; the reset
// makes a second stop harmless.
void Guide4Step::OnStop() {
    if (afterFade_) afterFade_->Kill();
    afterFade_.reset();
}

engine::Routine Guide4Step::Step0() {
    GuidePanel::IsGuiding = true;
    co_await Pause(kStartPause);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayMusic(kMusic);
    // Saved before the caption opens, so leaving during the caption does not bring the step back.
    CompleteId();
    OpenVoiceOver({kFirstLines[0], kFirstLines[1], kFirstLines[2]}, [this] { Step1(); });
}

void Guide4Step::Step1() {
    HoldSceneTaps(true);
    ShowFrame(0, false);
    ShowMask(true);
    MainPanel* house = UIMgr::GetPanel<MainPanel>();
    engine::Button* outSide = house ? house->outSideBtn.Get() : nullptr;
    if (!outSide) {
        // Not in the house any more: the way out and the exit timeline have no place to start from.
        ShowLog("guide 4: no house screen; the exit is skipped");
        // Skips ahead instead of cancelling: the permission question is still asked, the scene
        // taps are released and the end event is sent.
        AfterSecondCaption();
        return;
    }
    // Must be registered before the button is invoked below, because a handler may change the
    // scene within that very call.
    Listen(GameSystemEvents::ChangeScene, [this](const engine::Payload&) {
        OnChangeScene();
        return true;
    });
    // As a tap would: the house screen's own handler fades out to the front
    // yard; step 0's handler, still on the button, switches at once.
    outSide->onClick.Invoke();
}

void Guide4Step::OnChangeScene() { Run(Step2()); }

engine::Routine Guide4Step::Step2() {
    ShowMask(true);
    ShowSpotlight(false);
    co_await Pause(kYardPause);
    ShowMask(false);
    const engine::Ref<Guide4Step> self(this);
    // Travels in a payload and may be called after the step has ended, hence the reference and the
    // running check instead of a plain pointer.
    std::function<void()> timelineStopped = [self] {
        if (Guide4Step* step = self.Get(); step && step->IsRunning()) step->AfterExitTimeline();
    };
    KEventSystem::SendEvent(GameSystemEvents::PlayNewGuideExit, engine::Payload{timelineStopped});
}

// Hands over a callback to run once the screen is covered; half a second after it runs, the screen
// is uncovered and the second caption opens.
void Guide4Step::AfterExitTimeline() {
    const engine::Ref<Guide4Step> self(this);
    std::function<void()> covered = [self] {
        Guide4Step* step = self.Get();
        if (!step || !step->IsRunning()) return;
        // If the callback comes twice, the first delay is dropped, so the second caption is not
        // opened twice.
        if (step->afterFade_) step->afterFade_->Kill();
        step->afterFade_ = engine::Tweens::DelayedCall(
            kAfterFadeSeconds,
            [self] {
                Guide4Step* later = self.Get();
                if (!later || !later->IsRunning()) return;
                // The call has fired, so the handle is let go before the caption opens and OnStop
                // has nothing left to kill.
                later->afterFade_.reset();
                // Uncovers the screen; the place stays the front yard, so the host starts nothing.
                KEventSystem::SendEvent(GameSystemEvents::ChangeScene);
                later->OpenVoiceOver({kSecondLines[0], kSecondLines[1], kSecondLines[2]},
                                     [self] {
                                         if (Guide4Step* now = self.Get(); now && now->IsRunning()) {
                                             now->AfterSecondCaption();
                                         }
                                     });
            },
            true);
    };
    KEventSystem::SendEvent(GameSystemEvents::PreChangeScene, engine::Payload{covered});
}

void Guide4Step::AfterSecondCaption() {
    // Cleared before the branch, so guiding is off whether the box is shown or not.
    GuidePanel::IsGuiding = false;
    if (GameInnerSetting::Instance().userAllowNotification()) {
        End();
        return;
    }
    const DocModel& docs = DocModel::Instance();
    const engine::Ref<Guide4Step> self(this);
    MessageBox::ShowWithCancel(kBoxTitle, docs.GetDocFastById(kPermissionDoc), docs.GetDocFastById(kOkDoc),
                               docs.GetDocFastById(kCancelDoc), [self](MsgBoxBtnType button) {
                                   if (Guide4Step* step = self.Get(); step && step->IsRunning()) {
                                       step->OnPermissionBox(button);
                                   }
                               });
}

// Only OK stores the permission and starts the notifications. Any other answer leaves the setting
// as it was, and both go on to End.
void Guide4Step::OnPermissionBox(MsgBoxBtnType button) {
    if (button == MsgBoxBtnType::OK) {
        GameInnerSetting::Instance().userAllowNotification(true);
        if (NotificationMgr* notifications = NotificationMgr::instance()) notifications->InitNotification();
    }
    End();
}

void Guide4Step::End() {
    // Matches the hold taken in Step1; the missing house screen also comes through here after
    // taking it.
    HoldSceneTaps(false);
    Finish();
    KEventSystem::SendEvent(GameSystemEvents::GuideStepOver, engine::Payload{4});
}
