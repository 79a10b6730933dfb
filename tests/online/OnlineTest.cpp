/*
 * Builds and takes down a game client and a real server in one process. The test thread steps the
 * client's frames, mostly through Pump, while the server answers over loopback sockets from
 * threads of its own. SetUp prepares paths, application and settings but starts no server, so a
 * test can still change settings_ before StartServer. Much of the client's state is static and
 * outlives a test, which is why ResetProcessState runs both before an application is made and
 * after it is gone. TearDown depends on its order: client, server, queued answers, statics, then
 * the folder.
 */
#include "OnlineTest.h"

#include <random>
#include <thread>

#include "core/game/GameManager.h"
#include "core/game/GameSetup.h"
#include "core/records/GameSaveUtil.h"
#include "core/records/RecordHooks.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/PlatformHooks.h"
#include "core/tables/DocModel.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/object/GameObject.h"
#include "engine/crypto/Signature.h"
#include "engine/io/Paths.h"
#include "engine/json/JsonAccess.h"
#include "engine/net/HttpClient.h"
#include "engine/io/Screen.h"
#include "framework/FrameworkSetup.h"
#include "framework/events/KEventSystem.h"
#include "framework/hooks/FrameworkHooks.h"
#include "framework/manager/KUIManager.h"
#include "framework/manager/KUIPanelStack.h"
#include "framework/message/MessageTips.h"
#include "online/server/ServerLoadingPanel.h"
#include "online/server/ServerSetup.h"
#include "core/world/TimeUtil.h"
#include "online/server/TransportSettings.h"
#include "server/storage/SqliteStorage.h"

namespace onlinetest {

namespace {

// create_directory returns false when the name is already taken, and the loop then draws another
// number. A real failure, such as a missing temp folder, throws instead, so it does not loop
// forever.
std::filesystem::path MakeTempDir() {
    std::random_device random;
    for (;;) {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("online-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(dir)) return dir;
    }
}

}  // namespace

// A static left over from one test would be seen by the next one in the same process. A kept
// cipher key, for example, would go to a server whose fresh database never issued it.
void ResetProcessState() {
    UninstallServerHooks();
    RecordHooks::Reset();
    PlatformHooks::Reset();
    UninstallGameHooks();
    GameManager::ClickEventMask = false;
    GameManager::EventMask.clear();
    GameManager::IsDestroy = false;
    ServerManager::cipher.reset();
    ServerLoadingPanel::delayTween.reset();
    TimeUtil::ServerTime = 0;
    TimeUtil::LastReceiveST = 0.0;
    GameSaveUtil::AllData = {};
    GameInnerSetting::ResetInstance();
    KEventSystem::UnInit();
    KUIPanelStack::UnInit();
    FrameworkHooks::Reset();
    MessageTips::count = 0;
    engine::Screen::SetResolution(engine::Resolution{});
}

// The reset has to come first because it also uninstalls the hooks; run after the Install calls it
// would strip them again.
std::unique_ptr<engine::Application> MakeGameApplication() {
    ResetProcessState();
    FrameworkSetup::RegisterComponents();
    InstallGameHooks();
    InstallServerHooks();
    FrameworkHooks::SetTextById([](int id) { return DocModel::Instance().GetDocFastById(id); });
    engine::Screen::SetResolution(engine::Resolution{750, 1334, 60});
    engine::ApplicationSettings settings;
    settings.resourceRoot = std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets";
    auto app = std::make_unique<engine::Application>(std::move(settings));
    app->manualClock()->SetUtcNow(std::chrono::system_clock::now());
    return app;
}

void OnlineTest::SetUp() {
    dir_ = MakeTempDir();
    engine::Paths::SetPersistentDataPath((dir_ / "client").string());
    engine::Paths::SetDataRoot(WOODCARVER_PACKED_DATA_ROOT);
    app_ = MakeGameApplication();

    settings_.address = "127.0.0.1";
    settings_.port = 0;
    settings_.databasePath = dir_ / "game.db";
    settings_.sqliteSynchronous = "NORMAL";
    // Nonce and signing secret are read from the client's own transport settings, so both ends
    // work with the same values and the tests keep up when those change.
    settings_.keyRequestNonce = std::string(TransportSettings::KeyRequestNonce());
    settings_.signingSecret = std::string(TransportSettings::SigningSecret());
    settings_.identitySecret = "identity secret of the online tests";
    settings_.switches = server::DefaultSwitches();
    settings_.workerThreads = 8;
    settings_.rules.tablesFolder = std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets/Data/Table";

    engine::GameObject* main = engine::GameObject::Create("Main");
    gameSetting_ = main->AddComponent<GameSetting>();
    server_ = main->AddComponent<ServerManager>();
    // Counts the reported errors and keeps the last text, so a test can assert how often the
    // client complained.
    server_->GetCipherErrACT = [this](const std::string& text) {
        ++networkErrors_;
        lastNetworkError_ = text;
    };
    // One frame with both components in place before the test body sends anything.
    app_->Step();
}

// StopServer works without app_, since it drains the main thread queue itself. The folder goes
// last, once the server has stopped using its database, and the error_code form keeps a file that
// cannot be removed from throwing here.
void OnlineTest::TearDown() {
    app_.reset();
    StopServer();
    // Exchanges still in flight answer into a queue nobody drains any more.
    engine::MainThreadQueue::Instance().Drain();
    ResetProcessState();
    engine::Paths::SetPersistentDataPath({});
    engine::Paths::SetDataRoot({});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

// Puts a two-hour curfew more than five hours ahead. At 14:30 local time the hours become 20 and
// 22; at 20:10 they wrap to 2 and 4. Call it before StartServer, which hands settings_ to the
// server.
void OnlineTest::CurfewAwayFromNow() {
    const std::int64_t wall =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::int64_t day = 86400;
    // In C++ the remainder keeps the sign of the dividend, so a day is added and the remainder
    // taken again: -3600 becomes 82800, which is hour 23.
    const std::int64_t localHour = ((wall + settings_.playTime.utcOffsetMinutes * 60) % day + day) % day / 3600;
    settings_.playTime.curfewStartHour = static_cast<int>((localHour + 6) % 24);
    settings_.playTime.curfewEndHour = static_cast<int>((localHour + 8) % 24);
}

void OnlineTest::StartServer() {
    auto storage = std::make_unique<ObservedStorage>(
        std::make_unique<server::SqliteStorage>(settings_.databasePath, settings_.sqliteSynchronous));
    // Taken before the move, because the server owns the store afterwards. The pointer is good
    // until StopServer clears it.
    storage_ = storage.get();
    // The offset is read on each call, so a test can shift the clock of a running server; it is
    // atomic because the server may ask from another thread.
    gameServer_ = std::make_unique<server::GameServer>(settings_, std::move(storage), [this] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                   .count() +
               serverClockAhead_.load();
    });
    std::string error;
    // On failure this leaves only StartServer, not the calling test, and port_ and the client's
    // host keep their former values.
    ASSERT_TRUE(gameServer_->Start(error)) << error;
    port_ = gameServer_->Port();
    UseHost("http://127.0.0.1:" + std::to_string(port_) + "/");
}

void CloseIdleConnections(const std::string& host) {
    // The client keeps its connections for reuse and a stopping server waits
    // for each idle one to time out; a closing request on each ends them now.
    for (int i = 0; i < 4; ++i) {
        engine::HttpRequest request;
        request.url = host + "setting";
        request.keepAlive = false;
        const engine::HttpExchangePtr exchange = engine::HttpClient::Instance().Send(std::move(request));
        // At most five seconds for each request, so a host that does not answer delays the stop
        // but cannot hang it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!exchange->IsDone() && std::chrono::steady_clock::now() < until) {
            // Drained directly rather than by stepping a frame, because TearDown has already
            // destroyed app_ when it gets here.
            engine::MainThreadQueue::Instance().Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

// May be called with no server running, as TearDown does after a test that stopped its own. The
// connections are closed while the server can still answer.
void OnlineTest::StopServer() {
    if (gameServer_) CloseIdleConnections("http://127.0.0.1:" + std::to_string(port_) + "/");
    if (gameServer_) gameServer_->Stop();
    gameServer_.reset();
    storage_ = nullptr;
}

void OnlineTest::RestartServer() {
    StopServer();
    StartServer();
}

void OnlineTest::UseHost(const std::string& host) { gameSetting_->HOST = host; }

// The condition is tested before the first step, so one that already holds costs no frame. The
// short sleep leaves time for the network and server threads.
bool OnlineTest::Pump(const std::function<bool()>& done) {
    // Only a bound against a hang: a sanitizer build on a loaded machine can
    // take seconds for one exchange with the server.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        app_->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Both counts must be zero: an exchange can be finished while its answer still waits in the queue.
// The three extra frames let routines woken by that answer run on.
void OnlineTest::Settle() {
    Pump([] { return engine::HttpClient::Instance().InFlight() == 0 && engine::MainThreadQueue::Instance().Pending() == 0; });
    app_->StepFrames(3);
}

// An empty text stands for no answer yet. The fixture stores uid and name in the client itself,
// and a failed sign-in leaves uid 0, which is why callers check for a value above 0.
int OnlineTest::SignInGuest() {
    std::string answer;
    Server().ChannelAuthLogin(2, "", "", GameSetting::IMEI(), ServerManager::GuestSecret(),
                              [&answer](const std::string& text) { answer = text; });
    EXPECT_TRUE(Pump([&answer] { return !answer.empty(); })) << "no sign-in answer";
    const auto parsed = engine::json::Parse(answer);
    const std::optional<std::int32_t> uid = parsed ? engine::json::GetInt32(*parsed, "uid") : std::nullopt;
    EXPECT_TRUE(uid) << answer;
    Server().UID = uid.value_or(0);
    Server().UserName = parsed ? engine::json::GetString(*parsed, "nick_name").value_or("") : "";
    return Server().UID;
}

// An existing manager is returned as it is; only a new one gets the empty GameInfo, so state that
// a test has set survives later calls.
GameManager& OnlineTest::Game() {
    if (GameManager* game = GameManager::Instance()) return *game;
    GameManager* game = engine::GameObject::Create("GameSystem")->AddComponent<GameManager>();
    game->GameInfo = GameSystemInfo{};
    return *game;
}

std::string OnlineTest::Doc(int id) const { return DocModel::Instance().GetDocFastById(id); }

}  // namespace onlinetest
