/*
 * Runs the later tutorial steps in the live game and drives them frame by frame. SetUp adds the
 * phone bridge, the atlases, the resource bar and the tutorial host to the base fixture, and two
 * listeners record what the steps announce. Tests then bring the game's record and the server's
 * copy to the same state, enter a screen, wait with Until and tap on the frames. QuitAndRestart
 * replaces only the tutorial host, so what an old step leaves behind in the surviving screens and
 * static flags shows up.
 */
#include "StepsTest.h"

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/game/GameManager.h"
#include "engine/core/data/Resources.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/host/HostMessages.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/net/HttpClient.h"
#include "framework/events/KEventSystem.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/manager/UIMgr.h"
#include "online/bridge/AdManager.h"
#include "online/bridge/AndroidController.h"
#include "online/bridge/BridgeGame.h"
#include "online/bridge/NotificationMgr.h"
#include "screens/common/VoiceOverManager.h"
#include "screens/resbar/ResToolPanel.h"
#include "screens/story/StoryGameHooks.h"

namespace stepstest {

void StepsTest::SetUp() {
    OrderTest::SetUp();
    host = std::make_shared<engine::host::ScriptedHost>();
    engine::host::HostMessages::Install(host);
    engine::GameObject* bridge = engine::GameObject::Create(engine::host::HostMessages::kBridgeObject);
    bridge->AddComponent<AndroidController>();
    bridge->AddComponent<AdManager>();
    bridge->AddComponent<NotificationMgr>();
    // The bridge must outlive changes of scene, since its components serve the whole test.
    engine::DontDestroyOnLoad(bridge);
    engine::GameObject* atlases = engine::GameObject::Create("Atlases");
    atlases->AddComponent<AtlasManager>();
    engine::DontDestroyOnLoad(atlases);
    // Only the last hook is filled. It looks the game up at each call and answers 0 while there is
    // none.
    BridgeGame::Install({{}, {}, {}, [] {
        const GameManager* game = GameManager::Instance();
        return game ? game->adtotaltimes : 0;
    }});
    InstallStoryGameHooks();
    // These flags are static and outlive a test, so they are cleared here and again in TearDown.
    VoiceOverManager::GlobalPause = false;
    GuidePanel::IsGuiding = false;

    // A payload without a number is recorded as -100, so a malformed event fails a comparison such
    // as {4} and does not vanish. The handler is kept in a member because TearDown needs the same
    // one to unregister it.
    stepOver_ = OnEvent([this](int, const engine::Payload& payload) {
        stepsOver.push_back(engine::PayloadGet<int>(payload, 0).value_or(-100));
    });
    KEventSystem::RegisterEvent(GameSystemEvents::GuideStepOver, stepOver_);
    // Counts the event even when it carries no action; an action it does carry runs inside the
    // event itself, before the sender continues.
    exitTimeline_ = OnEvent([this](int, const engine::Payload& payload) {
        ++exitTimelines;
        if (const auto* action = engine::PayloadPtr<std::function<void()>>(payload, 0)) (*action)();
    });
    KEventSystem::RegisterEvent(GameSystemEvents::PlayNewGuideExit, exitTimeline_);

    // Past the start-up, scene taps are cast into the places.
    Game().GameInitOver = true;
    ASSERT_TRUE(UIMgr::OpenPanel<ResToolPanel>(UILevel::TopMenu));
    OpenHost();
    Step(2);
}

// The listeners capture this fixture, so they go first. The bridge hooks and the host stay in
// place until the base fixture has torn the game down.
void StepsTest::TearDown() {
    KEventSystem::UnRegisterEvent(GameSystemEvents::GuideStepOver, stepOver_);
    KEventSystem::UnRegisterEvent(GameSystemEvents::PlayNewGuideExit, exitTimeline_);
    OrderTest::TearDown();
    BridgeGame::Reset();
    engine::host::HostMessages::Install(nullptr);
    host.reset();
    VoiceOverManager::GlobalPause = false;
    GuidePanel::IsGuiding = false;
}

void StepsTest::OpenHost() {
    ASSERT_TRUE(UIMgr::OpenPanel<GuidePanel>(UILevel::Guide, std::make_shared<GuidePanelData>()));
}

// Changes the game's list, saves it and waits until the server holds exactly the same ids in the
// same order. Without the wait, a restart could read an older record.
void StepsTest::Tutorials(std::vector<int> done) {
    Game().GameInfo->tutoialList = done;
    Game().SaveGameInfo();
    Step(2);
    ASSERT_TRUE(Pump([this, done] { return ServerTutorials() == done; })) << "the record did not reach the server";
}

bool StepsTest::Done(int id) { return Game().HasTutorialed(id); }

// Reads the stored slot directly and not the game's own copy. Text that does not parse, or a
// record without the list, gives an empty result; entries that are not whole numbers are skipped,
// so [1, "2", 3] reads as {1, 3}.
std::vector<int> StepsTest::ServerTutorials() {
    const std::string text = storage_->LoadSlot(uid_, 0);
    const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    if (!record.is_object() || !record.contains("tutoialList") || !record["tutoialList"].is_array()) return {};
    std::vector<int> ids;
    for (const auto& id : record["tutoialList"]) {
        if (id.is_number_integer()) ids.push_back(id.get<int>());
    }
    return ids;
}

// Needs an open host, so it must not be called between the closing and the reopening in
// QuitAndRestart.
GuidePanel& StepsTest::Host() {
    GuidePanel* panel = GuidePanel::Instance();
    EXPECT_TRUE(panel) << "no tutorial host";
    return *panel;
}

GuideStep& StepsTest::StepWidget(int step) {
    GuideStep* widget = Host().Step(step);
    EXPECT_TRUE(widget) << "no step " << step;
    return *widget;
}

bool StepsTest::FrameShown(int step, int index) {
    engine::RectTransform* frame = Frame(step, index);
    return frame && frame->gameObject()->activeInHierarchy();
}

// One spotlight serves all frames, so being visible is not enough: it must also target this very
// frame, and the frame must be shown.
bool StepsTest::SpotlightOn(int step, int index) {
    CircleGuideCtrl* spotlight = Host().circleMask.Get();
    return spotlight && spotlight->gameObject()->activeInHierarchy() && spotlight->Target.Get() == Frame(step, index) &&
           FrameShown(step, index);
}

bool StepsTest::BlockerShown() {
    engine::Button* mask = Host().mask.Get();
    return mask && mask->gameObject()->activeInHierarchy();
}

bool StepsTest::Until(const std::function<bool()>& done, double seconds) {
    // Game time runs by frames but the server answers in real time: frames
    // stepped while a request is in flight do not count against the wait (on
    // a loaded machine the answer can take longer than the frames would).
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // Thirty frames make a second and the fraction is cut: 0.5 gives 15 frames, 0.05 gives one.
    int frames = static_cast<int>(seconds * 30.0);
    while (frames > 0) {
        if (done()) return true;
        // The frame below is still stepped while a request is in flight, but it is not counted.
        // The one-minute limit in real time ends the wait if the answer never comes.
        if (engine::HttpClient::Instance().InFlight() > 0) {
            if (std::chrono::steady_clock::now() > giveUp) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } else {
            --frames;
        }
        Step();
    }
    // One more look, because the last step may have fulfilled the condition after the check in the
    // loop.
    return done();
}

MainPanel& StepsTest::EnterHouse() {
    auto data = std::make_shared<MainPanelData>();
    data->OpenData = 1;
    MainPanel* panel = UIMgr::OpenPanel<MainPanel>(UILevel::Level1, data);
    EXPECT_TRUE(panel);
    Step(2);
    return *panel;
}

void StepsTest::ArriveAgain() {
    KEventSystem::SendEvent(GameSystemEvents::ChangeScene);
    Step(2);
}

void StepsTest::TapFrame(int step, int index) {
    engine::RectTransform* frame = Frame(step, index);
    ASSERT_TRUE(frame);
    TapOn(frame->gameObject());
}

void StepsTest::TapOutside() {
    engine::InputSystem::For(*app_).Play(engine::InputScript().Tap({8.0f, 8.0f}));
    Step(2);
}

void StepsTest::QuitAndRestart() {
    // Read before the host closes, so the restart begins with what had reached the server at the
    // moment of quitting.
    const std::vector<int> saved = ServerTutorials();
    UIMgr::ClosePanel(std::string(GuidePanel::NAME));
    Step(2);
    EXPECT_FALSE(GuidePanel::Instance());
    EXPECT_FALSE(GuidePanel::IsGuiding);
    EXPECT_TRUE(GameManager::EventMask.empty());
    // A block set through the plain ClickEventMask flag is accepted here, as a screen may hold it.
    // It fails when taps are masked although that flag is off, which would be a mask left by the
    // old step.
    EXPECT_FALSE(GameManager::ClickEventMasked() && !GameManager::ClickEventMask);
    // The next start reads the record from the server.
    Game().GameInfo->tutoialList = saved;
    VoiceOverManager::GlobalPause = false;
    OpenHost();
    Step(2);
}

}  // namespace stepstest
