// What the house hands out after a visitor's story and on its offers: the
// reward pop-up, the repeat-story wood, the second season's notice, the
// advertisement speed-up, the free gift, the monthly card and the play-time
// notices, against the real server.
#include <chrono>

#include "HouseTest.h"
#include "core/game/GameRequests.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/records/GameSaveUtil.h"
#include "core/scenes/NPCType.h"
#include "core/tables/ConstDataModel.h"
#include "core/tables/models/SeasonModel.h"
#include "core/tables/models/StoryModel.h"
#include "core/world/TimeUtil.h"
#include "screens/house/HouseState.h"
#include "engine/io/PreferenceStore.h"
#include "engine/json/RecordSerializer.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "screens/common/NewRewardPanel.h"
#include "screens/common/WatchAdPanel.h"
#include "screens/story/StoryPanel.h"

namespace housetest {
namespace {

// Whole seconds since the epoch, taken from the real clock of the machine and not from the game's
// own time. The monthly card tests count back from it: 2 * 86400 seconds before now is a claim
// made two days ago.
std::int64_t UtcNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Shared by the story, season, speed-up, gift and play-time tests; the parameterised fixtures for
// repeats, gifts and notices derive from it to reuse Complete and Offer. Tests that need no
// visitor skip OpenWithVisitor and build their own state.
class HouseRewards : public HouseTest {
protected:
    // A signed-in player with a visitor waiting in the house.
    MainPanel& OpenWithVisitor() {
        // The order counts: sign-in needs a running server, and the places are loaded afterwards
        // with a record that has a visitor waiting, so the house already finds the visitor when it
        // opens.
        StartServer();
        uid_ = SignInAndLoad();
        LoadPlaces(State(OldManStateType::Listening, TarrowStateType::Idle, true));
        return Open();
    }
    // Ends a story by sending its completion event, so no dialogue has to be played through. The
    // payload order is the story, then whether it was collected before; false leads to the reward
    // pop-up and true to the wood offer. Both are looked for after the fade.
    void Complete(const Story& story, bool collectedBefore) {
        KEventSystem::SendEvent(GameSystemEvents::CompleteTheDialogue, engine::Payload{story, collectedBefore});
        WaitForFade();
    }
    // The cast is unchecked and relies on the panel's name belonging to this class. A panel that
    // is not showing gives null, so tests can use the result as a yes or no.
    static WatchAdPanel* Offer() { return static_cast<WatchAdPanel*>(Shown("WatchAdPanel")); }
    // Set by OpenWithVisitor and used to find the player's save slots in the server's storage. It
    // stays 0 in tests that sign in by themselves.
    int uid_ = 0;
};

TEST_F(HouseRewards, AWaitingVisitorsStoryOpensAtOnceAndANewStoryEndsWithItsReward) {
    MainPanel& panel = OpenWithVisitor();
    ASSERT_TRUE(ShownOn("StoryPanel", UILevel::Level2)) << "the visitor's story opens with the house";
    EXPECT_FALSE(Active(panel.outSideBtn.Get()));
    EXPECT_FALSE(Active(panel.workPlaceBtn.Get()));
    EXPECT_FALSE(Active(panel.fetarrowBtn.Get()));
    EXPECT_TRUE(BoxText().empty()) << "no notice while a visitor waits";
    // The story panel is closed by hand because the story's end is sent as an event below; left
    // open, it would still cover the house.
    UIMgr::ClosePanel("StoryPanel");
    Step(2);

    // Takes the story the visitor really brought, and falls back to a first-season story if the
    // random id names no row. The story is copied, so later changes to the game's record do not
    // alter what the reward is compared with.
    const Story story = StoryModel::Instance().GetStoryById(Game().GameInfo->RandomStoryId)
                            ? *StoryModel::Instance().GetStoryById(Game().GameInfo->RandomStoryId)
                            : SeasonOneStory();
    Complete(story, false);
    EXPECT_TRUE(Active(panel.outSideBtn.Get()));
    EXPECT_TRUE(Active(panel.workPlaceBtn.Get()));
    ASSERT_TRUE(ShownOn("NewRewardPanel", UILevel::Level2));
    auto* reward = static_cast<NewRewardPanel*>(Shown("NewRewardPanel"));
    // Both the panel's data and the story inside it can be absent, so they are checked before the
    // next line reads through them.
    ASSERT_TRUE(reward->_Data && reward->_Data->story);
    EXPECT_EQ(story.id, reward->_Data->story->id);
    EXPECT_FALSE(Offer());
}

struct RepeatCase {
    const char* name;
    int repeatsBelowNotice;  // how far RepeatCount stands below the constant
    // When set, the test puts the first season's stories with rare 2 on the collected list, which
    // changes the expected notice from 406 to 407.
    bool allSpecialMet;
    int noticeDoc;  // 0: none
};

class HouseRepeat : public HouseRewards, public ::testing::WithParamInterface<RepeatCase> {};

// Finishes an already collected story with the repeat counter set just short of the notice or one
// further below it. Checks the notice and the counter first, then the wood offer, which comes in
// both situations, and last the server's grant.
TEST_P(HouseRepeat, AStoryHeardBeforeEndsWithTheWoodOffer) {
    const RepeatCase& c = GetParam();
    OpenWithVisitor();
    UIMgr::ClosePanel("StoryPanel");
    Step(2);
    // The threshold is read from the constants table, so the starting counts below move with it
    // when the table is edited.
    const int notice = ConstDataModel::Instance().GetInt(1051);
    const Story story = SeasonOneStory();
    // Heard before; finishing it again counts one more repeat.
    Game().GameInfo->RepeatCount = notice - 1 - c.repeatsBelowNotice;
    // Emplacing replaces whatever collection the sign-in loaded, so the list holds just the rows
    // pushed here and the expected notice does not depend on the server's data.
    auto& list = Game()._CollectDetail.emplace().collectList;
    list.push_back({story.id, 1, false, false});
    if (c.allSpecialMet) {
        for (const Story& row : StoryModel::Instance().GetAllStory()) {
            // Both conditions matter: a special story of another season is left out, and the
            // notice must still count the first season as complete.
            if (row.rare == 2 && StoryModel::GetSeasonByStoryId(row.id) == 1) list.push_back({row.id, 1, false, false});
        }
    }
    Complete(story, true);

    // With a threshold of 10 and nothing below it, the count starts at 9, this ending makes it 10,
    // the notice shows and the count returns to 0. With one below, it goes from 8 to 9 and no
    // notice shows.
    if (c.noticeDoc) {
        EXPECT_EQ(Doc(c.noticeDoc), BoxText());
        EXPECT_EQ(0, Game().GameInfo->RepeatCount) << "the count starts again";
    } else {
        EXPECT_TRUE(BoxText().empty());
        EXPECT_EQ(notice - c.repeatsBelowNotice, Game().GameInfo->RepeatCount);
    }
    WatchAdPanel* offer = Offer();
    ASSERT_TRUE(offer) << "a story heard before always ends with the wood offer";
    EXPECT_EQ(Doc(1205), offer->_Data->title);
    EXPECT_EQ(Doc(1206), offer->_Data->content);
    EXPECT_EQ(ConstDataModel::Instance().GetInt(1060), offer->_Data->count);
    EXPECT_FALSE(Shown("NewRewardPanel"));

    // The tap asks the server for the wood without an advertisement; the
    // resource bar adds what the server granted.
    EventLog granted(GameSystemEvents::GetAdWood);
    // The handler is called directly; the grant then travels to the real server and back, so the
    // test pumps frames until the event has been logged.
    offer->OnWatchAdBtnClick();
    ASSERT_TRUE(Pump([&granted] { return !granted.payloads.empty(); }));
    // A payload without an integer in first place reads as 0 and fails here, so a bare event does
    // not pass for a grant.
    EXPECT_GT(engine::PayloadGet<int>(granted.payloads[0], 0).value_or(0), 0);
    EXPECT_TRUE(host->CallsOf("showAd").empty());
}

// Both notice cases start one repeat short of the threshold and differ in the collected list
// alone, which separates the choice of text from the counting.
INSTANTIATE_TEST_SUITE_P(Cases, HouseRepeat,
                         ::testing::Values(RepeatCase{"BelowTheNotice", 1, false, 0},
                                           RepeatCase{"SomeSpecialLeft", 0, false, 406},
                                           RepeatCase{"EverySpecialMet", 0, true, 407}),
                         [](const ::testing::TestParamInfo<RepeatCase>& test) { return std::string(test.param.name); });

// The completed story is the one named by the second season's unlock condition. The test follows
// the chain from reward to notice to OK, and then looks for the opened season in the stored save.
TEST_F(HouseRewards, TheUnlockingStoryOpensTheSecondSeasonOnceTheRewardIsClosedAndOkIsPressed) {
    OpenWithVisitor();
    UIMgr::ClosePanel("StoryPanel");
    Step(2);
    const Season* second = SeasonModel::Instance().GetSeasonById(2);
    ASSERT_TRUE(second);
    const Story* unlocking = StoryModel::Instance().GetStoryById(second->unlockCondition);
    ASSERT_TRUE(unlocking);
    Game().openSeason2 = 1;
    // Sent as not collected before, so the reward pop-up comes first and the season notice has
    // something to wait behind.
    Complete(*unlocking, false);
    auto* reward = static_cast<NewRewardPanel*>(Shown("NewRewardPanel"));
    ASSERT_TRUE(reward);
    EXPECT_TRUE(BoxText().empty()) << "the notice waits for the reward to go";
    TapOn(reward->closeBtn->gameObject());
    StepSeconds(0.5);
    ASSERT_EQ(Doc(1303), BoxText());
    PressBox(true);
    Step(2);
    EXPECT_EQ(1, Game().GameInfo->Level2);
    // Reads the first save slot from storage instead of trusting the client's copy. Until the save
    // has arrived and can be parsed with the new level, the condition stays false and the pumping
    // goes on.
    ASSERT_TRUE(Pump([this] {
        const auto saved = engine::json::ParseRecord<GameSystemInfo>(storage_->LoadSlots(uid_)[0]);
        return saved && saved->Level2 == 1;
    })) << "the opened season reaches the server";
}

// Here no story ends: the notice must come from the collected list when the house is entered.
// Cancel leaves Level2 at 0, which is why entering again repeats the question.
TEST_F(HouseRewards, EnteringTheHouseShowsTheSecondSeasonUntilItIsAccepted) {
    StartServer();
    SignInAndLoad();
    const Season* second = SeasonModel::Instance().GetSeasonById(2);
    ASSERT_TRUE(second);
    LoadPlaces(State(OldManStateType::Idle, TarrowStateType::Idle, false));
    // Done after LoadPlaces, which hands the game manager its state record, and before Open,
    // because the house makes the check while opening.
    Game()._CollectDetail.emplace().collectList.push_back({second->unlockCondition, 1, false, false});
    Game().openSeason2 = 1;
    // Confirms the setup first, so that a missing notice below points to the house and not to the
    // prepared data.
    ASSERT_TRUE(Game().CheckSeason2());
    Open();
    ASSERT_EQ(Doc(1303), BoxText());
    PressBox(false);
    Step(2);
    EXPECT_EQ(0, Game().GameInfo->Level2) << "Cancel changes nothing";

    UIMgr::HidePanel<MainPanel>();
    Step(2);
    Open();
    ASSERT_EQ(Doc(1303), BoxText()) << "so the notice comes again";
    PressBox(true);
    EXPECT_EQ(1, Game().GameInfo->Level2);
}

// ---- the speed-up ----

TEST_F(HouseRewards, TheSpeedUpAfterAWatchedAdvertisementSavesPlaysAndRestarts) {
    StartServer();
    SignInAndLoad();
    ASSERT_GT(Game().speeduptimes, 0) << "the server allows speed-ups today";
    // The argument is how the advertisement ends, not whether one is ready: with false the
    // speed-up button still shows, as the failing case further down relies on.
    AdsReady(true);
    GameSystemInfo info = State(OldManStateType::Work, TarrowStateType::Idle, false);
    // Three times in a row make both characters busy: if now is 1000, the carving ends at 1600 and
    // the creature returns at 2200.
    info.OMMakeStartTime = Game().GetCurrentTime();
    info.OMMakeOverTime = info.OMMakeStartTime + 600;
    info.TarrowBackTime = info.OMMakeOverTime + 600;
    LoadPlaces(info);
    MainPanel& panel = Open();
    ASSERT_TRUE(Active(panel.speedBtn.Get())) << "busy, an advertisement ready, speed-ups left";
    const int speedUpsBefore = Game().speeduptimes;

    TapOn(panel.speedBtn->gameObject());
    WatchAdPanel* offer = Offer();
    ASSERT_TRUE(offer);
    EXPECT_EQ(Doc(563), offer->_Data->content);
    EXPECT_EQ("icon_item_01", offer->_Data->iconname);
    // The restart destroys the game manager, and this reference then turns false. The waits below
    // test it before they touch the game or the panel, since the restart may come between two
    // checks and a plain reference would dangle.
    const engine::Ref<GameManager> game(&Game());
    offer->OnWatchAdBtnClick();
    ASSERT_TRUE(Pump([&] { return !game || game->speeduptimes < speedUpsBefore; })) << "the server counted it";
    ASSERT_TRUE(Pump([&] { return !game || Active(panel.Sl.Get()); })) << "the speed-up plays after the save";
    ASSERT_TRUE(Pump([&] { return !game; })) << "then the game restarts";
    // The mark is kept in the preferences because it has to outlive the game manager that wrote
    // it.
    EXPECT_EQ(1, engine::PreferenceStore::Default().GetInt("restartGame", 0));
}

// The advertisement is offered and started but ends in failure, so the daily count and the
// speed-up display must both stay as they were.
TEST_F(HouseRewards, AFailedAdvertisementRequestsNoSpeedUp) {
    StartServer();
    SignInAndLoad();
    AdsReady(false);
    LoadPlaces(State(OldManStateType::Rest, TarrowStateType::OutSide, false));
    MainPanel& panel = Open();
    ASSERT_TRUE(Active(panel.speedBtn.Get()));
    const int speedUpsBefore = Game().speeduptimes;
    panel.OnSpeedBtnClick();
    Step(2);
    ASSERT_TRUE(Offer());
    Offer()->OnWatchAdBtnClick();
    // A second of frames and then settling give a wrongly sent request time to be answered;
    // comparing the count at once could miss it.
    StepSeconds(1.0);
    Settle();
    EXPECT_TRUE(Offer()) << "the offer stays open to try again";
    EXPECT_EQ(speedUpsBefore, Game().speeduptimes);
    EXPECT_FALSE(Active(panel.Sl.Get()));
}

TEST_F(HouseRewards, NoSpeedUpWhileTheOldManIsIdle) {
    LoadPlaces(State(OldManStateType::Idle, TarrowStateType::Idle, false));
    AdsReady(true);
    // No server runs here, so the counters are set by hand to values that would allow a speed-up.
    // That leaves the old man's idle state as the reason for refusing.
    Game().speeduptimes = 3;
    Game().adtotaltimes = 3;
    MainPanel& panel = Open();
    EXPECT_FALSE(Active(panel.speedBtn.Get()));
    // Calls the handler although the button is hidden, to show that the handler checks the state
    // itself.
    panel.OnSpeedBtnClick();
    Step(2);
    EXPECT_FALSE(Offer());
}

// ---- the free gift ----

struct GiftCase {
    const char* name;
    bool adReady;
    bool giftsLeft;
    // How the advertisement ends; it has no effect when adReady is false.
    bool watched;
    bool asks;
};

class HouseGift : public HouseRewards, public ::testing::WithParamInterface<GiftCase> {};

// The cases split at the question: without a ready advertisement or a gift left, no box appears.
// Once OK is pressed, a watched and a failed advertisement must both end in the same message and
// one counted gift.
TEST_P(HouseGift, IsRequestedWhateverTheAdvertisementDid) {
    const GiftCase& c = GetParam();
    StartServer();
    SignInAndLoad();
    if (c.adReady) AdsReady(c.watched);
    if (!c.giftsLeft) Game().begtimes = 0;
    LoadPlaces(State(OldManStateType::Idle, TarrowStateType::Idle, false));
    Open();
    // Read after the counter may have been set to 0 and before the tap, so the later comparison
    // measures this request alone.
    const int giftsBefore = Game().begtimes;
    KEventSystem::SendEvent(GameSystemEvents::SceneButtonClick, engine::Payload{NPCType::AdFreeItem});
    Step(2);
    if (!c.asks) {
        EXPECT_TRUE(BoxText().empty()) << "only a log line";
        return;
    }
    ASSERT_EQ(Doc(567), BoxText());
    PressBox(true);
    ASSERT_TRUE(Pump([] { return BoxText() == house::Doc(570); }));
    ASSERT_TRUE(Pump([&] { return Game().begtimes < giftsBefore; })) << "the server counted the gift";
}

INSTANTIATE_TEST_SUITE_P(Cases, HouseGift,
                         ::testing::Values(GiftCase{"Watched", true, true, true, true},
                                           GiftCase{"AdvertisementFailed", true, true, false, true},
                                           GiftCase{"NoAdvertisementReady", false, true, true, false},
                                           GiftCase{"NoGiftsLeft", true, false, true, false}),
                         [](const ::testing::TestParamInfo<GiftCase>& test) { return std::string(test.param.name); });

TEST_F(HouseRewards, CancellingTheGiftShowsNoAdvertisement) {
    StartServer();
    SignInAndLoad();
    AdsReady(true);
    LoadPlaces(State(OldManStateType::Idle, TarrowStateType::Idle, false));
    Open();
    KEventSystem::SendEvent(GameSystemEvents::SceneButtonClick, engine::Payload{NPCType::AdFreeItem});
    Step(2);
    PressBox(false);
    // Gives an advertisement that starts with a delay the time to show up in the host's recorded
    // calls.
    StepSeconds(0.5);
    EXPECT_TRUE(host->CallsOf("showAd").empty());
}

// ---- the monthly card ----

struct MonthlyCase {
    const char* name;
    std::vector<int> answer;  // the claim time as seconds before now
    bool shown;
    bool claimedMark;
    // Whether the button's animator runs, drawing attention to a claim still open today.
    bool pulses;
};

// Needs no server: the answer is handed straight to RefreshMonthlyStatus, so this checks how it is
// read and not how it is fetched.
class HouseMonthly : public HouseTest, public ::testing::WithParamInterface<MonthlyCase> {};

TEST_P(HouseMonthly, TheButtonFollowsTheCard) {
    const MonthlyCase& c = GetParam();
    LoadPlaces(State(OldManStateType::Idle, TarrowStateType::Idle, false));
    // The claim times are counted back from the real clock, so the server time they are compared
    // with is set to the same clock.
    TimeUtil::ServerTime = UtcNow();
    MainPanel& panel = Open();
    std::vector<int> answer = c.answer;
    // Turns an age into a time: {12, 172800} becomes 12 and the moment two days ago, a different
    // day at any hour. {0, 0} becomes 0 and now, so it is the first value that hides the button,
    // not the claim time.
    if (answer.size() == 2) answer[1] = static_cast<int>(UtcNow() - answer[1]);
    panel.RefreshMonthlyStatus(answer);
    EXPECT_EQ(c.shown, Active(panel.MonthlyBtn.Get()));
    if (!c.shown) return;
    EXPECT_EQ(c.claimedMark, Active(panel.MonthlyGet.Get()));
    EXPECT_EQ(c.pulses, panel.MonthlyBtn->GetComponent<engine::Animator>()->enabled());
    if (c.claimedMark) {
        EXPECT_EQ(std::to_string(answer[0]), panel.Monthlyleft->text());
        // A button that has stopped pulsing must be back at its exact normal size, not frozen in
        // the middle of a pulse.
        EXPECT_EQ(1.0f, panel.MonthlyBtn->transform()->localScale().x);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HouseMonthly,
                         ::testing::Values(MonthlyCase{"NoCard", {0, 0}, false, false, false},
                                           MonthlyCase{"ClaimedToday", {12, 0}, true, true, false},
                                           MonthlyCase{"WaitingToday", {12, 2 * 86400}, true, false, true}),
                         [](const ::testing::TestParamInfo<MonthlyCase>& test) { return std::string(test.param.name); });

// Shows the button with a full answer first, then sends an empty and a one-value answer. The lone
// 0 would look like no card if the length were not checked before reading.
TEST_F(HouseTest, AMonthlyAnswerWithoutItsTwoValuesChangesNothing) {
    LoadPlaces(State(OldManStateType::Idle, TarrowStateType::Idle, false));
    MainPanel& panel = Open();
    panel.RefreshMonthlyStatus({5, static_cast<int>(UtcNow())});
    ASSERT_TRUE(Active(panel.MonthlyBtn.Get()));
    panel.RefreshMonthlyStatus({});
    panel.RefreshMonthlyStatus({0});
    EXPECT_TRUE(Active(panel.MonthlyBtn.Get()));
}

TEST_F(HouseRewards, ThePlayerWithoutACardSeesNoCardButtonAndOnlyTheCardsProductAsksAgain) {
    StartServer();
    SignInAndLoad();
    LoadPlaces(State(OldManStateType::Idle, TarrowStateType::Idle, false));
    MainPanel& panel = Open();
    Settle();
    EXPECT_FALSE(Active(panel.MonthlyBtn.Get())) << "the server knows no card";
    // Pretends there is a card the server does not know. The button then works as a probe: it
    // disappears as soon as the house asks the server again, and stays while nothing is asked.
    panel.RefreshMonthlyStatus({5, 0});
    ASSERT_TRUE(Active(panel.MonthlyBtn.Get()));
    KEventSystem::SendEvent(GameSystemEvents::BuyIAPSuccess, engine::Payload{1001});
    Settle();
    EXPECT_TRUE(Active(panel.MonthlyBtn.Get())) << "another product asks nothing";
    KEventSystem::SendEvent(GameSystemEvents::BuyIAPSuccess, engine::Payload{MainPanel::kMonthlyProduct});
    Settle();
    EXPECT_FALSE(Active(panel.MonthlyBtn.Get())) << "the card's product asks the server again";
}

}  // namespace
}  // namespace housetest

namespace housetest {
namespace {

// ---- the play-time notices ----

struct NoticeCase {
    const char* name;
    bool realNameRequired;
    int guestTrialMinutes;
    bool visitor;
    const char* title;  // empty: no notice
    int doc;
};

class HouseNotice : public HouseRewards, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(HouseNotice, OnEnteringTheServersPlayTimeRulesMayEndTheRun) {
    const NoticeCase& c = GetParam();
    // The rules are put in the settings before StartServer, so the server starts with them and
    // applies them from sign-in on.
    settings_.playTime.realNameRequired = c.realNameRequired;
    settings_.playTime.guestTrialMinutes = c.guestTrialMinutes;
    // Outside the curfew, whatever the hour the test runs at: the cases are
    // about the trial time.
    CurfewAwayFromNow();
    StartServer();
    SignInAndLoad();
    LoadPlaces(State(c.visitor ? OldManStateType::Listening : OldManStateType::Idle, TarrowStateType::Idle,
                     c.visitor));
    int asked = 0;
    auto ask = GameRequests::reqGetAntiAddictSystem;
    // Wraps the request to count the calls and still passes them to the original, so the server's
    // real answer arrives. It is installed after sign-in, which keeps earlier requests out of the
    // count.
    GameRequests::reqGetAntiAddictSystem = [&asked, ask](auto callback) {
        ++asked;
        if (ask) ask(std::move(callback));
    };
    Open();
    Settle();
    // Put back before any of the returns below, because the wrapper refers to a local counter and
    // the hook outlives this test.
    GameRequests::reqGetAntiAddictSystem = ask;
    if (c.visitor) {
        // The server's rules still refuse this player's other requests, each
        // with its own notice; the house itself does not ask.
        EXPECT_EQ(0, asked) << "the house asks nothing while a visitor waits";
        return;
    }
    EXPECT_EQ(1, asked);
    if (std::string(c.title).empty()) {
        EXPECT_TRUE(BoxText().empty());
        return;
    }
    ASSERT_EQ(Doc(c.doc), BoxText());
    EXPECT_EQ(c.title, MessageBox::MessageBoxInstance()->Current()->mTitleTxt);
    const engine::Ref<GameManager> game(&Game());
    PressBox(true);
    ASSERT_TRUE(Pump([&game] { return !game; })) << "the notice restarts the game";
    EXPECT_EQ(1, engine::PreferenceStore::Default().GetInt("restartGame", 0));
}

// A trial of 60 minutes leaves time and 0 is used up at once, so no case has to wait for time to
// pass. The last case has the same rules as the one before it and adds the visitor.
INSTANTIATE_TEST_SUITE_P(
    Cases, HouseNotice,
    ::testing::Values(NoticeCase{"NoRules", false, 60, false, "", 0},
                      NoticeCase{"GuestWithTimeLeft", true, 60, false, "", 0},
                      NoticeCase{"GuestTimeUsedUp", true, 0, false, "提示", 880},
                      NoticeCase{"NotWhileAVisitorWaits", true, 0, true, "", 0}),
    [](const ::testing::TestParamInfo<NoticeCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace housetest
