/*
 * Plays a new player's first session through the real screens, headless, against a server started
 * in the same process. Each stage waits for a screen or a guide spotlight, taps through the input
 * system and then compares the client's state with the server's database. The stages share the
 * running game, the player's id and the server's clock offset, and each one starts where the one
 * before it ended, so their order matters. The helpers do the tapping and waiting, read the
 * database and build the texts for failure messages. A restart or a return of the player replaces
 * the game's objects, so pointers to them have to be fetched again afterwards.
 */
#include "RoadTest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>

#include "core/game/GameManager.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/game/systems/VisitorSystem.h"
#include "core/tables/RandomDraw.h"
#include "core/tables/models/GoodsItemModel.h"
#include "core/scenes/CanClickItem.h"
#include "core/scenes/SceneCanvas.h"
#include "core/scenes/ScenesManager.h"
#include "engine/core/object/ObjectOps.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/LanguageType.h"
#include "core/tables/models/LevelModel.h"
#include "core/tables/models/StoryModel.h"
#include "engine/core/app/Time.h"
#include "engine/input/InputScript.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/net/HttpClient.h"
#include "engine/scene3d/camera/Camera.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/manager/KUIManager.h"
#include "framework/manager/KUIPanelStack.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "framework/message/MessageBoxNormal.h"
#include "online/boot/BootScreens.h"
#include "online/server/ServerManager.h"
#include "screens/album/CollectItemPanel.h"
#include "screens/album/StudyPanel.h"
#include "screens/backyard/WorkPanel.h"
#include "screens/carving/MakeWoodenPanel.h"
#include "screens/carving/UnLockWoodenItem.h"
#include "screens/common/NewRewardPanel.h"
#include "screens/frontyard/OutSidePanel.h"
#include "screens/house/MainPanel.h"
#include "screens/story/StoryPanel.h"
#include "screens/shop/ShopItem.h"
#include "screens/shop/ShopPanel.h"
#include "screens/tutorial/GuidePanel.h"
#include "screens/tutorial/GuideStep.h"
#include "framework/widgets/ItemDataView.h"
#include "server/storage/SqliteStorage.h"

namespace roadtest {

namespace {

// The place number that CurScene() gives once the opening has led into the house.
constexpr int kHouse = 2;
// Inside the cutting view's band: a chop judged good.
constexpr float kGoodChopScale = 1.40f;

// A null object counts as not active, so callers can pass optional widgets straight in.
bool Active(engine::GameObject* object) { return object && object->activeInHierarchy(); }

bool GuideBlockerUp() {
    const GuidePanel* host = GuidePanel::Instance();
    return host && host->mask && Active(host->mask->gameObject());
}

// Corners 0 and 2 lie diagonally opposite, so half their sum is the middle of the box. The rect
// must not be null.
engine::Vector2 ScreenMiddle(engine::RectTransform* rect) {
    const auto corners = rect->GetWorldCorners();
    return engine::RectTransformUtility::WorldToScreenPoint(KUIManager::Instance()->UICamera(),
                                                            (corners[0] + corners[2]) * 0.5f);
}

// Whether a screen point lies inside a UI object's box on screen.
bool Inside(engine::RectTransform* rect, engine::Vector2 point) {
    // The two opposite corners are sorted per axis before comparing, so the test also holds when
    // the projection swaps them. Points on the edge count as inside.
    const auto corners = rect->GetWorldCorners();
    const engine::Camera* camera = KUIManager::Instance()->UICamera();
    const engine::Vector2 low = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
    const engine::Vector2 high = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
    return point.x >= std::min(low.x, high.x) && point.x <= std::max(low.x, high.x) &&
           point.y >= std::min(low.y, high.y) && point.y <= std::max(low.y, high.y);
}

}  // namespace

void RoadTest::SetUp() {
    BootTest::SetUp();
    // Fixed draws: the merchant comes on the first day (the lowest draw of
    // the per-mille chances), everything else from a seeded generator.
    RandomDraw::SetSource([random = std::make_shared<std::mt19937>(22)](int low, int high) {
        // Only a draw over exactly 0 to 1000 gets the fixed result; a change of that range in the
        // game would move the merchant's visit to the seeded numbers.
        if (low == 0 && high == 1000) return 0;
        // The upper bound is left out, and high must be greater than low or the remainder divides
        // by zero. For low 3 and high 7 the remainder is 0 to 3, so the draw is 3 to 6.
        return low + static_cast<int>((*random)() % static_cast<unsigned>(high - low));
    });
    StartServer();
    // A new player's first play is guided: every tap goes inside the spotlight while one is up.
    guideTarget = [] { return GuideSpotlight(); };
}

void RoadTest::TearDown() {
    // The base goes first, so whatever still runs while it tears down draws from the fixed source.
    // The source is process-wide and would otherwise reach later tests.
    BootTest::TearDown();
    RandomDraw::SetSource(nullptr);
}

void RoadTest::BootGame() {
    Boot();
    // BootTest records the first screens only; the road needs the real ones.
    for (const std::string_view name : {BootScreens::kResTool, BootScreens::kOutSide, BootScreens::kMain}) {
        // The name is captured by copy because the loop variable changes with each pass, while the
        // handler runs much later.
        BootScreens::Install(std::string(name), [this, name](UILevel level, bool fade) {
            // The opening is still recorded, as well as the real panel being opened. Only the main
            // screen gets a data object; the other two get null.
            opened_.emplace_back(name);
            UIMgr::OpenPanel(std::string(name), level, name == BootScreens::kMain ? std::make_shared<MainPanelData>() : nullptr,
                             {}, {}, fade);
        });
    }
    BootScreens::Install(std::string(BootScreens::kGuide), [this](UILevel level, bool fade) {
        opened_.emplace_back(BootScreens::kGuide);
        UIMgr::OpenPanel<GuidePanel>(level, std::make_shared<GuidePanelData>(), {}, {}, fade);
    });
}

// Taps the middle of a UI object as a player would, through scripted input rather than by calling
// the button. While a guide spotlight is up the tap is moved into it, since nothing outside it
// should be tapped. A failed assertion leaves only this method, so the caller notices it through
// its next check of the screen.
void RoadTest::TapUi(engine::GameObject* object) {
    if (guideTarget) {
        if (engine::GameObject* spotlight = guideTarget()) {
            // The player taps what the road means when it shows inside the
            // spotlight, else the spotlight's middle.
            auto* meant = object ? dynamic_cast<engine::RectTransform*>(object->transform()) : nullptr;
            auto* hole = dynamic_cast<engine::RectTransform*>(spotlight->transform());
            const bool meantInside = meant && hole && Inside(hole, ScreenMiddle(meant));
            // Records the mismatch without stopping: the tap then goes to the spotlight, and the
            // road can continue to show what follows.
            EXPECT_TRUE(!meant || object == spotlight || meantInside)
                << "the road meant " << object->name() << " but the guide's spotlight stands elsewhere";
            if (!meantInside) object = spotlight;
            // A player's tap comes a moment after the spotlight settles.
            StepSeconds(0.5);
        }
    }
    ASSERT_TRUE(object) << "nothing to tap";
    ASSERT_TRUE(Active(object)) << object->name() << " is not on screen";
    auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
    ASSERT_TRUE(rect) << object->name() << " is no UI object";
    // The position is read after the wait above, so an object that was still moving is tapped
    // where it stands now.
    const auto corners = rect->GetWorldCorners();
    const engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    const engine::Vector2 point = engine::RectTransformUtility::WorldToScreenPoint(KUIManager::Instance()->UICamera(), middle);
    engine::InputSystem::For(*app_).Play(engine::InputScript().Tap(point));
    // The scripted tap is only played while frames run; the method returns after three of them, so
    // its first effects are visible to the caller.
    app_->StepFrames(3);
}

// Taps an object that stands in a place rather than on the UI. It is projected with the camera of
// the place, where TapUi() uses the UI camera. An active spotlight takes the tap here too, and the
// object passed in is then not looked at.
void RoadTest::TapWorld(engine::GameObject* object) {
    if (guideTarget && guideTarget()) {
        TapSpotlight();
        return;
    }
    ASSERT_TRUE(Active(object)) << "nothing to tap in the place";
    engine::Camera* camera = ScenesManager::Instance()->GetSceneCamera(-1);
    ASSERT_TRUE(camera);
    const engine::Vector3 screen = camera->WorldToScreenPoint(object->transform()->position());
    engine::InputSystem::For(*app_).Play(engine::InputScript().Tap({screen.x, screen.y}));
    app_->StepFrames(3);
}

// Counts 30 frames to the second. Adding a half before the cut to int rounds to the nearest frame,
// so 0.3 seconds gives 9 frames even if the product comes out a little under 9.
void RoadTest::StepSeconds(double seconds) { app_->StepFrames(static_cast<int>(seconds * 30.0 + 0.5)); }

// Waits until no request is in flight and then steps three frames so the game can act on the last
// reply. Those frames may start a new request that is not waited for, so a chain of requests needs
// another call. Returns false when the wait gave up.
bool RoadTest::Settle() {
    const bool done = Pump([] { return engine::HttpClient::Instance().InFlight() == 0; });
    app_->StepFrames(3);
    return done;
}

// Gives null both for a panel that does not exist and for one that is there but hidden, so callers
// can wait for opening and closing with the same call.
UIPanel* RoadTest::Shown(const std::string& name) {
    UIPanel* panel = UIMgr::GetPanel(name);
    return panel && Active(panel->gameObject()) ? panel : nullptr;
}

// Empty when no box is up, which lets failure messages include it without a check of their own.
std::string RoadTest::BoxText() {
    if (!MessageBox::IsShow() || !MessageBox::MessageBoxInstance()->Current()) return "";
    return MessageBox::MessageBoxInstance()->Current()->mContentTxt;
}

void RoadTest::PressBoxOk() {
    ASSERT_TRUE(MessageBox::IsShow()) << "no message box";
    engine::GameObject* ok = nullptr;
    // Only active views are searched, and among them only an OK button that is on screen counts.
    // The press goes through TapUi(), so the spotlight rule applies to it as well.
    for (MessageBoxNormal* view : MessageBox::MessageBoxInstance()->gameObject()->GetComponentsInChildren<MessageBoxNormal>(false)) {
        if (view->OKBtn && Active(view->OKBtn->gameObject())) ok = view->OKBtn->gameObject();
    }
    ASSERT_TRUE(ok) << "the box shows no OK button";
    TapUi(ok);
}

// Gives the object the guide's round mask is set on, or null when the guide panel, its mask or the
// target is missing or inactive. Null is therefore the plain answer for no spotlight.
engine::GameObject* RoadTest::GuideSpotlight() {
    const GuidePanel* host = GuidePanel::Instance();
    if (!host || !host->circleMask || !Active(host->circleMask->gameObject())) return nullptr;
    engine::RectTransform* frame = host->circleMask->Target.Get();
    return frame && Active(frame->gameObject()) ? frame->gameObject() : nullptr;
}

// -1 stands for no guide panel; it is also the value the road waits for when a guide has ended.
int RoadTest::GuideStepRunning() {
    const GuidePanel* host = GuidePanel::Instance();
    return host ? host->RunningStep() : -1;
}

// Waits until the spotlight stands on one given frame of one guide step and the blocking mask is
// down. Panel, step and frame are looked up again on each poll, because they may not exist yet
// when the wait begins.
bool RoadTest::WaitSpotlight(int step, int frame) {
    return Pump([step, frame] {
        const GuidePanel* host = GuidePanel::Instance();
        GuideStep* widget = host ? host->Step(step) : nullptr;
        engine::RectTransform* wanted = widget ? widget->Frame(frame) : nullptr;
        engine::GameObject* spotlight = GuideSpotlight();
        return wanted && spotlight == wanted->gameObject() && !GuideBlockerUp();
    });
}

void RoadTest::TapSpotlight() {
    // A player's tap comes a moment after the spotlight settles.
    StepSeconds(0.5);
    // Asked for after the wait, so a spotlight that moved on in that half second is tapped at its
    // new target.
    engine::GameObject* spotlight = GuideSpotlight();
    ASSERT_TRUE(spotlight) << "no spotlight up";
    const engine::Vector2 point = ScreenMiddle(dynamic_cast<engine::RectTransform*>(spotlight->transform()));
    engine::InputSystem::For(*app_).Play(engine::InputScript().Tap(point));
    app_->StepFrames(3);
}

// Reads the finished tutorials from the state record in the database. The key's spelling is that
// of the record and must stay in step with it.
std::vector<int> RoadTest::ServerTutorials() {
    // With exceptions switched off, a text that is no JSON gives a discarded value. It is no
    // object, so the result is an empty list, and a caller that polls just tries again.
    const auto record = nlohmann::json::parse(ServerRecord(), nullptr, false);
    if (!record.is_object() || !record.contains("tutoialList") || !record["tutoialList"].is_array()) return {};
    std::vector<int> ids;
    for (const auto& id : record["tutoialList"]) {
        if (id.is_number_integer()) ids.push_back(id.get<int>());
    }
    return ids;
}

// Waits for the game first and then for the server, because the client marks a tutorial before its
// save has reached the database. Both waits only record a failure, so the road goes on.
void RoadTest::ExpectTutorialDone(int id) {
    EXPECT_TRUE(Pump([id] { return GameManager::Instance() && GameManager::Instance()->HasTutorialed(id); }))
        << "tutorial " << id << " is not done in the game";
    EXPECT_TRUE(Pump([this, id] {
        // The record is read from the database anew on each poll; a copy taken before the wait
        // would never change.
        const std::vector<int> ids = ServerTutorials();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    })) << "tutorial " << id << " is not in the server's record: " << ServerRecord();
}

// Opens the database file afresh instead of asking the running server, so the answer is what has
// been stored. It needs uid_, which FirstStart() sets. Later stages use the result without a
// check, relying on the assertion made there.
std::optional<server::PlayerRecord> RoadTest::ServerPlayer() {
    server::SqliteStorage storage(settings_.databasePath, "NORMAL");
    return storage.FindPlayer(uid_);
}

std::string RoadTest::ServerRecord() {
    server::SqliteStorage storage(settings_.databasePath, "NORMAL");
    // Slot 0 holds the game's state record as JSON text.
    return storage.LoadSlot(uid_, 0);
}

// Counts the player's ledger rows with one reason. Stages that chop take the count before and
// after, so rows from earlier stages do not disturb them.
int RoadTest::LedgerRows(const std::string& reason) {
    server::SqliteStorage storage(settings_.databasePath, "NORMAL");
    const auto rows = storage.LoadLedger(uid_, 1000);
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](const server::LedgerRow& row) { return row.reason == reason; }));
}

std::string RoadTest::Level1Stack() {
    std::string names;
    if (KUIPanelStack* stack = KUIPanelStack::Existing()) {
        // An empty place in the stack is written as a dash, so the order of the others can still
        // be read.
        for (UIPanel* panel : stack->Panels(static_cast<int>(UILevel::Level1))) names += (panel ? panel->name() : "-") + " ";
    }
    return names;
}

// Describes what a tap would meet: the spotlight and the objects under it, the current camera and
// the clickable items with their screen positions. It is streamed into assertions, and those
// evaluate their message only on failure, so passing runs do not pay for it.
std::string RoadTest::TapDiagnosis() const {
    std::string said;
    if (engine::GameObject* spot = GuideSpotlight()) {
        const engine::Vector2 p = ScreenMiddle(dynamic_cast<engine::RectTransform*>(spot->transform()));
        said += "\n  spotlight at " + std::to_string(p.x) + "," + std::to_string(p.y) + ", hits:";
        if (engine::EventSystem* events = engine::EventSystem::current()) {
            // Lists the objects under the spotlight's middle, which shows whether something else
            // lies over the target.
            for (const engine::RaycastResult& hit : events->RaycastAll(p)) {
                said += " " + (hit.gameObject ? hit.gameObject->name() : std::string("?"));
            }
        }
    }
    engine::Camera* camera = ScenesManager::Instance()->GetSceneCamera(-1);
    said += "\n  current place " + std::to_string(ScenesManager::Instance()->CurScene()) + ", camera " + (camera ? camera->gameObject()->name() : "none");
    if (SceneCanvas* canvas = SceneCanvas::Instance(); canvas && canvas->bookTips && camera) {
        const engine::Vector3 w = canvas->bookTips->transform()->position();
        const engine::Vector3 p = camera->WorldToScreenPoint(w);
        // The same point is projected with the house's camera as well, to show whether the place
        // is being viewed through a different one.
        engine::Camera* house = ScenesManager::Instance()->GetSceneCamera(1);
        const engine::Vector3 h = house ? house->WorldToScreenPoint(w) : engine::Vector3{};
        said += "\n  book tip at world " + std::to_string(w.x) + "," + std::to_string(w.y) + "," + std::to_string(w.z) +
                " screen " + std::to_string(p.x) + "," + std::to_string(p.y) + " house camera " + std::to_string(h.x) + "," +
                std::to_string(h.y) + (house == camera ? " (same)" : " (another camera)");
    }
    for (CanClickItem* item : engine::FindObjectsOfType<CanClickItem>()) {
        // Without a camera no position on screen can be worked out, so the list ends here.
        if (!camera) break;
        const engine::Vector3 p = camera->WorldToScreenPoint(item->transform()->position());
        said += "\n  " + item->gameObject()->name() + " kind " + std::to_string(static_cast<int>(item->buttonType)) + " at " + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
    }
    return said;
}

std::string RoadTest::RecentLog(std::size_t lines) const {
    const auto texts = log_.Texts();
    std::string said;
    // The comparison comes before the subtraction because the sizes are unsigned: 100 lines with
    // 15 wanted start at 85, while 10 lines start at 0 instead of wrapping to a huge index.
    for (std::size_t i = texts.size() > lines ? texts.size() - lines : 0; i < texts.size(); ++i) said += "\n  " + texts[i];
    return said;
}

std::string RoadTest::ServerRefusals() const {
    std::string said;
    for (const std::string& line : log_.Texts()) {
        // The word fragments leave out the first letter so that both Save and save, Fail and fail
        // are found.
        if (line.find("refused") != std::string::npos || line.find("[server]") != std::string::npos || line.find("ave") != std::string::npos || line.find("ail") != std::string::npos) said += "\n  " + line;
    }
    return said;
}

// ---- The road ----

void RoadTest::PlayTheMainRoad() {
    // An ASSERT inside a stage returns only from that stage. The wrapper makes the road stop as
    // well, so later stages do not run on a state that was never reached.
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    ASSERT_NO_FATAL_FAILURE(OutIntoTheFrontYardAndBack());
    // The opening's visitor: the first story.
    ASSERT_NO_FATAL_FAILURE(PlayTheVisitorsStory());
    ASSERT_NO_FATAL_FAILURE(TakeTheReward());
    ASSERT_NO_FATAL_FAILURE(LookInTheAlbum());
    ASSERT_NO_FATAL_FAILURE(CutWoodAsShown());
    ASSERT_NO_FATAL_FAILURE(OrderACarving());
    ASSERT_NO_FATAL_FAILURE(FollowTheGuideOut());
    // The carving must have been ordered before this stage, because it reads the carving's return
    // time and story from the game.
    ASSERT_NO_FATAL_FAILURE(ComeBackAfterTheCarving());
    ASSERT_NO_FATAL_FAILURE(PlayTheVisitorsStory());
    ASSERT_NO_FATAL_FAILURE(TakeTheReward());
    ASSERT_NO_FATAL_FAILURE(ChopWoodInTheBackyard());
    ASSERT_NO_FATAL_FAILURE(BuyFromTheMerchant());
}


// Signs in as a guest on an empty database and waits until the opening has led into the house. It
// also sets uid_, which every later look into the database depends on.
void RoadTest::FirstStart() {
    BootGame();
    ASSERT_TRUE(Pump([this] { return ButtonsShown(); })) << "no sign-in buttons";
    EXPECT_EQ(static_cast<int>(LanguageType::ZH_CN), GameInnerSetting::Instance().Language());

    TapUi(Boot_().GuestButton->gameObject());
    ASSERT_TRUE(WaitStarted()) << "the guest did not get in";
    uid_ = ServerManager::Instance()->UID;
    ASSERT_GT(uid_, 0);

    GameManager* game = GameManager::Instance();
    ASSERT_TRUE(game && game->GameInfo);
    // The player's data can be there before start-up has finished, so the values below are checked
    // only after this flag.
    ASSERT_TRUE(Pump([game] { return game->GameInitOver; })) << "start-up never finished";
    EXPECT_TRUE(game->IsNewGuide) << "a new player's first play is the guided one";
    EXPECT_TRUE(game->GameInfo->tutoialList.empty()) << "no tutorial is done yet";
    EXPECT_FALSE(StoryModel::Instance().GetAllStory().empty()) << "the tables";
    ScenesManager* places = ScenesManager::Instance();
    ASSERT_TRUE(places);
    EXPECT_TRUE(places->GetWood() && places->GetBusinessman() && places->GetVisitor()) << "the three places";

    ASSERT_TRUE(Pump([] { return Shown("MainPanel") != nullptr; })) << "the opening never led into the house";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(kHouse, places->CurScene());
    // Passes when the key is found: the inner comparison is true only for a missing key, and it is
    // expected to be false.
    EXPECT_EQ(std::string::npos == ServerRecord().find("\"OMState\""), false) << "the new state record on the server";
    const auto player = ServerPlayer();
    // Stops here when the player has no row, since this and later stages read through the returned
    // value directly.
    ASSERT_TRUE(player);
    EXPECT_EQ(player->wood, ResourcesSystem::Existing()->Wooden);
    // An optional hook, called with a name for the state just reached; nothing happens when it is
    // not set.
    if (afterStep) afterStep("first_start");
}

void RoadTest::OutIntoTheFrontYardAndBack() {
    auto* house = dynamic_cast<MainPanel*>(Shown("MainPanel"));
    ASSERT_TRUE(house);
    ASSERT_TRUE(GuidePanel::Instance()) << "the boot screen did not open the tutorial host";
    // The opening's captions run out and hand over to the guide, whose
    // spotlight stands on the way out.
    ASSERT_TRUE(WaitSpotlight(0, 0)) << "the opening never showed the way out";
    // The button is checked by itself because TapUi() would report a mismatch but then tap the
    // spotlight anyway.
    ASSERT_TRUE(house->outSideBtn && Active(house->outSideBtn->gameObject()));
    if (afterStep) afterStep("guide_way_out");
    TapUi(house->outSideBtn->gameObject());
    // Both conditions are needed: during the change of screens the old panel may still be up when
    // the new one appears.
    ASSERT_TRUE(Pump([] { return Shown("OutSidePanel") != nullptr && Shown("MainPanel") == nullptr; }))
        << "the front yard did not open";
    auto* yard = dynamic_cast<OutSidePanel*>(Shown("OutSidePanel"));
    ASSERT_TRUE(yard);
    GameManager* game = GameManager::Instance();
    // Checked as soon as the yard is open: going out ends the new player's mode, and the other
    // guides run without it.
    EXPECT_FALSE(game->IsNewGuide);
    // The first run in the front yard is the first tutorial's end.
    ExpectTutorialDone(1);
    EXPECT_EQ(nullptr, GuideSpotlight()) << "the spotlight left with the house";
    // The visitor walks up; then a tap anywhere leads the player in to meet him.
    ASSERT_TRUE(Pump([yard] { return yard->emptyBtn && yard->emptyBtn->interactable(); })) << "the visitor never arrived";
    if (afterStep) afterStep("front_yard");
    TapUi(yard->emptyBtn->gameObject());
    ASSERT_TRUE(Pump([] { return Shown("MainPanel") != nullptr && Shown("OutSidePanel") == nullptr; }))
        << "the front yard did not lead into the house";
}

// Closes the reward that follows a finished story. The panel must be gone and the requests
// answered before the next stage, since closing it is also what brings up the album's guide.
void RoadTest::TakeTheReward() {
    ASSERT_TRUE(Pump([] { return Shown("NewRewardPanel") != nullptr; })) << "no reward offered";
    auto* reward = dynamic_cast<NewRewardPanel*>(Shown("NewRewardPanel"));
    ASSERT_TRUE(reward && reward->closeBtn);
    StepSeconds(1.0);
    TapUi(reward->closeBtn->gameObject());
    ASSERT_TRUE(Pump([] { return Shown("NewRewardPanel") == nullptr; })) << "the reward did not close";
    ASSERT_TRUE(Settle());
    StepSeconds(1.0);
}

void RoadTest::LookInTheAlbum() {
    // The first story's reward closed: the guide points at the bookrack.
    ASSERT_TRUE(WaitSpotlight(1, 0)) << "the reward's close did not bring the album's guide";
    EXPECT_TRUE(GuidePanel::IsGuiding);
    // The mask must hold this one entry and nothing else, or other things in the house could be
    // tapped while the guide waits.
    EXPECT_EQ(std::vector<NPCType>{NPCType::Bookrack}, GameManager::EventMask) << "only the bookrack answers a tap";
    if (afterStep) afterStep("guide_bookrack");
    TapSpotlight();
    ASSERT_TRUE(Pump([] { return Shown("StudyPanel") != nullptr; }))
        << "the bookrack did not open the album: level2 " << KUIManager::Instance()->GetLevelCount(UILevel::Level2)
        << ", top " << KUIManager::Instance()->GetLevelCount(UILevel::AlwayTop) << ", box " << MessageBox::IsShow()
        << ", masked " << GameManager::ClickEventMasked() << ", screens " << Level1Stack() << TapDiagnosis();
    // The new story's cell, then its page.
    ASSERT_TRUE(WaitSpotlight(1, 1)) << "no spotlight on the new story";
    if (afterStep) afterStep("guide_album");
    TapSpotlight();
    ASSERT_TRUE(Pump([] { return Shown(std::string(CollectItemPanel::NAME)) != nullptr; })) << "the story's page did not open";
    // The second tutorial counts as done once the page is open, before the player has left the
    // album.
    ExpectTutorialDone(2);
    StepSeconds(1.0);
    auto* page = dynamic_cast<CollectItemPanel*>(Shown(std::string(CollectItemPanel::NAME)));
    ASSERT_TRUE(page && page->closeBtn);
    EXPECT_EQ(nullptr, GuideSpotlight()) << "the page is the player's own to read";
    // No spotlight is up at this point, so this taps the page's own close button.
    TapUi(page->closeBtn->gameObject());
    ASSERT_TRUE(Pump([] { return Shown(std::string(CollectItemPanel::NAME)) == nullptr; })) << "the page did not close";
    // Then the way back out of the album.
    ASSERT_TRUE(WaitSpotlight(1, 2)) << "no spotlight on the album's back button";
    auto* album = dynamic_cast<StudyPanel*>(Shown("StudyPanel"));
    ASSERT_TRUE(album && album->backBtn);
    // With the spotlight on the back button, TapUi() also checks that the guide and the road mean
    // the same button.
    TapUi(album->backBtn->gameObject());
    ASSERT_TRUE(Pump([] { return Shown("StudyPanel") == nullptr && Shown("MainPanel") != nullptr; }))
        << "the album did not close into the house: album " << (Shown("StudyPanel") != nullptr) << ", house "
        << (Shown("MainPanel") != nullptr) << ", screens " << Level1Stack() << ", step " << GuideStepRunning()
        << ", box '" << BoxText() << "'" << TapDiagnosis() << RecentLog(15);
}

// Follows the third guide through one single cut. The counts taken before the tap show that it
// costs one chop, writes one ledger row and brings wood that the client and the server agree on.
void RoadTest::CutWoodAsShown() {
    auto* house = dynamic_cast<MainPanel*>(Shown("MainPanel"));
    ASSERT_TRUE(house);
    // The album's close starts the next guide with its captions, then the way to the backyard.
    ASSERT_TRUE(WaitSpotlight(2, 0)) << "no spotlight on the way to the backyard";
    TapUi(house->workPlaceBtn->gameObject());
    ASSERT_TRUE(Pump([] { return Shown("WorkPanel") != nullptr; })) << "the backyard did not open";
    auto* backyard = dynamic_cast<WorkPanel*>(Shown("WorkPanel"));
    ASSERT_TRUE(backyard);
    ASSERT_TRUE(Settle());
    ResourcesSystem& resources = *ResourcesSystem::Existing();
    ASSERT_GT(resources.CanClickTimes, 0) << "a new player has chops";

    // The wood pile, then the chopping block's button.
    ASSERT_TRUE(WaitSpotlight(2, 1)) << "no spotlight on the wood pile";
    if (afterStep) afterStep("guide_wood_pile");
    TapSpotlight();
    ASSERT_TRUE(Pump([backyard] { return backyard->IsCutting(); })) << "the wood pile did not open the cutting view";
    ASSERT_TRUE(WaitSpotlight(2, 2)) << "no spotlight on the cut button";
    // Taken before the tap, as these are the values the results below are measured against.
    const int wood = ServerPlayer()->wood;
    const int chops = resources.CanClickTimes;
    const int chopsBefore = LedgerRows("getWood");
    // The cursor swings on its own; it is held where a good chop lands.
    backyard->cutBtnAnim->SetEnabled(false);
    // Works only with the animation switched off above, which would otherwise set the scale again
    // in the next frame.
    backyard->cursors->SetLocalScale({kGoodChopScale, kGoodChopScale, 1.0f});
    TapUi(backyard->cutBtn->gameObject());
    // The cut is stored by a request, so the database may be read only after the reply.
    ASSERT_TRUE(Settle());
    StepSeconds(1.0);
    ExpectTutorialDone(3);
    EXPECT_GT(ServerPlayer()->wood, wood) << "the cut's wood on the server";
    EXPECT_EQ(ServerPlayer()->wood, resources.Wooden);
    EXPECT_EQ(chops - 1, resources.CanClickTimes);
    EXPECT_EQ(1, LedgerRows("getWood") - chopsBefore);

    // The guide leaves the cutting view by itself and points at the door home.
    ASSERT_TRUE(WaitSpotlight(2, 3)) << "no spotlight on the door to the house";
    // Nothing tapped a way out of the cutting view; it must have closed before the spotlight
    // reached the door.
    EXPECT_FALSE(backyard->IsCutting());
    if (afterStep) afterStep("guide_backyard_door");
    TapSpotlight();
    ASSERT_TRUE(Pump([] { return Shown("WorkPanel") == nullptr && Shown("MainPanel") != nullptr; }))
        << "the door did not lead into the house";
}

void RoadTest::FollowTheGuideOut() {
    // The carving screen's close starts the guide that takes the player out.
    ASSERT_TRUE(Pump([] { return GuideStepRunning() == 4; })) << "no guide after the first carving";
    ExpectTutorialDone(5);
    // Its captions, the way out, the ending of the first play, more captions,
    // and the question whether notices may come.
    ASSERT_TRUE(Pump([] { return Shown("OutSidePanel") != nullptr && MessageBox::IsShow(); }))
        << "the guide did not end in the front yard with its question: box '" << BoxText() << "', screens "
        << Level1Stack();
    if (afterStep) afterStep("guide_notices");
    PressBoxOk();
    // The guide lets go only when no step is running and taps are no longer masked; with a mask
    // left, the next stage could tap in vain.
    ASSERT_TRUE(Pump([] { return GuideStepRunning() == -1 && !GameManager::ClickEventMasked(); }))
        << "the guide did not let go";
    EXPECT_FALSE(GuidePanel::IsGuiding);
    EXPECT_TRUE(GameInnerSetting::Instance().userAllowNotification()) << "the player allowed notices";
    EXPECT_NE(nullptr, Shown("OutSidePanel"));
}

// Uses up all remaining chops without a guide and compares client and server after each one. It
// starts from the house or the front yard, as the reward before it may have left the player in
// either.
void RoadTest::ChopWoodInTheBackyard() {
    // Into the house first when the player stands in the front yard.
    if (!Shown("MainPanel") && Shown("OutSidePanel")) {
        StepSeconds(1.0);
        auto* yard = dynamic_cast<OutSidePanel*>(Shown("OutSidePanel"));
        TapUi(yard->mainBtn->gameObject());
    }
    ASSERT_TRUE(Pump([] { return Shown("MainPanel") != nullptr; }));
    StepSeconds(1.0);
    auto* house = dynamic_cast<MainPanel*>(Shown("MainPanel"));
    // The button can appear later than the panel itself, so it is waited for separately.
    ASSERT_TRUE(Pump([house] { return Active(house->workPlaceBtn->gameObject()); })) << "no way to the backyard";
    TapUi(house->workPlaceBtn->gameObject());
    ASSERT_TRUE(Pump([] { return Shown("WorkPanel") != nullptr; })) << "the backyard did not open";
    StepSeconds(1.5);
    ASSERT_TRUE(Settle());
    auto* backyard = dynamic_cast<WorkPanel*>(Shown("WorkPanel"));
    ASSERT_TRUE(backyard);
    ResourcesSystem& resources = *ResourcesSystem::Existing();
    ASSERT_GT(resources.CanClickTimes, 0) << "chops are left";

    TapUi(backyard->collectWooden->gameObject());
    ASSERT_TRUE(backyard->IsCutting());
    // The guided cut has already written rows with this reason, so only the difference counts at
    // the end.
    const int chopsBefore = LedgerRows("getWood");
    const int chopsLeft = resources.CanClickTimes;
    int chops = 0;
    // The bound of ten stops the loop if the counter never falls; the check for zero after it then
    // fails.
    while (resources.CanClickTimes > 0 && chops < 10) {
        // Read again for each chop, so that every single one has to bring wood and not just the
        // series as a whole.
        const int wood = ServerPlayer()->wood;
        // The cursor swings on its own; it is held where a good chop lands.
        backyard->cutBtnAnim->SetEnabled(false);
        // Set on every round along with the animation switch, so no chop depends on what the view
        // did after the one before.
        backyard->cursors->SetLocalScale({kGoodChopScale, kGoodChopScale, 1.0f});
        TapUi(backyard->cutBtn->gameObject());
        ASSERT_TRUE(Settle());
        StepSeconds(1.0);
        ++chops;
        EXPECT_GT(ServerPlayer()->wood, wood) << "chop " << chops;
        EXPECT_EQ(ServerPlayer()->wood, resources.Wooden) << "chop " << chops;
    }
    EXPECT_EQ(0, resources.CanClickTimes) << "the chops ran out";
    // Each tap must cost exactly one chop, so the number left at the start equals the number of
    // taps.
    EXPECT_EQ(chopsLeft, chops);
    EXPECT_FALSE(backyard->IsCutting()) << "the last chop leaves the cutting view";
    EXPECT_EQ(chops, LedgerRows("getWood") - chopsBefore);
    if (afterStep) afterStep("backyard");
}

// Buys the first affordable offer and checks the price on both sides. It expects the backyard to
// be open and the merchant to be there, which the fixed draw in SetUp() brings about.
void RoadTest::BuyFromTheMerchant() {
    auto* backyard = dynamic_cast<WorkPanel*>(Shown("WorkPanel"));
    ASSERT_TRUE(backyard);
    VisitorSystem* visitor = VisitorSystem::Instance();
    ASSERT_TRUE(visitor);
    ASSERT_EQ(VisitorSystem::kMerchant, visitor->GetVisitorDetail().type) << "the merchant is in the backyard";
    ASSERT_FALSE(visitor->GetShopList().empty());
    ASSERT_TRUE(backyard->busManBtn) << "the merchant can be tapped";
    TapWorld(backyard->busManBtn->gameObject());
    ASSERT_TRUE(Pump([] { return Shown(std::string(ShopPanel::NAME)) != nullptr; })) << "the shop did not open";
    // The guide runs only on a first visit, so this part is passed over once tutorial 6 is done.
    if (!GameManager::Instance()->HasTutorialed(6)) {
        // The first visit to the shop: the guide shows where the offers are,
        // and a tap anywhere after a moment lets go.
        const GuideStep* step = GuidePanel::Instance()->Step(5);
        // Compares the target directly instead of using WaitSpotlight(), which would also ask for
        // the blocking mask to be down.
        ASSERT_TRUE(Pump([step] { return GuideSpotlight() == step->Frame(0)->gameObject(); }))
            << "no spotlight on the first offer";
        if (afterStep) afterStep("guide_shop");
        StepSeconds(1.0);
        TapSpotlight();
        ExpectTutorialDone(6);
        EXPECT_EQ(nullptr, GuideSpotlight());
    }
    StepSeconds(0.8);
    auto* shop = dynamic_cast<ShopPanel*>(Shown(std::string(ShopPanel::NAME)));
    ASSERT_TRUE(shop);

    // The first offer the wood covers.
    const int wood = ServerPlayer()->wood;
    // A copy of the list, so the loop works on the offers as they were before the purchase.
    const std::vector<Goods> offers = visitor->GetShopList();
    int offer = -1;
    for (std::size_t i = 0; i < offers.size() && offer < 0; ++i) {
        // An offer counts when its goods exist in the table, it is not sold yet and its price is
        // at most the wood at hand. The first match ends the loop; with none, offer stays -1.
        const GoodsItem* row = GoodsItemModel::Instance().GetGoodsItemById(offers[i].goodsItemId);
        if (row && offers[i].state == 0 && row->consume <= wood) offer = static_cast<int>(i);
    }
    ASSERT_GE(offer, 0) << "nothing the new player's wood can buy";
    const GoodsItem* row = GoodsItemModel::Instance().GetGoodsItemById(offers[static_cast<std::size_t>(offer)].goodsItemId);
    auto* line = dynamic_cast<MultiDataItem*>(shop->listView->ShownCellByItemIndex(offer / 3));
    ASSERT_TRUE(line);
    auto* cell = dynamic_cast<ShopItem*>(line->items[static_cast<std::size_t>(offer % 3)].Get());
    ASSERT_TRUE(cell);
    TapUi(cell->gameObject());
    StepSeconds(0.8);
    // The tap on the cell only selects; the buy button opens a question, and nothing is charged
    // before its OK.
    TapUi(shop->buyBtn->gameObject());
    ASSERT_TRUE(MessageBox::IsShow()) << "the purchase asks first";
    if (afterStep) afterStep("merchant");
    PressBoxOk();
    ASSERT_TRUE(Settle());
    EXPECT_GT(LedgerRows("buyGood"), 0) << "the purchase is in the server's ledger";
    // The exact price is checked, so a purchase charged twice would fail as well.
    EXPECT_EQ(wood - row->consume, ServerPlayer()->wood) << "the server charged the goods";
    EXPECT_EQ(ServerPlayer()->wood, ResourcesSystem::Existing()->Wooden);
    // The list is fetched again because offers still holds the state from before the purchase.
    EXPECT_EQ(1, visitor->GetShopList()[static_cast<std::size_t>(offer)].state) << "sold";
    TapUi(shop->closeBtn->gameObject());
    StepSeconds(0.5);
    EXPECT_EQ(nullptr, Shown(std::string(ShopPanel::NAME)));
}

// Orders a carving with the first blank and the first scent, either inside the guide's spotlights
// or freely once tutorial 4 is done. It starts from the backyard or the house and ends back in the
// house with the old man at work.
void RoadTest::OrderACarving() {
    if (Shown("WorkPanel")) {
        auto* backyard = dynamic_cast<WorkPanel*>(Shown("WorkPanel"));
        TapUi(backyard->backBtn->gameObject());
        ASSERT_TRUE(Pump([] { return Shown("WorkPanel") == nullptr && Shown("MainPanel") != nullptr; }))
            << "the way home did not lead into the house: backyard " << (Shown("WorkPanel") != nullptr) << ", house "
            << (Shown("MainPanel") != nullptr) << ", box '" << BoxText() << "', shop " << (Shown("ShopPanel") != nullptr)
            << ", screens " << Level1Stack();
    }
    ASSERT_TRUE(Pump([] { return Shown("MainPanel") != nullptr; }));
    GameManager* game = GameManager::Instance();
    // The first order is the guide's: every choice is made inside its spotlight.
    const bool guided = !game->HasTutorialed(4);
    auto* house = dynamic_cast<MainPanel*>(Shown("MainPanel"));
    ASSERT_TRUE(house);
    // The flag above was read before ordering, because the order itself completes tutorial 4;
    // reading it later would take the wrong branch and skip the last check.
    if (guided) {
        ASSERT_TRUE(WaitSpotlight(3, 0)) << "no spotlight on the carving bench";
        if (afterStep) afterStep("guide_bench");
        TapSpotlight();
    } else {
        StepSeconds(1.5);
        TapUi(house->makeBtn->gameObject());
    }
    ASSERT_TRUE(Pump([] { return Shown("MakeWoodenPanel") != nullptr; }));
    auto* carving = dynamic_cast<MakeWoodenPanel*>(Shown("MakeWoodenPanel"));
    ASSERT_TRUE(carving);
    if (guided) {
        // The blank's slot and its first blank, the scent's slot and its
        // first scent, then the bag's slot only shown.
        for (const auto& [slot, cell] : {std::pair{1, 2}, std::pair{3, 4}}) {
            // The pairs are guide frames: 1 and then 2 for the blank, 3 and then 4 for the scent.
            // The first of each opens a list and the second is the cell to pick in it.
            ASSERT_TRUE(WaitSpotlight(3, slot)) << "no spotlight on slot frame " << slot;
            TapSpotlight();
            // The cell is waited for because it can take the spotlight only after the slot's tap
            // has brought up its list.
            ASSERT_TRUE(WaitSpotlight(3, cell)) << "no spotlight on the list's first cell, frame " << cell;
            TapSpotlight();
        }
        // -1 means that nothing is chosen; both have to differ from it before the guide's next
        // frame is of use.
        ASSERT_TRUE(Pump([carving] { return carving->WoodSelectIdx() != -1 && carving->PerfumeSelectIdx() != -1; }))
            << "the taps chose no blank and scent";
        ASSERT_TRUE(WaitSpotlight(3, 5)) << "no spotlight on the bag's slot";
        TapSpotlight();
        // The bag's list is only shown: a tap anywhere goes on.
        const GuideStep* step = GuidePanel::Instance()->Step(3);
        ASSERT_TRUE(Pump([step] { return GuideSpotlight() == step->Frame(6)->gameObject(); }));
        StepSeconds(1.0);
        TapSpotlight();
        ASSERT_TRUE(WaitSpotlight(3, 7)) << "no spotlight on the make button";
        if (afterStep) afterStep("guide_make");
    } else {
        StepSeconds(0.5);
        // An assertion in this lambda returns from the lambda only, so the check for a blank and a
        // scent after both calls is what stops the stage.
        auto pickFirst = [&](engine::Button* slot) {
            TapUi(slot->gameObject());
            StepSeconds(0.3);
            // Both slots fill the same list widget, so the cell is fetched after the slot's tap
            // and not kept from one call to the next.
            auto* cell = dynamic_cast<UnLockWoodenItem*>(carving->woodenList->ShownCellByIndex(0));
            ASSERT_TRUE(cell) << "an empty list";
            TapUi(cell->gameObject());
            StepSeconds(0.3);
        };
        pickFirst(carving->embryoBtn.Get());
        pickFirst(carving->perfumeBtn.Get());
    }
    ASSERT_TRUE(carving->wood && carving->perfume) << "a blank and a scent picked";

    const int wood = ServerPlayer()->wood;
    // The price is taken from the text on screen, so the charge is compared with what the player
    // was shown. It must be read before the tap and must begin with a number.
    const int price = std::stoi(carving->requireNum->text());
    TapUi(carving->makeBtn->gameObject());
    // The old man's state changes to Work when the order is accepted, which is the sign to wait
    // for before looking at the ledger.
    ASSERT_TRUE(Pump([game] { return game->GameInfo->OMState == static_cast<int>(OldManStateType::Work); }))
        << "the order did not go through";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(1, LedgerRows("makeWood"));
    EXPECT_EQ(wood - price, ServerPlayer()->wood) << "the server charged the order";
    EXPECT_EQ(ServerPlayer()->wood, ResourcesSystem::Existing()->Wooden);
    // The screen stays up for a while after the order and closes by itself; these seconds cover
    // that, and the second Settle() covers requests sent meanwhile.
    StepSeconds(6.0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(nullptr, Shown("MakeWoodenPanel")) << "the screen closed into the house";
    // The Work state is stored as the number 1 in the record.
    EXPECT_NE(std::string::npos, ServerRecord().find("\"OMState\":1")) << ServerRecord();
    if (guided) ExpectTutorialDone(4);
    if (afterStep) afterStep("carving");
}

// Starts a server on the test's database file. ServerRestartsInTheMiddle() calls it a second time,
// and the new server finds the old data because the path stays the same.
void RoadTest::StartServer() {
    server_ = std::make_unique<server::GameServer>(
        settings_, std::make_unique<server::SqliteStorage>(settings_.databasePath, settings_.sqliteSynchronous),
        [this] {
            const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                std::chrono::system_clock::now().time_since_epoch());
            // The offset is read at every call, so raising it moves the time of a running server
            // too. It is read atomically, as the server may ask from a thread of its own.
            return static_cast<std::int64_t>(now.count()) + serverClockAhead_.load();
        });
    std::string error;
    ASSERT_TRUE(server_->Start(error)) << error;
    // The port actually in use is kept, so a later restart can ask for the same one.
    port_ = server_->Port();
}

// Lets the carving's time pass by closing the game, moving the server's clock ahead and starting
// the game again. The values copied beforehand are then compared with those of the returning
// player.
void RoadTest::ComeBackAfterTheCarving() {
    GameManager* game = GameManager::Instance();
    ASSERT_TRUE(game && game->GameInfo);
    // A copy and not a pointer, because the shutdown below takes the game and its data away.
    const GameSystemInfo before = *game->GameInfo;
    ASSERT_EQ(static_cast<int>(OldManStateType::Work), before.OMState);
    ASSERT_GT(before.TarrowBackTime, before.OMMakeOverTime);
    // The game's clock runs on from the server's time by the frames stepped,
    // which the manual clock makes faster than the wall clock: that lead too.
    const std::int64_t wait = before.TarrowBackTime - game->GetCurrentTime() + 5 +
                              static_cast<std::int64_t>(engine::Time::RealtimeSinceStartup());
    // An example: with the return at 1000, the game's clock at 400 and 20 seconds stepped so far,
    // the wait is 600 + 5 + 20 = 625. The stepped seconds are added because the server's clock may
    // lag behind the game's by that much; without them it could stop short of 1000.
    ASSERT_GT(wait, 0);
    const int wood = ServerPlayer()->wood;

    // The player closes the game, and opens it again after the Tarrow's walk.
    Shutdown();
    // Moved while no client is running, so the returning game takes the new time at its start and
    // never sees a jump.
    serverClockAhead_ += wait;
    BootGame();
    ASSERT_TRUE(WaitStarted()) << "the returning player did not get in";
    EXPECT_FALSE(ButtonsShown()) << "the sign-in is replayed";
    EXPECT_EQ(uid_, ServerManager::Instance()->UID);
    // The earlier pointer belongs to the game that was shut down and must not be used any more.
    game = GameManager::Instance();
    ASSERT_TRUE(game && game->GameInfo);
    ASSERT_TRUE(Pump([game] { return game->GameInitOver; }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(static_cast<int>(OldManStateType::Listening), game->GameInfo->OMState) << "the visitor is in";
    EXPECT_EQ(1, game->GameInfo->VState);
    EXPECT_EQ(0, game->GameInfo->OState) << "the Tarrow is back";
    // The story was fixed when the carving was ordered; the visitor must not draw another one on
    // arrival.
    EXPECT_EQ(before.RandomStoryId, game->GameInfo->RandomStoryId) << "the visitor brings the carving's story";
    EXPECT_EQ(wood, ServerPlayer()->wood);
    EXPECT_EQ(wood, ResourcesSystem::Existing()->Wooden);
    EXPECT_NE(std::string::npos, ServerRecord().find("\"RandomStoryId\":" + std::to_string(before.RandomStoryId)))
        << "the server keeps the carving's story: " << ServerRecord();
    if (afterStep) afterStep("visitor");
}

// Plays whichever story the visitor has brought, picking the first answer at every choice. The
// road uses it twice, for the opening's story and for the carving's, so nothing in it depends on a
// particular story.
void RoadTest::PlayTheVisitorsStory() {
    GameManager* game = GameManager::Instance();
    ASSERT_TRUE(game && game->GameInfo);
    // Kept from the start, because the end of the story sets the field back to -1.
    const int storyId = game->GameInfo->RandomStoryId;
    const int level = game->GameInfo->Level;
    ASSERT_GT(storyId, 0);
    ASSERT_FALSE(game->HasCollected(storyId));

    // The returning player may stand in the front yard: into the house, where the visitor waits.
    ASSERT_TRUE(Pump([] { return Shown("MainPanel") || Shown("OutSidePanel"); })) << "no place to play in";
    if (!Shown("MainPanel")) {
        StepSeconds(1.0);
        auto* yard = dynamic_cast<OutSidePanel*>(Shown("OutSidePanel"));
        ASSERT_TRUE(yard) << "neither the house nor the front yard is up";
        TapUi(yard->mainBtn->gameObject());
    }
    ASSERT_TRUE(Pump([] { return Shown("StoryPanel") != nullptr; })) << "the visitor's story did not open";

    bool choseAnswer = false;
    // The limit of 20000 passes ends a story that hangs, and the report after the loop then says
    // where it stood.
    for (int guard = 0; guard < 20000 && Shown("StoryPanel"); ++guard) {
        // Fetched anew on each pass, because the last tap may have closed the panel.
        auto* story = dynamic_cast<StoryPanel*>(Shown("StoryPanel"));
        // A choice is open only while the options are visible and selection is still -1; after the
        // tap the loop must not choose again.
        if (story->OptionDialog && Active(story->OptionDialog.Get()) && story->selection == -1 &&
            !story->PlayerSelection.empty()) {
            if (afterStep && !choseAnswer) afterStep("story_choice");
            choseAnswer = true;
            TapUi(story->PlayerSelection.front()->gameObject());
            continue;
        }
        if (story->continueBtn && story->continueBtn->activeSelf()) {
            TapUi(story->EmptyButton->gameObject());
            continue;
        }
        // Neither a choice nor a continue button is up, so the story is animating and just needs
        // time.
        app_->StepFrames(1);
    }
    if (auto* stuck = dynamic_cast<StoryPanel*>(Shown("StoryPanel"))) {
        FAIL() << "story " << storyId << " never ended: node " << stuck->CurNode.ID << ", continue "
               << (stuck->continueBtn && stuck->continueBtn->activeSelf()) << ", options "
               << (stuck->OptionDialog && Active(stuck->OptionDialog.Get())) << ", selection " << stuck->selection
               << ", over " << stuck->IsOver << ", pause " << stuck->IsPause << ", walking " << stuck->IsWalking()
               << ", box '" << BoxText() << "'" << RecentLog(80);
    }
    EXPECT_TRUE(choseAnswer) << "the story offered its choice";
    ASSERT_TRUE(Settle());
    // Ending the story can lead to further requests after the first replies, so a second of play
    // and another wait follow before anything is compared.
    StepSeconds(1.0);
    ASSERT_TRUE(Settle());

    EXPECT_TRUE(game->HasCollected(storyId)) << "the story is in the album";
    EXPECT_EQ(static_cast<int>(OldManStateType::Idle), game->GameInfo->OMState);
    EXPECT_EQ(-1, game->GameInfo->RandomStoryId);
    EXPECT_TRUE(Pump([] { return Shown("NewRewardPanel") != nullptr; })) << "the reward of a new story";
    // The level rises once the season's stories reach its row's count.
    const int season = StoryModel::GetSeasonByStoryId(storyId);
    const Level* row = LevelModel::Instance().GetConditionBylevel(level, season);
    ASSERT_TRUE(row);
    // Counts only stories of the same season, because the level's condition is looked up by level
    // and season together.
    const auto collected = static_cast<int>(std::count_if(game->GetCollect().begin(), game->GetCollect().end(), [season](const Collect& entry) {
        return StoryModel::GetSeasonByStoryId(entry.storyId) == season;
    }));
    // With 3 stories needed, 2 collected must leave the level as it was. From 3 on it may rise,
    // but one story can lift it by one level at most.
    if (collected < row->mainCondition) {
        EXPECT_EQ(level, game->GameInfo->Level) << collected << " of " << row->mainCondition << " stories";
    } else {
        EXPECT_LE(game->GameInfo->Level, level + 1);
    }
    std::printf("[ road ] story %d collected (%d of the season, %d needed): level %d -> %d\n", storyId, collected,
                row->mainCondition, level, game->GameInfo->Level);
    EXPECT_TRUE(Pump([this, storyId] {
        server::SqliteStorage storage(settings_.databasePath, "NORMAL");
        // Slot 0 carries the state with the old man idle and the current level, and slot 5 the
        // album. The slots are saved separately, so the poll goes on until both show the finished
        // story.
        const auto slots = storage.LoadSlots(uid_);
        return slots[0].find("\"OMState\":0") != std::string::npos &&
               slots[0].find("\"Level\":" + std::to_string(GameManager::Instance()->GameInfo->Level)) != std::string::npos &&
               slots[5].find(std::to_string(storyId)) != std::string::npos;
    })) << "the server keeps the finished story: " << ServerRecord();
    if (afterStep) afterStep("reward");
}

// Stops the server under a running game and checks that the client reports the lost connection,
// restarts, signs in as the same player and finds everything as it was.
void RoadTest::ServerRestartsInTheMiddle() {
    GameManager* game = GameManager::Instance();
    ASSERT_TRUE(game && game->GameInfo);
    const server::SlotTexts slots = [this] {
        server::SqliteStorage storage(settings_.databasePath, "NORMAL");
        return storage.LoadSlots(uid_);
    }();
    const int wood = ServerPlayer()->wood;
    // The sum over the three reasons shows any row that is lost, and equally one that the new
    // sign-in writes a second time.
    const int ledger = LedgerRows("getWood") + LedgerRows("buyGood") + LedgerRows("makeWood");
    const GameSystemInfo info = *game->GameInfo;
    const std::size_t collected = game->GetCollect().size();
    // Used only for comparing addresses: the restart is complete when another root stands in its
    // place, so the old one is never read through.
    const UIRoot* first = UIRoot::Instance();

    // A real stop and start on the same port and database.
    StopServer();
    // The client still holds the old address, so the new server has to listen on the very same
    // port.
    settings_.port = port_;
    StartServer();
    // The next request the game makes: the old session is gone.
    ServerManager::Instance()->ReqWoodState([] {});
    ASSERT_TRUE(Pump([] { return MessageBox::IsShow(); })) << "no network-error box";
    EXPECT_EQ(Doc(71), BoxText());
    if (afterStep) afterStep("network_error");
    PressBoxOk();
    // Waiting for WaitStarted() alone might be answered by the old game, so the new UI root comes
    // first.
    ASSERT_TRUE(Pump([first] { return UIRoot::Instance() && UIRoot::Instance() != first; })) << "no restart";
    ASSERT_TRUE(WaitStarted()) << "the restarted game signs in again";
    EXPECT_EQ(uid_, ServerManager::Instance()->UID);
    // The restart has built a new game manager, so the pointer from the start of the stage is
    // replaced before use.
    game = GameManager::Instance();
    ASSERT_TRUE(game && game->GameInfo);
    ASSERT_TRUE(Pump([game] { return game->GameInitOver; }));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(MessageBox::IsShow()) << "a box after the restart: '" << BoxText() << "'";

    // Nothing the server had acknowledged is lost, on either side.
    EXPECT_EQ(wood, ServerPlayer()->wood);
    EXPECT_EQ(wood, ResourcesSystem::Existing()->Wooden);
    EXPECT_EQ(ledger, LedgerRows("getWood") + LedgerRows("buyGood") + LedgerRows("makeWood"));
    // The whole text is compared, so a restart that saved the state again with any difference
    // would show here.
    EXPECT_EQ(slots[0], ServerRecord()) << "the state is unchanged";
    server::SqliteStorage storage(settings_.databasePath, "NORMAL");
    EXPECT_EQ(slots[5], storage.LoadSlots(uid_)[5]) << "the album is unchanged";
    // The copies taken before the stop are set against the new client's data, which shows that it
    // was loaded back from the server and not just kept there.
    EXPECT_EQ(info.OMState, game->GameInfo->OMState);
    EXPECT_EQ(info.Level, game->GameInfo->Level);
    EXPECT_EQ(info.tutoialList, game->GameInfo->tutoialList);
    EXPECT_EQ(collected, game->GetCollect().size());
    if (afterStep) afterStep("after_restart");
}

}  // namespace roadtest
