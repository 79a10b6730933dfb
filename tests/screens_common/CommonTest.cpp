/*
 * Builds a whole game around each test, takes it down again, and gives tests the means to move
 * time, tap the screen and look back at events. SetUp clears the process-wide state, then
 * registers components and hooks, and makes the application last, over a private resource folder.
 * Time moves when a test steps frames of kFrame seconds. StartGame loads the small main scene
 * written into that folder. Watch fills seen_, which NamesOf and Seen read.
 */
#include "CommonTest.h"

#include <fstream>
#include <random>
#include <system_error>

#include "core/audio/GameAudio.h"
#include "core/game/GameSetup.h"
#include "core/game/SubSystemRegistry.h"
#include "core/localisation/InstallFrameworkHooks.h"
#include "core/records/GameSaveUtil.h"
#include "core/records/RecordHooks.h"
#include "core/scenes/FadeCtrl.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/PlatformHooks.h"
#include "core/tables/DocModel.h"
#include "core/tables/RandomDraw.h"
#include "core/world/TimeUtil.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/tween/Tweens.h"
#include "engine/host/HostMessages.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Paths.h"
#include "engine/io/Screen.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/FrameworkSetup.h"
#include "framework/events/KEventSystem.h"
#include "framework/hooks/FrameworkHooks.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/manager/KUIManager.h"
#include "framework/manager/KUIPanelStack.h"
#include "framework/message/MessageTips.h"
#include "online/bridge/AdManager.h"
#include "online/bridge/AndroidController.h"
#include "online/bridge/BridgeGame.h"
#include "screens/ScreensSetup.h"
#include "screens/common/VoiceOverManager.h"

namespace commontest {
namespace {

// The server clock and the save's time are both set to this instant, so a test begins with no time
// gone by since the save.
constexpr std::int64_t kServerNow = 1'712'000'000;

// These values live in statics and singletons and would leak into the next test of the same
// process, so this runs before and after each test. A new global that tests can change belongs
// here too.
void ResetProcessState() {
    UninstallGameHooks();
    SubSystemRegistry::Reset();
    RecordHooks::Reset();
    PlatformHooks::Reset();
    RandomDraw::SetSource(nullptr);
    BridgeGame::Reset();
    engine::host::HostMessages::Reset();
    GameSaveUtil::AllData = {};
    TimeUtil::ServerTime = 0;
    TimeUtil::LastReceiveST = 0.0;
    GameInnerSetting::ResetInstance();
    KEventSystem::UnInit();
    KUIPanelStack::UnInit();
    FrameworkHooks::Reset();
    MessageTips::count = 0;
    GameManager::ClickEventMask = false;
    GameManager::EventMask.clear();
    GameManager::IsDestroy = false;
    FadeCtrl::Fading = false;
    VoiceOverManager::GlobalPause = false;
    engine::Tweens::SetDefaultIgnoreTimeScale(false);
    engine::Screen::SetResolution(engine::Resolution{});
}

std::filesystem::path MakeFolder() {
    std::random_device random;
    for (;;) {
        const auto dir = std::filesystem::temp_directory_path() / ("common-test-" + std::to_string(random()));
        // create_directory returns false for a name already taken, and the loop then draws
        // another, so two runs never share a folder.
        if (std::filesystem::create_directory(dir)) return dir;
    }
}

// The game's resources, with a main scene of one game manager beside them.
std::filesystem::path MakeResourceRoot(const std::filesystem::path& dir) {
    const std::filesystem::path root = dir / "resources";
    std::filesystem::create_directories(root / "Scenes");
    const std::filesystem::path assets = std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets";
    for (const auto& entry : std::filesystem::directory_iterator(assets)) {
        // The game's own main scene is replaced by the one below.
        if (entry.path().filename() == "Scenes") continue;
        // Links spare a copy of the assets, and removing the folder later deletes the links and
        // not their targets. A link named Scenes would fail, since that folder has just been made.
        std::filesystem::create_symlink(entry.path(), root / entry.path().filename());
    }
    // The reference names the child LoginTimeline by its path from the root object, so the two
    // names must change together. The temporary stream closes at the end of the statement, and the
    // scene is complete on disk before the application starts.
    std::ofstream(root / "Scenes" / "Main.json")
        << R"({"objects":[{"name":"GameSystem","components":[{"type":"GameManager",)"
           R"("fields":{"LoginTimeline":{"ref":"GameSystem/LoginTimeline"}}}],"children":[{"name":"LoginTimeline"}]}]})";
    return root;
}

}  // namespace

void CommonTest::SetUp() {
    ResetProcessState();
    folder_ = MakeFolder();
    engine::Paths::SetPersistentDataPath((folder_ / "client").string());
    engine::Paths::SetDataRoot(WOODCARVER_PACKED_DATA_ROOT);
    FrameworkSetup::RegisterComponents();
    GameAudio::RegisterComponents();
    InstallFrameworkHooks();
    InstallGameHooks();
    ScreensSetup::RegisterComponents();
    ScreensSetup::InstallSubSystems();
    SetLanguage(0);

    RecordHooks::serverTime = [] { return TimeUtil::GetCurrentTime(); };
    // Saves report success at once, within the call, so no test waits for a server. The callback
    // may be empty.
    RecordHooks::saveData = [](int, const std::string&, std::function<void(bool)> done) {
        if (done) done(true);
    };
    TimeUtil::ServerTime = kServerNow;
    GameSaveUtil::AllData.allData.assign(9, "");
    GameSaveUtil::AllData.time = kServerNow;
    GameSaveUtil::AllData.wood = 100;

    host = std::make_shared<engine::host::ScriptedHost>();
    engine::host::HostMessages::Install(host);

    engine::Screen::SetResolution(engine::Resolution{750, 1334, 60});
    engine::ApplicationSettings settings;
    settings.resourceRoot = MakeResourceRoot(folder_);
    app = std::make_unique<engine::Application>(std::move(settings));
    // With the manual clock a step adds exactly this much game time, however slow the machine is.
    app->manualClock()->SetFrameDelta(kFrame);

    engine::GameObject* bridge = engine::GameObject::Create(engine::host::HostMessages::kBridgeObject);
    bridge->AddComponent<AndroidController>();
    bridge->AddComponent<AdManager>();
    engine::GameObject::Create("Atlases")->AddComponent<AtlasManager>();
    Step();
}

void CommonTest::TearDown() {
    // The application goes first, so its objects are destroyed while the hooks and singletons they
    // may use still stand. Tasks left in the queue are then run before the state is reset.
    app.reset();
    engine::MainThreadQueue::Instance().Drain();
    ResetProcessState();
    host.reset();
    engine::Paths::SetPersistentDataPath({});
    engine::Paths::SetDataRoot({});
    std::error_code ec;
    // The error code keeps a folder that cannot be removed from throwing out of the teardown.
    std::filesystem::remove_all(folder_, ec);
}

void CommonTest::SetLanguage(int language) { GameInnerSetting::Instance().language = language; }

GameManager& CommonTest::StartGame(int level) {
    app->sceneManager().LoadScene("Main");
    Step();
    GameManager& game = Must(GameManager::Instance());
    game.InitGameData();
    // The level is set after InitGameData has run and before the frames in which start-up goes on.
    if (game.GameInfo) game.GameInfo->Level = level;
    // At most 300 frames, which is 30 s of game time.
    for (int frame = 0; frame < 300 && !game.GameInitOver; ++frame) Step();
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(game.GameInitOver) << "start-up never finished";
    return game;
}

void CommonTest::StepSeconds(double seconds) {
    // Rounds to the nearest frame. 0.6 / 0.1 comes out just under 6 in floating point and would be
    // cut to 5 without the added half; 2.25 s becomes 23 frames.
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    Step(frames);
}

void CommonTest::TapOn(engine::GameObject* object) {
    ASSERT_TRUE(object);
    auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
    ASSERT_TRUE(rect);
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so half their sum is the centre: (0, 0) and (100,
    // 40) give (50, 20).
    const engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    const engine::Vector2 point =
        engine::RectTransformUtility::WorldToScreenPoint(KUIManager::Instance()->UICamera(), middle);
    // The tap is aimed at a screen point and not at the object, so a panel lying over it would
    // take the tap, as it would for a player.
    engine::InputSystem::For(*app).Play(engine::InputScript().Tap(point));
    Step(2);
}

void CommonTest::Watch(GameSystemEvents id) {
    seen_.push_back({static_cast<int>(id), {}});
    // The handler keeps an index because a later Watch may move the vector's elements and leave a
    // reference dangling. Watching one id twice makes two entries, and NamesOf and Seen would then
    // report each event double.
    const std::size_t index = seen_.size() - 1;
    KEventSystem::RegisterEvent(id, OnEvent([this, index](int, const engine::Payload& payload) {
                                    seen_[index].second.push_back(payload);
                                }));
}

std::vector<std::string> CommonTest::NamesOf(GameSystemEvents id) const {
    std::vector<std::string> names;
    for (const auto& [key, payloads] : seen_) {
        if (key != static_cast<int>(id)) continue;
        for (const engine::Payload& payload : payloads) {
            // An event without a name still adds an empty string, so the size of the list stays
            // the number of events.
            names.push_back(engine::PayloadGetOr<std::string>(payload, 0, ""));
        }
    }
    return names;
}

int CommonTest::Seen(GameSystemEvents id) const {
    int count = 0;
    for (const auto& [key, payloads] : seen_) {
        if (key == static_cast<int>(id)) count += static_cast<int>(payloads.size());
    }
    return count;
}

std::string CommonTest::Doc(int id) const { return DocModel::Instance().GetDocFastById(id); }

}  // namespace commontest
