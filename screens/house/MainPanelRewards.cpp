// What the house hands out or tells: the reward after a new story, the wood
// offer after a story heard before, the advertisement speed-up, the free
// gift, and the notices on entering (second season, play time).
#include "core/game/NewRewardPanelData.h"
#include "core/tables/ConstDataModel.h"
#include "core/tables/models/SeasonModel.h"
#include "core/tables/models/StoryModel.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "online/bridge/AdManager.h"
#include "screens/common/NewRewardPanel.h"
#include "screens/common/WatchAdPanel.h"
#include "screens/house/HouseState.h"
#include "screens/house/MainPanel.h"

using house::Doc;
using house::SetShown;

namespace {

// This number and the next are keys for ConstDataModel::GetInt. The threshold and the amount of
// wood are the values stored under them, not 1051 and 1060 themselves.
constexpr int kRepeatsBeforeNotice = 1051;  // constant: repeats before the special-story notice
constexpr int kRepeatWoodConst = 1060;      // constant: the wood shown on the repeat offer
// The document ids from here on are used in two ways: some go straight to MessageBox as numbers,
// others are turned into text by Doc first.
constexpr int kSomeSpecialLeftDoc = 406;
constexpr int kAllSpecialMetDoc = 407;
constexpr int kRepeatTitleDoc = 1205;
constexpr int kRepeatTextDoc = 1206;
constexpr int kOkDoc = 1;
constexpr int kSeason2TitleDoc = 1302;
constexpr int kSeason2TextDoc = 1303;
constexpr int kSpeedUpTextDoc = 563;
constexpr int kGiftTitleDoc = 566;
constexpr int kGiftTextDoc = 567;
constexpr int kGiftOkDoc = 568;
constexpr int kGiftCancelDoc = 569;
constexpr int kGiftThanksDoc = 570;
constexpr int kGuestTimeUpDoc = 880;
constexpr int kPlayTimeOverDoc = 881;
constexpr int kSpecialRare = 2;
constexpr int kSecondSeason = 2;

// The manager is looked up when the restart happens, because the box or animation that leads here
// may end long after it was started.
void RestartFromNotice() {
    if (GameManager* game = GameManager::Instance()) game->RestartGame(1);
}

}  // namespace

// The payload carries a pointer to the story's row in slot 0 and the "heard before" flag in slot
// 1. A missing flag counts as false, so the story is treated as new.
void MainPanel::OnCompleteTheDialogue(int, const engine::Payload& param) {
    const Story* row = engine::PayloadPtr<Story>(param, 0);
    // The row is copied because the action below can run after this handler has returned, when the
    // pointer from the payload may no longer be good.
    std::optional<Story> story = row ? std::optional<Story>(*row) : std::nullopt;
    const bool collectedBefore = engine::PayloadGet<bool>(param, 1).value_or(false);

    SetMoveButtons(true);
    SetMonthlyAlpha(1.0f);
    SetFetarrowButton();
    // ChangeScene is sent before AfterStory, so the offer or reward is opened after the change has
    // been announced and not before it.
    std::function<void()> action =
        house::WhileAlive(this, [story = std::move(story), collectedBefore](MainPanel& panel) {
            KEventSystem::SendEvent(GameSystemEvents::ChangeScene);
            panel.AfterStory(story, collectedBefore);
        });
    // The action is only handed over here. Whoever handles PreChangeScene has to call it;
    // otherwise neither ChangeScene nor the offer or reward follows.
    KEventSystem::SendEvent(GameSystemEvents::PreChangeScene, engine::Payload{action});
}

// The flag picks the branch before the row is looked at, so a repeat without its row ends in a
// warning and never falls through to the new-story reward.
void MainPanel::AfterStory(std::optional<Story> story, bool collectedBefore) {
    if (collectedBefore) {
        if (story) {
            RepeatStoryOffer(*story);
        } else {
            Log::W("MainPanel: a story heard before came without its row");
        }
        return;
    }
    if (story) {
        NewStoryReward(*story);
    } else {
        Log::W("MainPanel: a new story came without its row; no reward to show");
    }
}

void MainPanel::RepeatStoryOffer(const Story& story) {
    GameManager* game = GameManager::Instance();
    GameSystemInfo* info = house::Info();
    const ConstDataModel& constants = ConstDataModel::Instance();
    // The count is compared with "at least": if the constant is 5, counts up to 4 skip the notice,
    // while 5 shows it and starts again from 0.
    if (game && info && info->RepeatCount >= constants.GetInt(kRepeatsBeforeNotice)) {
        // Saved with the next save of the state record.
        info->RepeatCount = 0;
        int specialMet = 0;
        for (const Collect& entry : game->GetCollect()) {
            // A collected id may have no row in the story table; such an entry is passed over.
            const Story* met = StoryModel::Instance().GetStoryById(entry.storyId);
            if (met && met->rare == kSpecialRare) ++specialMet;
        }
        const int season = StoryModel::GetSeasonByStoryId(story.id);
        const bool allMet = specialMet == StoryModel::Instance().GetSpecialStoryCount(season);
        MessageBox::Show(allMet ? kAllSpecialMetDoc : kSomeSpecialLeftDoc);
    }

    Log::I("重复故事返木头");
    // The offer is opened on each repeat, whether or not the notice above was shown first.
    auto offer = std::make_shared<WatchAdPanelData>();
    offer->title = Doc(kRepeatTitleDoc);
    offer->btnDesc = Doc(kOkDoc);
    offer->iconname = "icon_wood";
    // This is only the number on the panel, taken from the constants table.
    offer->count = constants.GetInt(kRepeatWoodConst);
    offer->content = Doc(kRepeatTextDoc);
    // A plain tap asks the server for the wood; its answer sets the amount.
    offer->okcallback = [] {
        if (GameManager* live = GameManager::Instance()) live->RequestGetStoryWood(nullptr);
    };
    UIMgr::OpenPanel<WatchAdPanel>(UILevel::Level2, offer);
}

// Opens the reward panel at once and leaves the season notice to the reward's callback, so the two
// do not come up together.
void MainPanel::NewStoryReward(const Story& story) {
    const GameManager* game = GameManager::Instance();
    const GameSystemInfo* info = house::Info();
    const Season* second = SeasonModel::Instance().GetSeasonById(kSecondSeason);
    // The conditions are judged now and the result is kept for the callback. If the season's
    // unlockCondition is 120, story 120 with Level2 at 0 and openSeason2 at 1 gives true; story
    // 119, or a Level2 of 1, gives false. A missing season row, state record or manager also gives
    // false.
    const bool unlockSeason2 = info && info->Level2 <= 0 && second && story.id == second->unlockCondition && game &&
                               game->openSeason2 == 1;
    Log::I("isUnlockSeason2 111 {0}", unlockSeason2);

    auto reward = std::make_shared<NewRewardPanelData>();
    reward->story = story;
    // Captures the flag alone and asks UIMgr for the house panel when it runs, so no pointer to
    // this panel has to outlive the reward screen.
    reward->callback = [unlockSeason2] {
        Log::I("isUnlockSeason2 222 {0}", unlockSeason2);
        if (unlockSeason2) {
            if (MainPanel* panel = UIMgr::GetPanel<MainPanel>()) panel->ShowSeason2Notice();
        }
    };
    UIMgr::OpenPanel<NewRewardPanel>(UILevel::Level2, reward);
}

// Level2 is set and saved only on OK. After another answer it stays at 0 or below, so
// ShowEnteringNotices can bring the notice up again on a later entry.
void MainPanel::ShowSeason2Notice() {
    MessageBox::ShowWithTitle(kSeason2TitleDoc, kSeason2TextDoc, MessageBoxStyle::TitleAndContent,
                              [](MsgBoxBtnType button) {
                                  GameManager* game = GameManager::Instance();
                                  // Manager and state record are checked again because the answer
                                  // may come long after the box was opened.
                                  if (button != MsgBoxBtnType::OK || !game || !game->GameInfo) return;
                                  game->GameInfo->Level2 = 1;
                                  game->SaveGameInfo();
                              });
}

// Shows one notice at most: when the season notice is due, the play-time question is not asked on
// this entry.
void MainPanel::ShowEnteringNotices() {
    GameManager* game = GameManager::Instance();
    const GameSystemInfo* info = house::Info();
    if (!game || !info) return;
    if (info->Level2 <= 0 && game->CheckSeason2()) {
        ShowSeason2Notice();
        return;
    }
    game->RequestAntiAddictSystem(
        house::WhileAlive(this, [](MainPanel& panel, int realName, int playTime) { panel.OnAntiAddict(realName, playTime); }));
}

// Acts on three pairs only: (-1, 3) gives the guest's text, (0, 1) and (0, 2) the play-time text.
// Others, such as (0, 3) or (1, 1), pass silently. Both boxes restart the game whichever button
// closes them.
void MainPanel::OnAntiAddict(int realName, int playTime) {
    if (realName == -1 && playTime == 3) {
        MessageBox::Show("提示", Doc(kGuestTimeUpDoc), [](MsgBoxBtnType) { RestartFromNotice(); });
    } else if (realName == 0 && (playTime == 1 || playTime == 2)) {
        MessageBox::Show("健康小贴士", Doc(kPlayTimeOverDoc), [](MsgBoxBtnType) { RestartFromNotice(); });
    }
}

// The offer makes sense only while OldManBusy holds, so otherwise the tap does nothing.
void MainPanel::OnSpeedBtnClick() {
    if (!house::OldManBusy()) return;
    auto offer = std::make_shared<WatchAdPanelData>();
    offer->iconname = "icon_item_01";
    offer->count = 1;
    offer->content = Doc(kSpeedUpTextDoc);
    // Unlike the wood offer, which fills okcallback, this one uses the callback that receives a
    // flag; false leaves everything as it was.
    offer->callback = house::WhileAlive(this, [](MainPanel& panel, bool watched) {
        if (watched) panel.SpeedUpWatched();
    });
    UIMgr::OpenPanel<WatchAdPanel>(UILevel::Level2, offer);
}

// The steps are nested so that each waits for the one before: the request is answered, the state
// is moved on by AdSpeedUp, the state is saved, and only then do the animation and restart begin.
// Restarting earlier could lose the change, since it would not have been saved yet.
void MainPanel::SpeedUpWatched() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->RequestAdSpeedUp(house::WhileAlive(this, [](MainPanel& panel) {
        // Fetched again because the outer pointer belongs to the time of the request, not of its
        // answer.
        GameManager* live = GameManager::Instance();
        if (!live) return;
        live->AdSpeedUp();
        live->SaveGameInfo(house::WhileAlive(&panel, [](MainPanel& saved, bool) { saved.PlaySpeedUpAndRestart(); }));
    }));
}

void MainPanel::PlaySpeedUpAndRestart() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    engine::Animator* animation = Sl.Get();
    // The animation is only decoration; without it the restart comes at once, so the speed-up
    // still takes effect.
    if (!animation) {
        game->RestartGame(1);
        return;
    }
    // The animation's object may be switched off until now, so it is activated before the clip is
    // started. The restart waits in the clip's callback.
    animation->gameObject()->SetActive(true);
    // The next start moves the world on to the creature's return.
    game->NormalPlayAndCallback(animation, "SL", -1.0f, [] { RestartFromNotice(); });
}

void MainPanel::OnClickFreeAd() {
    GameManager* game = GameManager::Instance();
    // Logged before the checks below, hence the zeros that stand in when there is no manager.
    Log::I("OnClickFreeAd {0} {1}", game ? game->begtimes : 0, game ? game->adtotaltimes : 0);
    AdManager* ads = AdManager::Instance();
    // Needs an advertisement that is ready and a begtimes above 0; failing either, the tap ends
    // without a message.
    if (!game || !ads || !ads->IsReady() || game->begtimes <= 0) return;
    MessageBox::ShowWithCancel(Doc(kGiftTitleDoc), Doc(kGiftTextDoc), Doc(kGiftOkDoc), Doc(kGiftCancelDoc),
                               [](MsgBoxBtnType button) {
                                   // The box can stay open for any length of time, so the
                                   // advertisement manager is fetched anew when it is answered.
                                   AdManager* shown = AdManager::Instance();
                                   if (button != MsgBoxBtnType::OK || !shown) return;
                                   // The server counts the gift by its own rule, whatever the advertisement did.
                                   shown->ShowAd([](bool) {
                                       MessageBox::Show(kGiftThanksDoc);
                                       if (GameManager* live = GameManager::Instance()) live->RequestAdFree(nullptr);
                                   });
                               });
}

// A successful purchase of the monthly product makes the card's button ask for its new state.
// Other products, and a payload without an int, are ignored.
void MainPanel::OnBuyIAPSuccess(int, const engine::Payload& param) {
    if (engine::PayloadGet<int>(param, 0) == kMonthlyProduct) RequestMonthlyStatus();
}
