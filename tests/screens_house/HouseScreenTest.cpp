// The house: its characters in each state, every way out through its objects
// and buttons, the opening and the special cut-scenes, the old man starting
// to work and the carving's progress.
#include <chrono>
#include <cmath>
#include <functional>

#include "HouseTest.h"
#include "core/characters/OldManObj.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/scenes/FadeCtrl.h"
#include "core/scenes/HouseEvent.h"
#include "core/scenes/NPCType.h"
#include "core/scenes/SceneCanvas.h"
#include "core/scenes/ScenesManager.h"
#include "engine/scene3d/physics/BoxCollider.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/UIMgr.h"
#include "online/boot/BootScreens.h"
#include "screens/ScreensSetup.h"
#include "screens/frontyard/FrontYardHooks.h"
#include "screens/common/VoiceOverPanel.h"

namespace housetest {
namespace {

// Real-clock seconds, used here to stamp the mails and the wood grant that go straight into the
// server's storage.
std::int64_t UtcNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A null character, a path that finds nothing and a prop under an inactive parent all count as not
// shown. A wrong path therefore looks the same as a hidden prop, so a test expecting false should
// have a counterpart expecting true.
bool PropShown(engine::GameObject* character, const char* path) {
    engine::Transform* prop = character ? character->transform()->Find(path) : nullptr;
    return prop && prop->gameObject()->activeInHierarchy();
}

// Takes a pointer to member so that one helper serves the different tips. The canvas is looked up
// on each call, and a missing canvas or image reads as hidden. The image must be enabled as well
// as active, as a tip can be switched off either way.
bool TipShown(engine::Ref<engine::Image> SceneCanvas::*tip) {
    SceneCanvas* canvas = SceneCanvas::Instance();
    engine::Image* image = canvas ? (canvas->*tip).Get() : nullptr;
    return image && image->enabled() && image->gameObject()->activeInHierarchy();
}

// ---- the characters ----

struct CharactersCase {
    const char* name;
    OldManStateType oldMan;
    TarrowStateType tarrow;
    // In the cases below, 0 is no mate, 1 a mate at home, 2 a mate at home carrying wood and 3 a
    // mate who is owned but out of sight.
    int mate;  // the server's mate state
    bool tarrowShown;
    bool mateShown;
    bool mateCarriesWood;
    bool buyMateShown;
};

class HouseCharacters : public HouseTest, public ::testing::WithParamInterface<CharactersCase> {};

// Opens the house in one combined state and checks what follows from it: places, props, buttons
// and tips. The mate's state is written after LoadPlaces, which supplies the record, and before
// Open, which reads it.
TEST_P(HouseCharacters, FollowTheState) {
    const CharactersCase& c = GetParam();
    LoadPlaces(State(c.oldMan, c.tarrow, false));
    Game().ExsitFemaleTarrow = c.mate;
    Game().GameInfo->HasWife = c.mate != 0;
    MainPanel& panel = Open();

    ASSERT_TRUE(Active(panel.OldMan.Get())) << "the old man is always at home";
    EXPECT_EQ(HouseEvent::Instance()->transform(), panel.OldMan->transform()->parent());
    const engine::Vector3 at = panel.OldMan->transform()->position();
    // The idle pose is picked by the panel, so the test reads the choice and looks up the matching
    // place: 1 at rest, 2 at the window, 3 and 4 at the bench. For other values the position is
    // not checked.
    const float* expected = panel.OldManState == 1   ? MainPanel::kIdleAtRest
                            : panel.OldManState == 2 ? MainPanel::kIdleAtWindow
                            : (panel.OldManState == 3 || panel.OldManState == 4) ? MainPanel::kIdleAtBench
                                                                                   : nullptr;
    if (expected) {
        // Compares x and z alone, leaving the height out.
        EXPECT_NEAR(expected[0], at.x, 1e-3);
        EXPECT_NEAR(expected[2], at.z, 1e-3);
    }
    // The animator must play the pose that belongs to the chosen place, or he would act out one
    // spot while standing at another.
    EXPECT_EQ(panel.OldManState, panel.oMAnimator->GetInteger("Status"));

    EXPECT_EQ(c.tarrowShown, Active(panel.TarrowObject.Get()));
    if (c.tarrowShown) {
        // The shavings by the creature are expected unless the old man is working.
        EXPECT_EQ(c.oldMan != OldManStateType::Work, PropShown(panel.TarrowObject.Get(), "Props/Shavings"));
    }
    EXPECT_EQ(c.mateShown, Active(panel.FemaleTarrowObject.Get()));
    if (c.mateShown) {
        EXPECT_EQ(c.mateCarriesWood, PropShown(panel.FemaleTarrowObject.Get(), "Props/Wood"));
    }
    EXPECT_EQ(c.mate != 0, Active(HouseEvent::Instance()->FemaleTarrowSpecial.Get())) << "the mate's rug";
    EXPECT_EQ(c.buyMateShown, Active(panel.fetarrowBtn.Get()));

    // One condition drives two results: the make button and the tip above the bench must agree, or
    // the tip would invite a tap that does nothing.
    const bool idle = c.oldMan == OldManStateType::Idle;
    EXPECT_EQ(idle, panel.makeBtn->interactable());
    EXPECT_EQ(idle, TipShown(&SceneCanvas::makeTips));
    // The event's flag alone switches the album tip, so both values are sent in turn.
    SendEvent(static_cast<int>(GameSystemEvents::CollectListUpdate), engine::Payload{true});
    EXPECT_TRUE(TipShown(&SceneCanvas::bookTips)) << "a new entry in the album";
    SendEvent(static_cast<int>(GameSystemEvents::CollectListUpdate), engine::Payload{false});
    EXPECT_FALSE(TipShown(&SceneCanvas::bookTips));
    EXPECT_FALSE(TipShown(&SceneCanvas::FemaleTarrow));
    EXPECT_TRUE(Active(panel.outSideBtn.Get()));
    EXPECT_TRUE(Active(panel.workPlaceBtn.Get()));
    EXPECT_FALSE(Active(panel.TapTapBtn.Get())) << "not a TapTap build";
    EXPECT_FALSE(Active(panel.speedBtn.Get())) << "no advertisement is ready";
    EXPECT_EQ(c.oldMan == OldManStateType::Work, Active(HouseEvent::Instance()->mxMaterial.Get()));
}

// Covers the four mate states once each. The buy button depends on owning a mate and not on seeing
// her, which is why states 0 and 3 look alike in the room but differ in the last value.
INSTANTIATE_TEST_SUITE_P(
    States, HouseCharacters,
    ::testing::Values(
        CharactersCase{"IdleAtHomeNoMate", OldManStateType::Idle, TarrowStateType::Idle, 0, true, false, false, true},
        CharactersCase{"WorkingAwayMateHome", OldManStateType::Work, TarrowStateType::OutSide, 1, false, true, false,
                       false},
        CharactersCase{"RestingAwayMateWithWood", OldManStateType::Rest, TarrowStateType::OutSide, 2, false, true,
                       true, false},
        // State 3 keeps the mate out of sight, yet she is owned: no buy button.
        CharactersCase{"IdleMateAway", OldManStateType::Idle, TarrowStateType::Idle, 3, true, false, false, false}),
    [](const ::testing::TestParamInfo<CharactersCase>& test) { return std::string(test.param.name); });

TEST_F(HouseTest, TheCreatureComesAndGoesWithItsStateAndTheOldManKeepsHisPlace) {
    LoadPlaces(State(OldManStateType::Rest, TarrowStateType::OutSide, false));
    MainPanel& panel = Open();
    EXPECT_FALSE(Active(panel.TarrowObject.Get()));
    // The record is changed first and the event sent second: the event carries no state, so the
    // house has to read it from the record.
    Game().GameInfo->OState = static_cast<int>(TarrowStateType::Idle);
    SendEvent(static_cast<int>(GameSystemEvents::TarrowStateUpdate));
    EXPECT_TRUE(Active(panel.TarrowObject.Get()));

    // A refresh picks a new idle and keeps the one old man.
    const engine::GameObject* oldMan = panel.OldMan.Get();
    // The pointer taken before the refresh must still match, showing that the character is reused
    // and not built again, which would drop references held elsewhere.
    SendEvent(static_cast<int>(GameSystemEvents::OldManStateRefresh));
    EXPECT_EQ(oldMan, panel.OldMan.Get());
    EXPECT_EQ(panel.OldManState, panel.oMAnimator->GetInteger("Status"));
    EXPECT_TRUE(panel.oMAnimator->GetBool("ForceChange"));
}

// ---- taps and buttons ----

struct WayCase {
    const char* name;
    // Receives the fixture through its base class because HouseWays is declared further down; the
    // cases that press buttons cast it back.
    std::function<void(HouseTest&, MainPanel&)> tap;
    const char* opens;  // the panel that shows afterwards; empty: the house hides
    // Has no effect when opens is empty, since the test then checks just that the house is hidden.
    UILevel level;
};

// The helpers are public because the case lambdas and the plain HouseTest tests call them from
// outside the class.
class HouseWays : public HouseTest, public ::testing::WithParamInterface<WayCase> {
public:
    // Sends the event a tapped scene object would send, so the way out is tested without aiming at
    // a point in the room.
    static void Tap(NPCType kind) {
        KEventSystem::SendEvent(GameSystemEvents::SceneButtonClick, engine::Payload{kind});
    }
    // Taps the button on the screen, unlike Tap, so a button that is covered or inactive can fail
    // the test.
    void Press(engine::Ref<engine::Button> MainPanel::*button, MainPanel& panel) {
        TapOn((panel.*button)->gameObject());
    }
};

// Runs one way out from the idle house. The same target is reached by an object and by a button in
// several cases, so the two routes are held to the same result.
TEST_P(HouseWays, LeadWhereTheyShould) {
    const WayCase& c = GetParam();
    LoadPlaces(State(OldManStateType::Idle, TarrowStateType::Idle, false));
    MainPanel& panel = Open();
    // The entry's fade has to be over before the tap, so that the wait after it belongs to the way
    // out.
    WaitForFade();
    c.tap(*this, panel);
    WaitForFade();
    if (std::string(c.opens).empty()) {
        EXPECT_FALSE(Active(&panel)) << "the house hides, showing the front yard below";
    } else {
        EXPECT_TRUE(ShownOn(c.opens, c.level)) << c.opens;
    }
}

// The casts to HouseWays hold because these cases run in that fixture alone.
INSTANTIATE_TEST_SUITE_P(
    Targets, HouseWays,
    ::testing::Values(
        WayCase{"FrontDoor", [](HouseTest&, MainPanel&) { HouseWays::Tap(NPCType::H2FDoor); }, "", UILevel::Level1},
        WayCase{"BackDoor", [](HouseTest&, MainPanel&) { HouseWays::Tap(NPCType::H2BDoor); }, "WorkPanel",
                UILevel::Level1},
        WayCase{"Bookrack", [](HouseTest&, MainPanel&) { HouseWays::Tap(NPCType::Bookrack); }, "StudyPanel",
                UILevel::Level2},
        WayCase{"Workbench", [](HouseTest&, MainPanel&) { HouseWays::Tap(NPCType::MakeButton); },
                "MakeWoodenPanel", UILevel::Level1},
        WayCase{"FrontYardButton",
                [](HouseTest& self, MainPanel& p) { static_cast<HouseWays&>(self).Press(&MainPanel::outSideBtn, p); }, "",
                UILevel::Level1},
        WayCase{"BackyardButton",
                [](HouseTest& self, MainPanel& p) { static_cast<HouseWays&>(self).Press(&MainPanel::workPlaceBtn, p); },
                "WorkPanel", UILevel::Level1},
        WayCase{"MakeButton",
                [](HouseTest& self, MainPanel& p) { static_cast<HouseWays&>(self).Press(&MainPanel::makeBtn, p); },
                "MakeWoodenPanel", UILevel::Level1},
        WayCase{"AlbumButton",
                [](HouseTest& self, MainPanel& p) { static_cast<HouseWays&>(self).Press(&MainPanel::enterStudyBtn, p); },
                "StudyPanel", UILevel::Level2},
        WayCase{"MateButton",
                [](HouseTest& self, MainPanel& p) { static_cast<HouseWays&>(self).Press(&MainPanel::fetarrowBtn, p); },
                "BuyFetarrowPanel", UILevel::Level3}),
    [](const ::testing::TestParamInfo<WayCase>& test) { return std::string(test.param.name); });

// Tries both routes past the disabled button, the scene tap and the handler itself, in both busy
// states. The panel is closed at the end of each round so the next one opens a house built for its
// own state.
TEST_F(HouseTest, TheWorkbenchDoesNothingWhileTheOldManWorksOrRests) {
    for (OldManStateType busy : {OldManStateType::Work, OldManStateType::Rest}) {
        LoadPlaces(State(busy, TarrowStateType::OutSide, false));
        MainPanel& panel = Open();
        EXPECT_FALSE(panel.makeBtn->interactable());
        HouseWays::Tap(NPCType::MakeButton);
        panel.OnMakeBtnClick();
        Step(2);
        EXPECT_FALSE(Shown("MakeWoodenPanel"));
        UIMgr::ClosePanel<MainPanel>();
        Step(2);
    }
}

TEST_F(HouseTest, TheRugTellsAboutTheMateAndTheForumButtonIsForTapTapOnly) {
    LoadPlaces(State(OldManStateType::Idle, TarrowStateType::Idle, false));
    // The channel is set before the house opens, because the button is expected to be there
    // straight after opening.
    gameSetting_->channelType = MainPanel::kTapTapChannel;
    MainPanel& panel = Open();
    EXPECT_TRUE(Active(panel.TapTapBtn.Get()));
    TapOn(panel.TapTapBtn->gameObject());
    EXPECT_EQ(1u, host->CallsOf("OpenTapTapForum").size());

    HouseWays::Tap(NPCType::FemaleTarrowRug);
    Step(2);
    EXPECT_EQ(Doc(1204), BoxText());
    // Two kinds that open nothing from here, then an event without a payload: the handler must
    // cope with a missing kind instead of reading one.
    HouseWays::Tap(NPCType::Animal);
    HouseWays::Tap(NPCType::AdGetWood);
    KEventSystem::SendEvent(GameSystemEvents::SceneButtonClick);
    Step(2);
    EXPECT_TRUE(Active(&panel)) << "other kinds and an empty payload change nothing";
}

TEST_F(HouseTest, TapsOnTheHouseActOnlyWhileItShows) {
    LoadPlaces(State(OldManStateType::Idle, TarrowStateType::Idle, false));
    Open();
    // Hiding keeps the panel alive, unlike closing, so it could still hear the event; this checks
    // that it ignores it.
    UIMgr::HidePanel<MainPanel>();
    Step(2);
    HouseWays::Tap(NPCType::Bookrack);
    Step(2);
    EXPECT_FALSE(Shown("StudyPanel"));
}

// ---- the mailbox ----

TEST_F(HouseTest, TheMailboxOpensTheMailListOrTheUnreadSystemMail) {
    StartServer();
    const int uid = SignInAndLoad();
    LoadPlaces(State(OldManStateType::Idle, TarrowStateType::Idle, false));
    Open();
    HouseWays::Tap(NPCType::MailSystem);
    ASSERT_TRUE(Pump([] { return Shown("MailPanel") != nullptr; })) << "no mail: the list opens";
    EXPECT_TRUE(mailDetails.empty());
    UIMgr::ClosePanel("MailPanel");
    Step(2);

    server::NewSystemMail mail;
    mail.title = {"Hello", "你好", ""};
    mail.content = {"Body", "正文", ""};
    mail.wood = 5;
    mail.createdAt = UtcNow();
    // Valid for one more day, so the mail counts as current when the house asks for it.
    mail.validUntil = UtcNow() + 86400;
    // Written straight into storage for this player. Nothing here tells the client, so the test
    // relies on the tap to bring the mail in.
    storage_->CreateSystemMail(mail, {uid});
    HouseWays::Tap(NPCType::MailSystem);
    ASSERT_TRUE(Pump([this] { return !mailDetails.empty(); })) << "an unread system mail opens its detail";
    EXPECT_EQ(1u, mailDetails[0].unread);
}

// ---- the mate's wood ----

TEST_F(HouseTest, TheMatesWoodIsTakenOnlyOnTheServersAnswer) {
    StartServer();
    const int uid = SignInAndLoad();
    // The server gives the player a mate, and an hour later she has wood.
    server::GameChange change;
    // The wood is granted first so that the player can pay for the mate in the request that
    // follows.
    change.uid = uid;
    change.now = UtcNow();
    change.reason = "test grant";
    change.woodDelta = 1000;
    storage_->CommitGameChange(change);
    bool bought = false;
    Server().ReqGetFemaleTarrow([&bought] { bought = true; });
    ASSERT_TRUE(Pump([&bought] { return bought; }));
    // Moves the server's clock an hour on instead of waiting. The client learns the new mate state
    // when the data is loaded again, hence the second ReqData.
    serverClockAhead_ += 3600;
    // Empty means no answer yet; a value of either kind ends the wait, and the mate state is
    // checked separately below.
    std::optional<bool> loaded;
    Server().ReqData(-1, [&loaded](bool ok) { loaded = ok; });
    ASSERT_TRUE(Pump([&loaded] { return loaded.has_value(); }));
    ASSERT_EQ(2, Game().ExsitFemaleTarrow) << "the server says she carries wood";

    GameSystemInfo info = State(OldManStateType::Idle, TarrowStateType::Idle, false);
    info.HasWife = true;
    LoadPlaces(info);
    MainPanel& panel = Open();
    ASSERT_TRUE(PropShown(panel.FemaleTarrowObject.Get(), "Props/Wood"));
    // Read before the tap, as the amount granted is the server's decision; the test asks for an
    // increase and not for a fixed number.
    const int woodBefore = ResourcesSystem::Existing()->Wooden;
    HouseWays::Tap(NPCType::FemaleTarrow);
    // No frame has run since the tap, so a change here could come from the client alone and would
    // take the wood even if the server refused.
    EXPECT_EQ(2, Game().ExsitFemaleTarrow) << "nothing is marked before the server answers";
    ASSERT_TRUE(Pump([] { return GameManager::Instance()->ExsitFemaleTarrow != 2; }));
    Step(2);
    EXPECT_GT(ResourcesSystem::Existing()->Wooden, woodBefore);
    EXPECT_FALSE(PropShown(panel.FemaleTarrowObject.Get(), "Props/Wood"));
    // Her collider goes off along with the wood, so a second tap finds nothing to take.
    EXPECT_FALSE(panel.FemaleTarrowObject->GetComponent<engine::BoxCollider>()->enabled());
}

// ---- the cut-scenes ----

TEST_F(HouseTest, TheFirstRunPlaysTheOpeningWithItsCaptionsThenOnlyTheWayOutComesBack) {
    // The empty last argument and IsNewGuide go together in both opening tests; the tests of later
    // runs leave both at their defaults.
    LoadPlaces(State(OldManStateType::Idle, TarrowStateType::Idle, false, {}));
    Game().IsNewGuide = true;
    // The log starts before the house opens, so a guide step sent too early would be counted as
    // well and fail the check for exactly one.
    EventLog steps(GameSystemEvents::GuideStepOver);
    MainPanel& panel = Open();

    ASSERT_TRUE(panel._PlayableDirector.Get());
    EXPECT_TRUE(panel._PlayableDirector->isPlaying());
    EXPECT_FALSE(Active(panel.outSideBtn.Get()));
    EXPECT_FALSE(Active(panel.workPlaceBtn.Get()));
    EXPECT_FALSE(Active(panel.fetarrowBtn.Get()));
    EXPECT_FALSE(panel.HouseCameraMove->_Enabled);
    EXPECT_TRUE(Active(UIMgr::GetPanel<VoiceOverPanel>())) << "the opening's captions";
    EXPECT_FALSE(panel.OldMan.Get()) << "the house is not refreshed on the first run";

    // Long enough for the opening's captions to run out, since it is their end that brings back
    // the way out and sends the guide step.
    StepSeconds(25.0);
    EXPECT_TRUE(Active(panel.outSideBtn.Get())) << "the captions' end shows the way out";
    EXPECT_FALSE(Active(panel.workPlaceBtn.Get()));
    ASSERT_EQ(1u, steps.payloads.size());
    // Compared as an optional, so a payload without an integer fails instead of passing as some
    // default number.
    EXPECT_EQ(std::optional<int>(-1), engine::PayloadGet<int>(steps.payloads[0], 0));
    EXPECT_TRUE(panel.HouseCameraMove->_Enabled);
}

// A caption is already up when the house opens. The opening's lines must queue behind it and keep
// their own callback, or the player would stay in a house without a way out.
TEST_F(HouseTest, TheOpeningsCaptionsWaitBehindACaptionAlreadyShowingAndStillLeadOn) {
    LoadPlaces(State(OldManStateType::Idle, TarrowStateType::Idle, false, {}));
    Game().IsNewGuide = true;
    EventLog steps(GameSystemEvents::GuideStepOver);
    auto earlier = std::make_shared<VoiceOverPanelData>();
    earlier->contents = {"An earlier line"};
    bool earlierEnded = false;
    earlier->callback = [&earlierEnded] { earlierEnded = true; };
    VoiceOverPanel::Open(earlier);
    Step();
    MainPanel& panel = Open();
    // After 8 seconds the earlier line has ended but the opening's lines have not, so no guide
    // step may have been sent. The 25 seconds that follow let them finish.
    StepSeconds(8.0);
    EXPECT_TRUE(earlierEnded);
    EXPECT_TRUE(steps.payloads.empty()) << "the opening's lines play after the earlier one";
    StepSeconds(25.0);
    EXPECT_EQ(1u, steps.payloads.size());
    EXPECT_TRUE(Active(panel.outSideBtn.Get()));
}

// The counterpart of the opening tests: without the first-run setup there is no cut-scene object
// and no caption, and the old man is in place at once.
TEST_F(HouseTest, NoOpeningOnLaterRuns) {
    LoadPlaces(State(OldManStateType::Idle, TarrowStateType::Idle, false));
    MainPanel& panel = Open();
    EXPECT_FALSE(panel._PDGameobject.Get());
    EXPECT_FALSE(UIMgr::GetPanel<VoiceOverPanel>());
    EXPECT_TRUE(Active(panel.OldMan.Get()));
}

struct SpecialCase {
    const char* name;
    // The name is stored as the game's pending special event; one case names a cut-scene that has
    // no template.
    const char* cutScene;
    bool visitor;
    bool walkedIn;  // from the front yard, rather than a run that starts in the house
    bool plays;
};

class HouseSpecial : public HouseTest, public ::testing::WithParamInterface<SpecialCase> {};

// A cut-scene is pending in all cases. It plays when the player comes from the front yard, no
// visitor waits and the template exists; the other cases break one of these conditions each.
TEST_P(HouseSpecial, PlaysOnlyWhenWalkingInWithNoVisitor) {
    const SpecialCase& c = GetParam();
    if (c.visitor) {
        StartServer();
        SignInAndLoad();
    }
    LoadPlaces(State(c.visitor ? OldManStateType::Listening : OldManStateType::Idle, TarrowStateType::Idle,
                     c.visitor));
    Game().SpecialEvent = c.cutScene;
    // The resource bar is opened so that its transparency can show whether the cut-scene hid it
    // and gave it back.
    UIPanel* bar = UIMgr::OpenPanel("ResToolPanel", UILevel::TopMenu);
    ASSERT_TRUE(bar);
    ScenesManager* places = ScenesManager::Instance();
    // Sets the place the player comes from: 0 stands for the front yard, 1 for a run that begins
    // in the house.
    places->SetScene(c.walkedIn ? 0 : 1, true);
    MainPanel& panel = Open();

    EXPECT_EQ(c.plays, panel._PlayableDirector.Get() != nullptr);
    if (!c.plays) {
        // A visitor or a start in the house keeps the cut-scene pending for a later entry. A
        // missing template uses it up: there visitor is false and walkedIn true, so the expected
        // name is empty and the house does not try again each time.
        EXPECT_EQ(c.visitor || !c.walkedIn ? std::string(c.cutScene) : std::string(), Game().SpecialEvent);
        EXPECT_EQ(!c.visitor, Active(panel.outSideBtn.Get()));
        EXPECT_EQ(1.0f, bar->canvasGroup()->alpha());
        return;
    }
    EXPECT_FALSE(Active(panel.outSideBtn.Get()));
    EXPECT_FALSE(Active(panel.workPlaceBtn.Get()));
    // The bar is made transparent and not closed, so it can come back by setting its alpha to 1.
    EXPECT_EQ(0.0f, bar->canvasGroup()->alpha());
    EXPECT_FALSE(panel.HouseCameraMove->_Enabled);

    // The length comes from the cut-scene itself, with 0.2 seconds more to pass its last frame;
    // the fade after it restores the room.
    StepSeconds(panel._PlayableDirector->duration() + 0.2);
    WaitForFade();
    EXPECT_TRUE(Game().SpecialEvent.empty()) << "a special cut-scene plays once";
    EXPECT_FALSE(panel._PDGameobject.Get());
    EXPECT_TRUE(Active(panel.outSideBtn.Get()));
    EXPECT_TRUE(Active(panel.workPlaceBtn.Get()));
    EXPECT_EQ(1.0f, bar->canvasGroup()->alpha());
    EXPECT_TRUE(panel.HouseCameraMove->_Enabled);
    EXPECT_TRUE(Active(panel.OldMan.Get()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HouseSpecial,
    ::testing::Values(SpecialCase{"WalkingIn", "cutscene_hunt_01", false, true, true},
                      SpecialCase{"RunStartsInTheHouse", "cutscene_hunt_01", false, false, false},
                      SpecialCase{"VisitorWaiting", "cutscene_hunt_01", true, true, false},
                      // A missing template leaves the buttons and the bar as they were.
                      SpecialCase{"MissingTemplate", "cutscene_nowhere", false, true, false}),
    [](const ::testing::TestParamInfo<SpecialCase>& test) { return std::string(test.param.name); });

// ---- the old man at work ----

TEST_F(HouseTest, StartingWorkChangesTheSceneThroughAFadeAndAgainTwoSecondsLater) {
    LoadPlaces(State(OldManStateType::Idle, TarrowStateType::Idle, false));
    MainPanel& panel = Open();
    // Lets the entry's fade finish, so the fade seen after the event is the one the event started.
    WaitForFade();
    EventLog changes(GameSystemEvents::ChangeScene);
    // State and times are written before the event, because the scene change reads them from the
    // record once the screen is covered.
    Game().GameInfo->OMState = static_cast<int>(OldManStateType::Work);
    const std::int64_t now = Game().GetCurrentTime();
    Game().GameInfo->OMMakeStartTime = now;
    Game().GameInfo->OMMakeOverTime = now + 600;
    SendEvent(static_cast<int>(GameSystemEvents::OldManStateUpdate));
    EXPECT_TRUE(FadeCtrl::Fading);
    EXPECT_TRUE(panel.makeBtn->interactable()) << "nothing changes before the fade has covered the screen";
    StepSeconds(0.8);
    EXPECT_FALSE(panel.makeBtn->interactable());
    EXPECT_FALSE(TipShown(&SceneCanvas::makeTips));
    // Counted after the fade's action, which may have sent a ChangeScene of its own, so that just
    // the delayed one is measured.
    const std::size_t afterFade = changes.payloads.size();
    // Brings the total to 3.0 seconds after the event. The fade's action falls within the first
    // 0.8, so its follow-up 2 seconds later comes by 2.8 at the latest.
    StepSeconds(2.2);
    EXPECT_EQ(afterFade + 1, changes.payloads.size()) << "ChangeScene 2 s after the fade's action";
}

struct ProgressCase {
    const char* name;
    OldManStateType oldMan;
    // Kept as distances from now, since the game's time is not known until the test runs.
    std::int64_t sinceStart;
    std::int64_t untilOver;
    bool shown;
    float alpha;
};

class HouseProgress : public HouseTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(HouseProgress, TintsTheCarvingAtEachStateEvent) {
    const ProgressCase& c = GetParam();
    LoadPlaces(State(c.oldMan, TarrowStateType::OutSide, false));
    const std::int64_t now = Game().GetCurrentTime();
    // For HalfWay the carving runs from 300 before now to 300 after, so 300 of 600 gives an alpha
    // of 0.5.
    Game().GameInfo->OMMakeStartTime = now - c.sinceStart;
    Game().GameInfo->OMMakeOverTime = now + c.untilOver;
    Open();
    // The times were set after the places were loaded, so this event makes the house work out the
    // tint from them.
    SendEvent(static_cast<int>(GameSystemEvents::OldManStateRefresh));
    engine::MeshRenderer* progress = HouseEvent::Instance()->mxMaterial.Get();
    EXPECT_EQ(c.shown, Active(progress));
    // The clock keeps running during the test. On a carving of 600, a tolerance of 0.02 allows a
    // drift of 12 seconds.
    EXPECT_NEAR(c.alpha, progress->tintColor().a, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HouseProgress,
    ::testing::Values(ProgressCase{"HalfWay", OldManStateType::Work, 300, 300, true, 0.5f},
                      ProgressCase{"JustStarted", OldManStateType::Work, 0, 600, true, 0.0f},
                      // A record whose carving has no length shows it done instead of dividing by zero.
                      ProgressCase{"NoLength", OldManStateType::Work, 0, 0, true, 1.0f},
                      ProgressCase{"Resting", OldManStateType::Rest, 600, 0, false, 0.0f}),
    [](const ::testing::TestParamInfo<ProgressCase>& test) { return std::string(test.param.name); });

// ---- the camera ----

TEST_F(HouseTest, DragsTurnTheCameraOnlyWhileTheButtonIsHeld) {
    LoadPlaces(State(OldManStateType::Idle, TarrowStateType::Idle, false));
    MainPanel& panel = Open();
    CameraMove& camera = *panel.HouseCameraMove.Get();
    const float startYaw = camera.transform()->eulerAngles().y;
    // The press sets the point the drag is measured from; the next move goes 20 to the left with
    // the button held.
    panel.OnDown(300.0f, 600.0f, true);
    panel.OnMove(280.0f, 600.0f, true);
    EXPECT_NE(startYaw, camera.transform()->eulerAngles().y);
    const float turned = camera.transform()->eulerAngles().y;
    // The last argument says the button is up. This move is four times as long as the first, so a
    // turn would be plain to see.
    panel.OnMove(200.0f, 600.0f, false);
    EXPECT_EQ(turned, camera.transform()->eulerAngles().y) << "only while the button is held";
}

// The mail is fetched before the house opens, because the camera turns on entering when new mail
// is already known.
TEST_F(HouseTest, TheCameraTurnsToNewMailOncePerRunAfterTheTutorials) {
    StartServer();
    const int uid = SignInAndLoad();
    server::NewSystemMail mail;
    mail.title = {"Hello", "你好", ""};
    mail.content = {"Body", "正文", ""};
    mail.createdAt = UtcNow();
    mail.validUntil = UtcNow() + 86400;
    storage_->CreateSystemMail(mail, {uid});
    bool asked = false;
    Server().ReqMail([&asked] { asked = true; });
    ASSERT_TRUE(Pump([&asked] { return asked; }));
    ASSERT_TRUE(Game().HasNewMail());

    LoadPlaces(State(OldManStateType::Idle, TarrowStateType::Idle, false));
    MainPanel& panel = Open();
    EXPECT_NEAR(MainPanel::kMailYaw, panel.HouseCamera->transform()->eulerAngles().y, 0.01f);
    // The status drops to 0 once the camera has turned, which is what keeps a later entry from
    // turning it again.
    EXPECT_EQ(0, Game().NewMailTipsStatus);
    EXPECT_TRUE(TipShown(&SceneCanvas::MailSystem));

    // Drags the view away from the mailbox; without this, a second turn would end at the same
    // angle and go unnoticed.
    panel.OnDown(300.0f, 600.0f, true);
    panel.OnMove(250.0f, 600.0f, true);
    const float turnedAway = panel.HouseCamera->transform()->eulerAngles().y;
    UIMgr::HidePanel<MainPanel>();
    Step(2);
    Open();
    EXPECT_NEAR(turnedAway, panel.HouseCamera->transform()->eulerAngles().y, 0.01f) << "once per run";
}

// Checks that the installed hooks connect both ways in, the front yard's and the boot's, to the
// same panel on the same level.
TEST_F(HouseTest, TheGameOpensTheHouseFromTheBootAndFromTheFrontYard) {
    LoadPlaces(State(OldManStateType::Idle, TarrowStateType::Idle, false));
    ScreensSetup::InstallHooks();
    ASSERT_TRUE(BootScreens::Has(BootScreens::kMain));
    ASSERT_TRUE(FrontYardHooks::openHouse);
    FrontYardHooks::openHouse();
    Step(2);
    EXPECT_TRUE(ShownOn("MainPanel", UILevel::Level1));
    // Hidden in between, so the second check cannot pass on the panel that the first hook left
    // showing.
    UIMgr::HidePanel<MainPanel>();
    Step(2);
    EXPECT_TRUE(BootScreens::Open(BootScreens::kMain, UILevel::Level1));
    Step(2);
    EXPECT_TRUE(ShownOn("MainPanel", UILevel::Level1));
    // The boot's registrations are static and would otherwise carry over into the tests that run
    // after this one.
    BootScreens::Reset();
}

}  // namespace
}  // namespace housetest
