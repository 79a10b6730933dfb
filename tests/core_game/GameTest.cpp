/*
 * Builds a fresh game around each test and takes it apart again, with the server clock, the save
 * path and the random source under the test's control. SetUp resets process-wide state, points the
 * engine at a temporary directory and creates the application; Wake or StartUp then brings up the
 * game manager. From there frames pass through Step, saves collect in saves_ until Answer runs
 * their callbacks, and watched events collect in seen_. The installed hooks hold the fixture's
 * address, so TearDown drops the application first and the hooks after it.
 */
#include "GameTest.h"

#include <fstream>
#include <random>
#include <system_error>

#include "core/game/GameRequests.h"
#include "core/game/GameSetup.h"
#include "core/game/SubSystemRegistry.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/localisation/InstallFrameworkHooks.h"
#include "core/records/GameSaveUtil.h"
#include "core/records/RecordHooks.h"
#include "core/scenes/FadeCtrl.h"
#include "core/scenes/WorldComponents.h"
#include "core/settings/GameInnerSetting.h"
#include "core/tables/RandomDraw.h"
#include "core/world/TimeUtil.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/io/Paths.h"
#include "engine/io/Screen.h"
#include "framework/FrameworkSetup.h"
#include "framework/events/KEventSystem.h"
#include "framework/hooks/FrameworkHooks.h"
#include "framework/manager/KUIPanelStack.h"
#include "framework/message/MessageTips.h"

namespace gametest {

namespace {

// The clock and the sign-in data both start from this value, so a test begins with no gap between
// them.
constexpr std::int64_t kServerNow = 1'712'000'000;

// create_directory returns false when the name is taken, so a clash draws another number; other
// failures throw. The directory is therefore new, and TearDown may delete it whole.
std::filesystem::path MakeTempDir() {
    std::random_device random;
    for (;;) {
        const auto dir = std::filesystem::temp_directory_path() / ("core-game-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(dir)) return dir;
    }
}

// The game's resources, with a main scene of one game manager beside them.
std::filesystem::path MakeResourceRoot(const std::filesystem::path& dir) {
    const std::filesystem::path root = dir / "resources";
    std::filesystem::create_directories(root / "Scenes");
    const std::filesystem::path assets = std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets";
    for (const auto& entry : std::filesystem::directory_iterator(assets)) {
        // The game's own main scene stays out: this one stands in its place.
        if (entry.path().filename() == "Scenes") continue;
        // Links, not copies: removing the temporary tree later deletes the links without following
        // them into the source assets.
        std::filesystem::create_symlink(entry.path(), root / entry.path().filename());
    }
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before the application can load the scene.
    std::ofstream(root / "Scenes" / "Main.json")
        << R"({"objects":[{"name":"GameSystem","components":[{"type":"GameManager",)"
           R"("fields":{"LoginTimeline":{"ref":"GameSystem/LoginTimeline"}}}],"children":[{"name":"LoginTimeline"}]}]})";
    return root;
}

}  // namespace

void GameTest::SetUp() {
    // Must precede the installs below, because the reset also removes hooks.
    ResetProcessState();
    dir_ = MakeTempDir();
    engine::Paths::SetPersistentDataPath((dir_ / "client").string());
    engine::Paths::SetDataRoot(WOODCARVER_PACKED_DATA_ROOT);
    FrameworkSetup::RegisterComponents();
    RegisterWorldComponents();
    InstallFrameworkHooks();
    InstallGameHooks();
    engine::Screen::SetResolution(engine::Resolution{1080, 1920, 60});

    RecordHooks::serverTime = [] { return TimeUtil::GetCurrentTime(); };
    // Nothing is answered here; the callback is parked with its save. Growing saves_ can move its
    // entries, so references to them may not outlive the next save.
    RecordHooks::saveData = [this](int slot, const std::string& json, std::function<void(bool)> done) {
        saves_.push_back({slot, json, std::move(done)});
    };
    TimeUtil::ServerTime = kServerNow;
    // Slots 0 to 8, all empty; SetSlot goes through at(), which throws beyond them.
    GameSaveUtil::AllData.allData.assign(9, "");
    GameSaveUtil::AllData.time = kServerNow;
    GameSaveUtil::AllData.wood = 100;

    engine::ApplicationSettings settings;
    settings.resourceRoot = MakeResourceRoot(dir_);
    app_ = std::make_unique<engine::Application>(std::move(settings));
}

void GameTest::TearDown() {
    // Objects destroyed with the application can still reach the hooks and the event system, which
    // the reset below takes away.
    app_.reset();
    ResetProcessState();
    engine::Paths::SetPersistentDataPath({});
    engine::Paths::SetDataRoot({});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

// Runs at both ends of a test. A new static that the game changes belongs here too, or its value
// leaks into the next test.
void GameTest::ResetProcessState() {
    UninstallGameHooks();
    RecordHooks::Reset();
    RandomDraw::SetSource(nullptr);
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
    engine::Screen::SetResolution(engine::Resolution{});
}

GameManager& GameTest::Wake() {
    app_->sceneManager().LoadScene("Main");
    Step();
    GameManager* game = GameManager::Instance();
    EXPECT_NE(nullptr, game) << "the main scene brought no game manager";
    return *game;
}

GameManager& GameTest::StartUp() {
    GameManager& game = Wake();
    // Registered before InitGameData, so the event is recorded however early it is sent.
    Watch(GameSystemEvents::GameInitOver);
    game.InitGameData();
    // The bound turns a start-up that hangs into a failed expectation; the loop stops as soon as
    // the flag is set.
    for (int frame = 0; frame < 200 && !game.GameInitOver; ++frame) Step();
    EXPECT_TRUE(game.GameInitOver) << "start-up never finished";
    return game;
}

void GameTest::Step(int frames) { app_->StepFrames(frames); }

void GameTest::SetSlot(SaveDataType slot, std::string text) {
    GameSaveUtil::AllData.allData.at(static_cast<std::size_t>(slot)) = std::move(text);
}

// The pointers lead into saves_ and hold until the next save arrives or the list is cleared.
std::vector<PendingSave*> GameTest::SavesOf(SaveDataType slot) {
    std::vector<PendingSave*> found;
    for (PendingSave& save : saves_) {
        if (save.slot == static_cast<int>(slot)) found.push_back(&save);
    }
    return found;
}

void GameTest::Answer(PendingSave& save, bool saved) {
    // Taken out before it runs, because the callback may send another save and move the entry that
    // save refers to. With done emptied first, answering the same entry twice runs nothing the
    // second time.
    std::function<void(bool)> done = std::move(save.done);
    save.done = nullptr;
    if (done) done(saved);
}

void GameTest::Watch(GameSystemEvents id) {
    seen_.push_back({static_cast<int>(id), {}});
    // The handler keeps an index, not a reference, since a later Watch can reallocate seen_.
    const std::size_t index = seen_.size() - 1;
    KEventSystem::RegisterEvent(id, OnEvent([this, index](int, const engine::Payload& payload) {
                                    seen_[index].second.push_back(payload);
                                }));
}

int GameTest::Seen(GameSystemEvents id) const { return static_cast<int>(PayloadsOf(id).size()); }

const std::vector<engine::Payload>& GameTest::PayloadsOf(GameSystemEvents id) const {
    // Static because a reference is returned; an id nobody watched gives this empty list, so Seen
    // reports 0.
    static const std::vector<engine::Payload> none;
    for (const auto& [key, payloads] : seen_) {
        if (key == static_cast<int>(id)) return payloads;
    }
    return none;
}

// Values are handed out as queued, without a check against the range. After QueueDraws({3, 5}),
// three draws from a range starting at 1 give 3, 5 and 1.
void GameTest::QueueDraws(std::initializer_list<int> draws) {
    draws_.insert(draws_.end(), draws.begin(), draws.end());
    RandomDraw::SetSource([this](int low, int) {
        if (draws_.empty()) return low;
        const int next = draws_.front();
        draws_.pop_front();
        return next;
    });
}

}  // namespace gametest
