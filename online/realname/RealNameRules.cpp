/*
 * Maps the pair of real-name state and play-time state to a continuation, a message box or the
 * real-name form. Apply serves the sign-in and gets both continuations from its caller;
 * ShowRefusalNotice serves refused requests and leads to a restart. Continuations travel by move
 * into the box's closure or the form's record, which run them after Apply has returned. NoticedRun
 * is the only state kept between calls.
 */
#include "online/realname/RealNameRules.h"

#include <memory>
#include <string>

#include "core/game/GameManager.h"
#include "core/tables/DocModel.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "online/realname/AuthenticationPanel.h"
#include "online/server/ServerLoadingPanel.h"

namespace {

// Not the sign-in's rules: the next start skips the health advice.
constexpr int kPlayRestartFlag = 1;

// The run a refusal notice was shown in; the restart it asks for ends that
// run, so later refusals of the same run add nothing.
engine::Ref<GameManager>& NoticedRun() {
    static engine::Ref<GameManager> run;
    return run;
}

std::string DocText(int id) { return DocModel::Instance().GetDocFastById(id); }

void HideOverlay() { UIMgr::HidePanel<ServerLoadingPanel>(); }

// Calling an empty std::function throws, so a caller may leave out either action.
void Run(const std::function<void()>& action) {
    if (action) action();
}

}  // namespace

// The real-name state is tested first and the play-time state only for 0 and -1. So 1 passes
// whatever the time state is, and 0 passes with time 0 but gets the box with 1 or 2.
void RealNameRules::Apply(const AntiAddictInput& input, std::function<void()> defaultAction,
                          std::function<void()> passAction) {
    const int verify = input.id_verify_state;
    const int time = input.game_time_state;
    if (verify == 1) {
        // The overlay stays until the game starts.
        Run(passAction);
        return;
    }
    if (verify == 0) {
        HideOverlay();
        if (time == 0) {
            Run(passAction);
        } else if (time == 1 || time == 2) {
            // The closure owns the action because it runs after this call has ended. The button
            // type is ignored: whichever closes the box, defaultAction runs.
            MessageBox::Show(std::string(kPlayTimeTitle), DocText(kPlayTimeOverDoc),
                             [defaultAction = std::move(defaultAction)](MsgBoxBtnType) { Run(defaultAction); });
        }
        return;
    }
    if (verify == -1) {
        HideOverlay();
        // Example: -1 with time 4 shows text 889, then opens the form with guestOvertime true, so
        // its guest button only shows the overtime box.
        if (time == 4) {
            MessageBox::Show(std::string(kPlayTimeTitle), DocText(kGuestCurfewDoc),
                             [passAction = std::move(passAction)](MsgBoxBtnType) { OpenForm(true, passAction); });
        } else if (time == 3) {
            MessageBox::Show(kGuestOvertimeDoc,
                             [passAction = std::move(passAction)](MsgBoxBtnType) { OpenForm(true, passAction); });
        } else {
            // Any other time state opens the form at once, with the guest path free.
            OpenForm(false, std::move(passAction));
        }
        return;
    }
    Log::W("Sign-in with the real-name state " + std::to_string(verify) + " waits: no rule takes it");
}

void RealNameRules::OpenForm(bool guestOvertime, std::function<void()> pass) {
    auto data = std::make_shared<AuthenticationPanelData>();
    data->IsGuestOvertime = guestOvertime;
    data->authPassCallback = std::move(pass);
    UIMgr::OpenPanel<AuthenticationPanel>(UILevel::Level3, data);
}

void RealNameRules::ShowRefusalNotice(const PlayTimeRefusal::States& states) {
    HideOverlay();
    GameManager* current = GameManager::Instance();
    // The first refusal stores the current manager; a second under the same manager only hides the
    // overlay. Once another manager is current the test fails and a box can show again.
    if (current && NoticedRun().Get() == current) return;
    NoticedRun() = engine::Ref<GameManager>(current);
    // Looks the manager up when the box closes, not when it opens, since the instance may have
    // changed by then.
    const auto restart = [](MsgBoxBtnType) {
        if (GameManager* game = GameManager::Instance()) game->RestartGame(kPlayRestartFlag);
    };
    // The narrower pair must be tested first: -1 with 3 gets text 880, -1 with anything else 889,
    // and all other states 881.
    if (states.id_verify_state == -1 && states.game_time_state == 3) {
        MessageBox::Show(kGuestOvertimeDoc, restart);
    } else if (states.id_verify_state == -1) {
        MessageBox::Show(std::string(kPlayTimeTitle), DocText(kGuestCurfewDoc), restart);
    } else {
        MessageBox::Show(std::string(kPlayTimeTitle), DocText(kPlayTimeOverDoc), restart);
    }
}
