// The front yard: the first run, a waiting visitor, the creature-out tip and
// the calendar tip, with the door, the house button and the tap area.
#include <optional>

#include "YardTest.h"

#include "core/records/GameSaveUtil.h"
#include "core/records/StateTypes.h"
#include "core/scenes/FadeCtrl.h"
#include "core/scenes/FrontEvent.h"
#include "core/scenes/NPCType.h"
#include "core/scenes/ScenesManager.h"
#include "engine/base/LogSink.h"
#include "engine/io/PreferenceStore.h"
#include "engine/json/RecordSerializer.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/UIMgr.h"
#include "screens/frontyard/OutSidePanel.h"

namespace yardtest {
namespace {

// Opens the front yard panel over loaded places and follows what the player meets there. A test
// fills the game's state record through LoadPlaces, opens the panel, acts by pointer or event, and
// checks the outcome. Tips, captions and openings of the house do not really appear: the base
// fixture's hooks record them in tips, captions and housesOpened. The door, the arrival timeline
// and the visitor belong to the places and not to the panel, so LoadPlaces must come before
// Open(). Fades and timelines advance only while the test steps.
class FrontYardTest : public YardTest {
protected:
    OutSidePanel& Open() {
        OutSidePanel* panel = UIMgr::OpenPanel<OutSidePanel>();
        // ASSERT_TRUE would not compile here, since it returns without a value and this method
        // returns a reference.
        EXPECT_TRUE(panel);
        Step(2);
        return *panel;
    }
    static engine::TimelinePlayer& Arrival() { return *FrontEvent::Instance()->KRAnim.Get(); }
    static bool DoorEnabled() { return FrontEvent::Instance()->frontDoor->enabled(); }
    static bool VisitorShown() { return ScenesManager::Existing()->GetVisitor()->gameObject()->activeSelf(); }
    static void TapDoor() {
        // Sends the event directly instead of touching the door object, so a disabled door does
        // not hold it back. That way the panel's own answer to a door tap is tested.
        KEventSystem::SendEvent(GameSystemEvents::SceneButtonClick, engine::Payload{NPCType::F2HDoor});
    }
    // Long enough for the fade-out before the house opens.
    void WaitForFade() { StepSeconds(0.7); }
    // Steps until the arrival timeline has stopped.
    void FinishArrival() { StepSeconds(Arrival().duration() + 0.5); }
    // A key never written reads as 0, the same as a flag already used up.
    static int EnterTips() { return engine::PreferenceStore::Default().GetInt("EnterTips", 0); }
    static void SetEnterTips(int value) { engine::PreferenceStore::Default().SetInt("EnterTips", value); }
};

// The visitor is there and the other two states are quiet, so the tutorial list is the only thing
// that varies: empty for a first run, {1} once the first tutorial is done.
GameSystemInfo WithVisitor(std::vector<int> tutorials) {
    GameSystemInfo info;
    info.VState = static_cast<int>(VisitorStateType::Exist);
    info.OState = static_cast<int>(TarrowStateType::Idle);
    info.OMState = static_cast<int>(OldManStateType::Listening);
    info.tutoialList = std::move(tutorials);
    return info;
}

TEST_F(FrontYardTest, TheFirstRunCompletesTheFirstTutorialThenCaptionsThenTheArrivalThenATapLeadsIn) {
    StartServer();
    const int uid = SignInGuest();
    ASSERT_GT(uid, 0);
    // As at start-up: the save slots and the server's clock come before play.
    std::optional<bool> loaded;
    // The optional separates "no answer yet" from an answer of false, so Pump can wait for the
    // reply itself.
    Server().ReqData(-1, [&loaded](bool ok) { loaded = ok; });
    ASSERT_TRUE(Pump([&loaded] { return loaded.has_value(); }));
    LoadPlaces(WithVisitor({}));
    // Must be set before Open(), because the panel acts on the flag when it shows and clears it.
    Game().IsNewGuide = true;

    OutSidePanel& panel = Open();
    EXPECT_FALSE(Game().IsNewGuide);
    EXPECT_EQ(std::vector<int>{1}, Game().GameInfo->tutoialList);
    EXPECT_FALSE(DoorEnabled()) << "the door cannot be tapped during the first run";
    EXPECT_EQ(1, ScenesManager::Existing()->CurScene());
    ASSERT_EQ(1u, captions.size());
    EXPECT_EQ((std::vector<std::string>{Doc(105), Doc(106), Doc(107), Doc(108)}), captions[0].lines);
    EXPECT_FALSE(Arrival().isPlaying()) << "the arrival waits for the captions";
    EXPECT_TRUE(tips.empty());

    // The completed tutorial reaches the server with the state record.
    ASSERT_TRUE(Pump([&] {
        // The save arrives some time after the panel opens, so Pump repeats this check. Until then
        // the slot may hold no readable record or an older one, and both simply count as "not
        // yet".
        const auto saved = engine::json::ParseRecord<GameSystemInfo>(storage_->LoadSlots(uid)[0]);
        return saved && saved->tutoialList == std::vector<int>{1};
    })) << "the server never got tutorial 1: " << storage_->LoadSlots(uid)[0];

    // A tap on the screen before the arrival is over does nothing.
    TapOn(panel.emptyBtn->gameObject());
    WaitForFade();
    EXPECT_EQ(0, housesOpened);

    // The hook only stored the callback and shows nothing, so the test calls it to play the part
    // of the last caption ending.
    captions[0].onEnd();
    Step();
    EXPECT_TRUE(Arrival().isPlaying());
    EXPECT_TRUE(Arrival().gameObject()->activeSelf());
    FinishArrival();
    ASSERT_EQ(1u, tips.size());
    EXPECT_EQ(Doc(52), tips[0].content);
    EXPECT_FALSE(tips[0].btnEnabled) << "only the tap area takes the arrival tip away";
    // The arrival tip is separate from the creature-out tip and must not set that one's flag.
    EXPECT_EQ(0, EnterTips());
    EXPECT_TRUE(panel.emptyBtn->interactable());

    TapOn(panel.emptyBtn->gameObject());
    // The tap area goes off with the first tap, so a second tap during the fade cannot start
    // another entry. The house itself opens only after the fade.
    EXPECT_FALSE(panel.emptyBtn->interactable());
    EXPECT_TRUE(FadeCtrl::Fading);
    WaitForFade();
    EXPECT_EQ(1, housesOpened);
}

TEST_F(FrontYardTest, AWaitingVisitorArrivesOnEveryShowAndTheDoorDoesNothing) {
    // With tutorial 1 done and no first run set, no captions come in between and the arrival
    // starts as soon as the panel opens.
    LoadPlaces(WithVisitor({1}));
    OutSidePanel& panel = Open();
    EXPECT_TRUE(captions.empty());
    EXPECT_FALSE(DoorEnabled());
    EXPECT_TRUE(Arrival().isPlaying());
    EXPECT_TRUE(VisitorShown());

    TapDoor();
    WaitForFade();
    EXPECT_EQ(0, housesOpened) << "with a visitor waiting the door leads nowhere";
    FinishArrival();
    ASSERT_EQ(1u, tips.size());
    EXPECT_EQ(Doc(52), tips[0].content);

    // Back from the house: the arrival plays again.
    UIMgr::HidePanel<OutSidePanel>();
    Step(2);
    Open();
    EXPECT_TRUE(Arrival().isPlaying());
    EXPECT_FALSE(panel.emptyBtn->interactable()) << "no way in through the tap area before the arrival is over";

    // The house button leads in at any time.
    TapOn(panel.mainBtn->gameObject());
    WaitForFade();
    EXPECT_EQ(1, housesOpened);
}

TEST_F(FrontYardTest, TheCreatureOutTipShowsOncePerFlagAndOnlyWhileTheCreatureIsOut) {
    struct Case {
        const char* name;
        int enterTips;
        TarrowStateType creature;
        bool tipShown;
        int enterTipsAfter;
        bool errorLogged;
    };
    // The flag is used up only when the tip is really shown, going from 1 to 0. With the creature
    // at home the flag stays at 1 and an error is logged; without a flag the creature's state does
    // not matter.
    const Case cases[] = {
        {"flag set, creature out", 1, TarrowStateType::OutSide, true, 0, false},
        {"flag set, creature home", 1, TarrowStateType::Idle, false, 1, true},
        {"no flag", 0, TarrowStateType::OutSide, false, 0, false},
    };
    LoadPlaces({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tips.clear();
        Game().GameInfo->OState = static_cast<int>(c.creature);
        SetEnterTips(c.enterTips);
        // Made anew for each row just before the panel opens, so an error logged in one row cannot
        // satisfy the next.
        engine::LogCapture log;
        Open();
        EXPECT_TRUE(DoorEnabled());
        EXPECT_FALSE(VisitorShown());
        // Fatal on purpose: tips[0] is read below and must exist.
        ASSERT_EQ(c.tipShown ? 1u : 0u, tips.size());
        if (c.tipShown) {
            EXPECT_EQ(Doc(51), tips[0].content);
            EXPECT_TRUE(tips[0].btnEnabled);
        }
        EXPECT_EQ(c.enterTipsAfter, EnterTips());
        EXPECT_EQ(c.errorLogged, log.Contains("tips state error"));

        // A second visit shows no further tip for the same flag.
        UIMgr::HidePanel<OutSidePanel>();
        Step(2);
        tips.clear();
        // Only this row has used up its flag, so only here does a silent second visit prove
        // anything.
        if (c.tipShown) {
            Open();
            EXPECT_TRUE(tips.empty());
            UIMgr::HidePanel<OutSidePanel>();
            Step(2);
        }
    }
}

TEST_F(FrontYardTest, WithoutAVisitorTheDoorAndTheHouseButtonLeadIn) {
    LoadPlaces({});
    OutSidePanel& panel = Open();
    EXPECT_FALSE(panel.testButton->gameObject()->activeSelf()) << "the test button is hidden on every show";
    TapDoor();
    WaitForFade();
    EXPECT_EQ(1, housesOpened);

    // Hidden, the front yard no longer hears the door.
    UIMgr::HidePanel<OutSidePanel>();
    Step(2);
    TapDoor();
    WaitForFade();
    // Still 1 from the first tap; a handler left registered would have made it 2.
    EXPECT_EQ(1, housesOpened);
}

TEST_F(FrontYardTest, TheVisitorObjectFollowsTheVisitorState) {
    LoadPlaces({});
    Open();
    EXPECT_FALSE(VisitorShown());
    Game().GameInfo->VState = static_cast<int>(VisitorStateType::Exist);
    // The test writes the record directly, so it has to send the event itself to make the visitor
    // object follow.
    KEventSystem::SendEvent(GameSystemEvents::OldManStateUpdate);
    EXPECT_TRUE(VisitorShown());
    Game().GameInfo->VState = static_cast<int>(VisitorStateType::NotExist);
    KEventSystem::SendEvent(GameSystemEvents::OldManStateUpdate);
    EXPECT_FALSE(VisitorShown());
}

TEST_F(FrontYardTest, TheCalendarTipShowsWhilePressedAndGoesOnReleaseOrWhenThePointerLeaves) {
    LoadPlaces({});
    OutSidePanel& panel = Open();
    engine::GameObject* calendar = panel.leftTop->gameObject();
    // Two text rows, time of day above season, each found by adding the value to a base id: time 1
    // and season 2 give rows 15 and 12.
    const std::string expected = Doc(14 + Game().GetTime()) + "\r\n" + Doc(10 + Game().GetSeason());
    EXPECT_FALSE(panel.weatherTouch->gameObject()->activeSelf());

    PressOn(calendar);
    EXPECT_TRUE(panel.weatherTouch->gameObject()->activeSelf());
    EXPECT_EQ(expected, panel.weatherTips->text());
    ReleaseAt(ScreenPointOf(calendar));
    EXPECT_FALSE(panel.weatherTouch->gameObject()->activeSelf());

    PressOn(calendar);
    EXPECT_TRUE(panel.weatherTouch->gameObject()->activeSelf());
    // The pointer moves while still pressed, so leaving the area is what hides the tip here and
    // not a release.
    MoveTo(ScreenPointOf(panel.mainBtn->gameObject()));
    EXPECT_FALSE(panel.weatherTouch->gameObject()->activeSelf()) << "moving off the calendar hides the tip";
    // Ends the press that was carried over to the button, so that none is left held for what
    // follows.
    ReleaseAt(ScreenPointOf(panel.mainBtn->gameObject()));

    // The tutorial's exit timeline hides the calendar area while it plays.
    KEventSystem::SendEvent(GameSystemEvents::PlayNewGuideExit, engine::Payload{});
    EXPECT_FALSE(calendar->activeSelf());
    KEventSystem::SendEvent(GameSystemEvents::PlayNewGuideExitOver);
    EXPECT_TRUE(calendar->activeSelf());
}

TEST_F(FrontYardTest, NothingReachesAFrontYardDestroyedDuringTheArrivalOrTheCaptions) {
    LoadPlaces(WithVisitor({}));
    Game().IsNewGuide = true;
    Open();
    ASSERT_EQ(1u, captions.size());
    UIMgr::ClosePanel<OutSidePanel>();
    Step(2);
    // The stored callback outlives the panel, so its end may come after the panel is destroyed and
    // must then do nothing.
    captions[0].onEnd();
    Step();
    EXPECT_FALSE(Arrival().isPlaying()) << "the captions' end plays nothing for a closed front yard";

    // The second half skips the captions, so that the panel can be closed while the arrival itself
    // is playing.
    Game().IsNewGuide = false;
    Open();
    ASSERT_TRUE(Arrival().isPlaying());
    UIMgr::ClosePanel<OutSidePanel>();
    Step(2);
    // The timeline belongs to the place and survives the panel, so its end still comes and must
    // find no listener.
    FinishArrival();
    EXPECT_TRUE(tips.empty()) << "the arrival's end reached a closed front yard";
}

}  // namespace
}  // namespace yardtest
