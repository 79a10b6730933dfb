// Taps on the house's objects and buttons: the ways out to the other places
// and the screens they open.
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "online/bridge/AndroidController.h"
#include "online/server/ServerManager.h"
#include "screens/house/HouseHooks.h"
#include "screens/house/HouseState.h"
#include "screens/house/MainPanel.h"
#include "screens/story/StoryPanel.h"

namespace {

constexpr int kRugTitleDoc = 1202;
constexpr int kRugTextDoc = 1204;

// Passes the scene change on as an action instead of doing it, as OnCompleteTheDialogue does: the
// handler of PreChangeScene decides when it runs.
void SendPreChangeScene(std::function<void()> action) {
    KEventSystem::SendEvent(GameSystemEvents::PreChangeScene, engine::Payload{std::move(action)});
}

}  // namespace

// One event serves all the tappable objects, and the kind in slot 0 picks the handler. An empty
// payload, or one without an NPCType there, is dropped.
void MainPanel::OnSceneButtonClick(int, const engine::Payload& param) {
    if (param.empty()) return;
    const std::optional<NPCType> kind = engine::PayloadGet<NPCType>(param, 0);
    if (!kind) return;
    switch (*kind) {
        case NPCType::H2FDoor: OnOutSideBtnClick(); break;
        case NPCType::H2BDoor: OnWorkPlaceBtnClick(); break;
        case NPCType::Bookrack: OnEnterStudyBtnClick(); break;
        case NPCType::MakeButton: OnMakeBtnClick(); break;
        case NPCType::FemaleTarrow: OnCollectFemaleWood(); break;
        case NPCType::MailSystem: OnMailSystemClick(); break;
        case NPCType::AdFreeItem: OnClickFreeAd(); break;
        case NPCType::FemaleTarrowRug: MessageBox::Show(house::Doc(kRugTitleDoc), house::Doc(kRugTextDoc)); break;
        // Kinds not listed above are ignored here on purpose of the switch, so a new object needs
        // its own case before a tap does anything.
        default: break;
    }
}

void MainPanel::OnOutSideBtnClick() {
    // Hiding the house brings back the front yard below it on the stack.
    SendPreChangeScene(house::WhileAlive(this, [](MainPanel& panel) { UIMgr::HidePanel(&panel); }));
}

// The panel is opened inside the action, not now, and needs nothing from this object, so the
// action captures nothing.
void MainPanel::OnWorkPlaceBtnClick() {
    SendPreChangeScene([] { UIMgr::OpenPanel("WorkPanel", UILevel::Level1); });
}

// The reverse of OnSpeedBtnClick: making is open only while he is not busy, the speed-up only
// while he is.
void MainPanel::OnMakeBtnClick() {
    if (house::OldManBusy()) return;
    UIMgr::OpenPanel("MakeWoodenPanel", UILevel::Level1);
}

void MainPanel::OnEnterStudyBtnClick() { UIMgr::OpenPanel("StudyPanel", UILevel::Level2); }

void MainPanel::OnFetarrowBtnClick() { UIMgr::OpenPanel("BuyFetarrowPanel", UILevel::Level3); }

void MainPanel::OnTapTapBtnClick() {
    if (AndroidController* host = AndroidController::instance()) host->OpenTapTapForum();
}

// The unread list is read inside the callback, after the request has been answered, so it does not
// show the state from before the tap.
void MainPanel::OnMailSystemClick() {
    ServerManager* server = ServerManager::Instance();
    if (!server) {
        Log::W("MainPanel: no server client to ask for the mails");
        return;
    }
    server->ReqMail(house::WhileAlive(this, [](MainPanel&) {
        GameManager* game = GameManager::Instance();
        const std::vector<SystemMailDetail> unread = game ? game->GetUnreadSysMail() : std::vector<SystemMailDetail>{};
        // The list must be checked for emptiness because front() on an empty vector is undefined.
        // One unread mail or more, with the new-mail mark and the hook set, opens the first of
        // them directly; in all other cases, a missing manager included, the mail panel opens.
        if (game && game->HasNewSystemMail() && !unread.empty() && HouseHooks::openSystemMailDetail) {
            HouseHooks::openSystemMailDetail(unread.front(), unread);
            return;
        }
        UIMgr::OpenPanel("MailPanel", UILevel::Level1);
    }));
}

// The story id comes from the state record at the moment of the tap; without a record nothing
// opens.
void MainPanel::OnStoryBtnClick() {
    const GameSystemInfo* info = house::Info();
    if (!info) return;
    StoryPanel::OpenStory(info->RandomStoryId, StoryPlayMode::Live);
}
