/*
 * Plays a new player's whole first session against a running server, from the guest sign-in
 * through tutorial steps 0 to 6, by tapping at points on the screen. Each stage waits for a
 * condition with Pump, taps what the spotlight shows and checks the result; finishing step n
 * records id n + 1, so step 0 gives id 1. Progress is read from the game manager on the client's
 * side and from the database on the server's side. Helpers with fatal assertions return void, and
 * their callers wrap them in ASSERT_NO_FATAL_FAILURE, because a later step cannot be played when
 * an earlier one failed.
 */
#include "FirstPlayRoad.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <random>

#include "core/game/GameManager.h"
#include "core/records/StateTypes.h"
#include "core/scenes/FadeCtrl.h"
#include "core/scenes/ScenesManager.h"
#include "core/settings/GameInnerSetting.h"
#include "core/tables/RandomDraw.h"
#include "core/world/TimeUtil.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Screen.h"
#include "engine/scene3d/camera/Camera.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/manager/KUIManager.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "framework/message/MessageBoxNormal.h"
#include "online/server/ServerManager.h"
#include "screens/ScreensSetup.h"
#include "screens/album/CollectItemPanel.h"
#include "core/game/systems/VisitorSystem.h"
#include "screens/backyard/WorkPanel.h"
#include "screens/shop/ShopPanel.h"
#include "screens/shop/ShopPanelData.h"
#include "screens/common/NewRewardPanel.h"
#include "screens/common/VoiceOverManager.h"
#include "screens/frontyard/OutSidePanel.h"
#include "screens/house/MainPanel.h"
#include "screens/story/StoryPanel.h"
#include "screens/tutorial/GuideStep.h"
#include "server/storage/SqliteStorage.h"

namespace boottest {
namespace {

// A null pointer counts as inactive, so callers can pass on the result of a lookup unchecked.
bool Active(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

constexpr int kTimeSkipItem = 40001;

}  // namespace

void FirstPlayRoad::SetUp() {
    BootTest::SetUp();
    // The merchant comes on the first day (the lowest of the per-mille
    // draws); every other draw from a seeded generator.
    RandomDraw::SetSource([random = std::make_shared<std::mt19937>(24)](int low, int high) {
        if (low == 0 && high == 1000) return 0;
        // The upper bound is never drawn: low 5 and high 8 give 5, 6 or 7. The generator sits
        // behind a shared pointer, so copies of this function go on with one sequence instead of
        // each replaying it from the seed.
        return low + static_cast<int>((*random)() % static_cast<unsigned>(high - low));
    });
    // Starts at false, so that the check after step 4 proves the OK button of the permission box
    // switched it on.
    GameInnerSetting::Instance().userAllowNotification(false);
    StartServer();
}

void FirstPlayRoad::TearDown() {
    BootTest::TearDown();
    // The draw source, the notification setting and the voice pause are process-wide and would
    // otherwise carry over into the next test.
    RandomDraw::SetSource(nullptr);
    GameInnerSetting::Instance().userAllowNotification(false);
    VoiceOverManager::GlobalPause = false;
}

void FirstPlayRoad::BeforeBoot(engine::Application& app) {
    (void)app;
    ScreensSetup::InstallHooks();
}

// Holds only while the given step is the running one and the spotlight points at exactly this
// frame's rectangle. A spotlight still resting on the previous frame therefore does not count,
// which lets Spotlight use this as its wait condition.
bool FirstPlayRoad::SpotlightOn(int step, int frame) const {
    GuidePanel* host = Host();
    GuideStep* guide = host ? host->Step(step) : nullptr;
    CircleGuideCtrl* spotlight = host ? host->circleMask.Get() : nullptr;
    if (!guide || !spotlight || !Active(spotlight->gameObject()) || host->RunningStep() != step) return false;
    engine::RectTransform* target = guide->Frame(frame);
    // The null test comes first, since a missing frame and a spotlight without a target would
    // otherwise compare as equal.
    return target && spotlight->Target.Get() == target && Active(target->gameObject());
}

// The chain is resolved before the corners are read, so the point belongs to the layout at the
// time of the call. Corners 0 and 2 lie diagonally opposite, and half their sum is the middle: (0,
// 0) and (4, 2) give (2, 1).
engine::Vector2 FirstPlayRoad::ScreenPoint(engine::RectTransform* rect) {
    rect->ResolveChain();
    const auto corners = rect->GetWorldCorners();
    return engine::RectTransformUtility::WorldToScreenPoint(KUIManager::Instance()->UICamera(),
                                                            (corners[0] + corners[2]) * 0.5f);
}

engine::Vector2 FirstPlayRoad::ScreenPointOf(engine::GameObject* object) {
    auto* rect = object ? dynamic_cast<engine::RectTransform*>(object->transform()) : nullptr;
    // ASSERT_TRUE cannot be used in a function that returns a value. A missing object marks the
    // test as failed, and the tap then goes to the default point.
    EXPECT_TRUE(rect) << "no UI object to tap";
    return rect ? ScreenPoint(rect) : engine::Vector2{};
}

// Gives a point 6 pixels from both edges in the corner opposite to the given point. On a 750 by
// 1334 screen, (100, 1200) gives x 744, because 100 is below 375, and y 6, because 1200 is not
// below 667. The callers use it as a place well away from the spotlight's target.
engine::Vector2 FirstPlayRoad::FarCorner(engine::Vector2 from) {
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    return {from.x < w * 0.5f ? w - 6.0f : 6.0f, from.y < h * 0.5f ? h - 6.0f : 6.0f};
}

void FirstPlayRoad::TapAt(engine::Vector2 point) {
    engine::InputSystem::For(*app_).Play(engine::InputScript().Tap(point));
    // The frames pass before the return, so the caller looks at the game after it has had time to
    // handle the tap.
    Frames(3);
}

void FirstPlayRoad::Frames(int count) {
    for (int i = 0; i < count; ++i) app_->Step();
}

// A panel that exists but is hidden counts as not shown, so the waits for a panel to go accept
// both hiding and destroying.
bool FirstPlayRoad::Shown(const std::string& name) {
    UIPanel* panel = UIMgr::GetPanel(name);
    return panel && Active(panel->gameObject());
}

std::vector<int> FirstPlayRoad::ServerTutorials() const {
    // Opens the database itself instead of asking the client, so the answer is what the server has
    // stored.
    server::SqliteStorage storage(settings_.databasePath, "NORMAL");
    // With exceptions switched off, text that is not JSON parses to a discarded value. That is no
    // object, so a slot without a readable record gives an empty list instead of ending the test.
    const auto record = nlohmann::json::parse(storage.LoadSlot(uid_, 0), nullptr, false);
    if (!record.is_object() || !record.contains("tutoialList") || !record["tutoialList"].is_array()) return {};
    std::vector<int> ids;
    for (const auto& id : record["tutoialList"]) {
        if (id.is_number_integer()) ids.push_back(id.get<int>());
    }
    return ids;
}

// Reads the record anew on each poll, because the server may store an id some time after the
// client has it.
bool FirstPlayRoad::ServerHas(int id) {
    return Pump([&] {
        const std::vector<int> ids = ServerTutorials();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    });
}

// Describes the state of the game for a failure message. Google Test evaluates the streamed part
// only when the assertion fails, so the successful waits do not pay for it. It can be called at
// any moment, even with no manager or guide alive, and so tests each pointer before use.
std::string FirstPlayRoad::Diagnose() const {
    std::string said;
    if (KUIManager* ui = KUIManager::Existing()) {
        said += "\n  Level2 " + std::to_string(ui->GetLevelCount(UILevel::Level2)) + ", AlwayTop " +
                std::to_string(ui->GetLevelCount(UILevel::AlwayTop));
    }
    const GameManager* game = GameManager::Instance();
    // Step -1 means that the guide is there but runs no step, while -9 means that there is no
    // guide at all.
    said += ", box " + std::to_string(MessageBox::IsShow()) + ", masked " +
            std::to_string(GameManager::ClickEventMasked()) + ", fading " + std::to_string(FadeCtrl::Fading) +
            ", init " + std::to_string(game && game->GameInitOver) + ", kinds " +
            std::to_string(GameManager::EventMask.size()) + ", place " +
            std::to_string(ScenesManager::Instance() ? ScenesManager::Instance()->CurScene() : -1) + ", step " +
            std::to_string(Host() ? Host()->RunningStep() : -9);
    if (CircleGuideCtrl* spotlight = Host() ? Host()->circleMask.Get() : nullptr) {
        engine::RectTransform* target = spotlight->Target.Get();
        said += ", spotlight " + std::to_string(Active(spotlight->gameObject())) + " on " +
                (target ? target->gameObject()->name() + "/" + std::to_string(Active(target->gameObject())) : "-");
    }
    // The recent log, without the heartbeat's answers.
    std::vector<std::string> lines;
    for (const std::string& line : log_.Texts()) {
        if (line.find("\"woodTimes\"") == std::string::npos) lines.push_back(line);
    }
    // Keeps the last 25 lines: of 40 lines it starts at index 15. The size is compared first
    // because the subtraction is unsigned and would wrap around for a shorter log.
    for (std::size_t i = lines.size() > 25 ? lines.size() - 25 : 0; i < lines.size(); ++i) {
        said += "\n  | " + lines[i].substr(0, 220);
    }
    return said;
}

// Handles one frame of a step: waits for its spotlight, gives AtSpotlight its turn, shows that a
// tap elsewhere changes nothing and then taps the target. With Then::Wait it returns before any
// tap, for frames that a tap anywhere ends; the caller then finishes those itself.
void FirstPlayRoad::Spotlight(int step, int frame, const std::string& name, Then then, double waitBeforeTap) {
    ASSERT_TRUE(Pump([&] { return SpotlightOn(step, frame); }))
        << "no spotlight on " << name << Diagnose();
    Frames(2);
    AtSpotlight(step, frame, name);
    engine::RectTransform* target = Host()->Step(step)->Frame(frame);
    // Both taps come from this one point: the far corner is worked out from it, and the real tap
    // lands on it.
    const engine::Vector2 inside = ScreenPoint(target);
    if (then == Then::Wait) return;
    TapAt(FarCorner(inside));
    Frames(10);
    // The failure is recorded without leaving the function, so the right tap still follows and the
    // play can go on.
    EXPECT_TRUE(SpotlightOn(step, frame)) << "a tap far from " << name << " moved the step on";
    if (waitBeforeTap > 0.0) StepSeconds(waitBeforeTap);
    TapAt(inside);
}

// Each turn of the loop does one thing: it answers an open choice, taps a waiting line on, or lets
// a frame pass. The panel is looked up anew each turn, because the last tap may have closed it.
void FirstPlayRoad::PlayTheVisitorsStory() {
    ASSERT_TRUE(Pump([] { return Shown("StoryPanel"); })) << "the visitor's story did not open" << Diagnose();
    for (int guard = 0; guard < 20000 && Shown("StoryPanel"); ++guard) {
        auto* story = UIMgr::GetPanel<StoryPanel>();
        // A choice counts only while nothing is selected and its buttons exist. Otherwise the turn
        // falls through, so an answered choice is not tapped twice and an empty list is not read.
        if (story->OptionDialog && Active(story->OptionDialog.Get()) && story->selection == -1 &&
            !story->PlayerSelection.empty()) {
            TapAt(ScreenPointOf(story->PlayerSelection.front()->gameObject()));
            continue;
        }
        if (story->continueBtn && story->continueBtn->activeSelf()) {
            // continueBtn only tells that the line waits; the tap itself goes to EmptyButton.
            TapAt(ScreenPointOf(story->EmptyButton->gameObject()));
            continue;
        }
        Frames(1);
    }
    // Tells the two ends of the loop apart: the story closed, or the guard ran out with the panel
    // still up.
    ASSERT_FALSE(Shown("StoryPanel")) << "the visitor's story never ended";
}

void FirstPlayRoad::GrantTheTimeSkipItem() {
    // The bag of a new player is empty until the merchant sells; the time-skip
    // item the bag step looks for first is given on the server and taken in.
    server::SqliteStorage storage(settings_.databasePath, "NORMAL");
    server::GameChange change;
    change.uid = uid_;
    change.now = TimeUtil::GetCurrentTime();
    change.reason = "test grant";
    change.items.push_back({kTimeSkipItem, 1});
    storage.CommitGameChange(change);
    std::vector<Attachment> bag;
    // The client gets the full list read back from the database, not just the new item, so its bag
    // agrees with what the server holds.
    for (const server::ItemRecord& record : storage.LoadItems(uid_)) bag.push_back({record.itemid, record.num});
    GameManager::Instance()->UpdateItemList(bag);
}

// Looks for the wanted button among the box's views and taps it on the screen like a player. Only
// an active button counts, so asking for a cancel button the box does not show fails here and not
// in a later wait.
void FirstPlayRoad::PressBoxButton(bool ok) {
    ASSERT_TRUE(MessageBox::IsShow()) << "no message box";
    engine::GameObject* button = nullptr;
    for (MessageBoxNormal* view :
         MessageBox::MessageBoxInstance()->gameObject()->GetComponentsInChildren<MessageBoxNormal>(false)) {
        engine::Button* candidate = ok ? view->OKBtn.Get() : view->CancelBtn.Get();
        if (candidate && Active(candidate->gameObject())) button = candidate->gameObject();
    }
    ASSERT_TRUE(button) << "the box shows no such button";
    TapAt(ScreenPointOf(button));
}

void FirstPlayRoad::PlayTheWholeFirstPlay() {
    GameManager* game = nullptr;
    // The game manager of the moment (the time-skip item's use may restart the game).
    const auto done = [](int id) {
        const GameManager* current = GameManager::Instance();
        return current && current->HasTutorialed(id);
    };

    // ---- The first start and step 0: out of the house ----
    ASSERT_TRUE(BootToButtons()) << "no sign-in buttons";
    Tap(Boot_().GuestButton);
    ASSERT_TRUE(WaitStarted()) << "the guest did not get in";
    ASSERT_NO_FATAL_FAILURE(AfterSignIn());
    // Needed before the first ServerHas and before the item is granted, since both use this id to
    // find the player's records.
    uid_ = ServerManager::Instance()->UID;
    game = GameManager::Instance();
    ASSERT_TRUE(game && Host());
    ASSERT_NO_FATAL_FAILURE(Spotlight(0, 0, "step0_outside"));
    // Both halves are needed: the front yard may already be up while the house is still shown, and
    // a tap then could reach the wrong panel.
    ASSERT_TRUE(Pump([] { return Shown("OutSidePanel") && !Shown("MainPanel"); })) << "the front yard did not open" << Diagnose();
    ASSERT_TRUE(Pump([&] { return done(1); }));

    // ---- The visitor, the first story, its reward ----
    auto* yard = UIMgr::GetPanel<OutSidePanel>();
    // The yard's button becomes interactable once the visitor can be spoken to, so a tap before
    // that would start no story.
    ASSERT_TRUE(Pump([yard] { return yard->emptyBtn && yard->emptyBtn->interactable(); })) << "no visitor" << Diagnose();
    TapAt(ScreenPointOf(yard->emptyBtn->gameObject()));
    ASSERT_NO_FATAL_FAILURE(PlayTheVisitorsStory());
    ASSERT_TRUE(Pump([] { return Shown("NewRewardPanel"); })) << "no reward for the first story" << Diagnose();
    EXPECT_EQ(-1, Host()->RunningStep()) << "no step under the reward";
    StepSeconds(1.0);
    TapAt(ScreenPointOf(UIMgr::GetPanel<NewRewardPanel>()->closeBtn->gameObject()));

    // ---- Step 1: the bookrack, the new story's cell, its detail, back ----
    ASSERT_NO_FATAL_FAILURE(Spotlight(1, 0, "step1_bookrack"));
    ASSERT_TRUE(Pump([] { return Shown("StudyPanel"); })) << "the bookrack did not open the album" << Diagnose();
    ASSERT_NO_FATAL_FAILURE(Spotlight(1, 1, "step1_story_cell"));
    ASSERT_TRUE(Pump([] { return Shown("CollectItemPanel"); })) << "the cell did not open the story's detail" << Diagnose();
    // Id 2 is already recorded when the detail opens, although the step's last frame, the back
    // button, is still to come.
    EXPECT_TRUE(done(2));
    EXPECT_TRUE(ServerHas(2)) << "the server's record lacks id 2";
    StepSeconds(1.0);
    AtScreen("step1_story_detail");
    TapAt(ScreenPointOf(UIMgr::GetPanel<CollectItemPanel>()->closeBtn->gameObject()));
    ASSERT_TRUE(Pump([] { return !Shown("CollectItemPanel"); }));
    ASSERT_NO_FATAL_FAILURE(Spotlight(1, 2, "step1_back"));
    ASSERT_TRUE(Pump([] { return !Shown("StudyPanel"); })) << "the back button did not leave the album" << Diagnose();

    // ---- Step 2: the backyard, one cut, home ----
    ASSERT_TRUE(Pump([] { return Host()->RunningStep() == 2; })) << "leaving the album started no step 2" << Diagnose();
    ASSERT_NO_FATAL_FAILURE(Spotlight(2, 0, "step2_workplace"));
    ASSERT_NO_FATAL_FAILURE(Spotlight(2, 1, "step2_woodpile"));
    ASSERT_NO_FATAL_FAILURE(Spotlight(2, 2, "step2_cut"));
    // The cut records id 3; the door frame that follows only leads back to the house.
    EXPECT_TRUE(done(3));
    ASSERT_NO_FATAL_FAILURE(Spotlight(2, 3, "step2_door", Then::TapInside, 0.3));
    ASSERT_TRUE(Pump([] { return ScenesManager::Instance()->CurScene() == GuidePanel::kHouseScene; }));

    // ---- Step 3: the first carving order ----
    ASSERT_NO_FATAL_FAILURE(Spotlight(3, 0, "step3_make_spot"));
    ASSERT_TRUE(Pump([] { return Shown("MakeWoodenPanel"); })) << "the make spot did not open the carving screen" << Diagnose();
    ASSERT_NO_FATAL_FAILURE(Spotlight(3, 1, "step3_blank_slot"));
    ASSERT_NO_FATAL_FAILURE(Spotlight(3, 2, "step3_blank"));
    ASSERT_NO_FATAL_FAILURE(Spotlight(3, 3, "step3_scent_slot"));
    ASSERT_NO_FATAL_FAILURE(Spotlight(3, 4, "step3_scent"));
    ASSERT_NO_FATAL_FAILURE(Spotlight(3, 5, "step3_item_slot"));
    // Any tap ends this frame, so the usual check that a far tap does nothing cannot be made, and
    // Spotlight stops before tapping.
    ASSERT_NO_FATAL_FAILURE(Spotlight(3, 6, "step3_item_list", Then::Wait));
    // A tap anywhere, once the list has been up a moment.
    StepSeconds(0.9);
    // Taps the very place that the other frames must ignore, which shows that the target itself
    // need not be hit.
    TapAt(FarCorner(ScreenPoint(Host()->Step(3)->Frame(6))));
    ASSERT_NO_FATAL_FAILURE(Spotlight(3, 7, "step3_make"));
    ASSERT_TRUE(Pump([&] { return done(4); })) << "the order was not accepted" << Diagnose();
    EXPECT_EQ(static_cast<int>(OldManStateType::Work), game->GameInfo->OMState);

    // ---- Step 4: out to the front yard, the exit, the permission ----
    ASSERT_TRUE(Pump([] { return Host()->RunningStep() == 4; })) << "the closed carving screen started no step 4" << Diagnose();
    // Also ends when the step stops without a box, so that fault shows at once as a missing
    // message box instead of after a full wait.
    ASSERT_TRUE(Pump([] { return MessageBox::IsShow() || Host()->RunningStep() != 4; }))
        << "step 4 never reached its end" << Diagnose();
    EXPECT_TRUE(done(5));
    EXPECT_EQ(1, ScenesManager::Instance()->CurScene()) << "the player is out in the front yard";
    AtScreen("step4_permission");
    ASSERT_NO_FATAL_FAILURE(PressBoxButton(true));
    ASSERT_TRUE(Pump([] { return Host()->RunningStep() == -1; }));
    EXPECT_TRUE(GameInnerSetting::Instance().userAllowNotification());

    // ---- Step 5: the merchant's shop ----
    // Before the house: the merchant's offers, opened as his tap in the backyard does.
    VisitorSystem* visitor = VisitorSystem::Instance();
    auto offers = std::make_shared<ShopPanelData>();
    // A missing visitor system and an empty list both lead to the fallback below, so the shop has
    // an offer for the spotlight to point at.
    if (visitor) offers->goodsList = visitor->GetShopList();
    // Without the merchant in today's draw, his first two offers.
    if (offers->goodsList.empty()) offers->goodsList = {{1, 1, 0}, {2, 1, 0}};
    UIMgr::OpenPanel(std::string(ShopPanel::NAME), UILevel::Level2, offers);
    ASSERT_TRUE(Pump([] { return Shown("ShopPanel"); })) << "the merchant did not open his shop" << Diagnose();
    ASSERT_NO_FATAL_FAILURE(Spotlight(5, 0, "step5_offer", Then::Wait));
    // Too early: a tap does nothing; after a moment a tap anywhere ends the step.
    const engine::Vector2 corner = FarCorner(ScreenPoint(Host()->Step(5)->Frame(0)));
    // A run that lingers at the spotlights may already have used up the step's wait. The tap would
    // then not be early and could end the step, so the check is left out.
    if (!lingersAtSpotlights_) {
        TapAt(corner);
        EXPECT_TRUE(SpotlightOn(5, 0)) << "a tap before the step's wait ended it";
    }
    StepSeconds(0.9);
    TapAt(corner);
    ASSERT_TRUE(Pump([&] { return done(6); }));

    UIMgr::HidePanel(std::string(ShopPanel::NAME));
    ASSERT_TRUE(Pump([] { return !Shown("ShopPanel"); }));
    StepSeconds(1.0);

    // ---- Step 6: into the house while the old man works: the bag ----
    GrantTheTimeSkipItem();
    // Looked up again, since the panel found at the start may have been replaced during the scene
    // changes since then.
    yard = UIMgr::GetPanel<OutSidePanel>();
    ASSERT_TRUE(yard && Shown("OutSidePanel"));
    StepSeconds(1.0);
    TapAt(ScreenPointOf(yard->mainBtn->gameObject()));
    ASSERT_NO_FATAL_FAILURE(Spotlight(6, 0, "step6_bag_button"));
    ASSERT_TRUE(Pump([] { return Shown("BagPanel"); })) << "the bag button did not open the bag" << Diagnose();
    ASSERT_NO_FATAL_FAILURE(Spotlight(6, 1, "step6_item"));
    ASSERT_NO_FATAL_FAILURE(Spotlight(6, 2, "step6_use"));
    // Id 7 is recorded by the tap on the use button, before the question about using the item is
    // answered.
    ASSERT_TRUE(Pump([&] { return done(7); }));

    // The bag's own handler asks before it uses the item: the player says yes.
    ASSERT_TRUE(Pump([] { return MessageBox::IsShow(); })) << "the use asks nothing" << Diagnose();
    AtScreen("step6_use_asks");
    ASSERT_NO_FATAL_FAILURE(PressBoxButton(true));
    // Gives a restart time to begin; otherwise the wait below could be met at once by the manager
    // from before it.
    StepSeconds(1.0);
    // Manager, finished start and guide are all awaited anew. The pointer in game may be stale
    // from here on, so the remaining checks fetch the manager of the moment.
    ASSERT_TRUE(Pump([] { return GameManager::Instance() && GameManager::Instance()->GameInitOver && Host(); }));

    // ---- Every id done, on both sides ----
    for (int id = 1; id <= 7; ++id) {
        EXPECT_TRUE(done(id)) << id;
        EXPECT_TRUE(ServerHas(id)) << "the server's record lacks id " << id;
    }
    // The finished tutorial must leave nothing behind that would hold up normal play: no running
    // step, no guiding flag, no paused voices and no entry in the event mask.
    EXPECT_EQ(-1, Host()->RunningStep());
    EXPECT_FALSE(GuidePanel::IsGuiding);
    EXPECT_FALSE(VoiceOverManager::GlobalPause);
    EXPECT_TRUE(GameManager::EventMask.empty());
}

}  // namespace boottest
