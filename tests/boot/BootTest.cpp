/*
 * Runs the client program and a game server side by side in one test process. SetUp only fills in
 * the settings, so a test can still change them before StartServer, which must come before a Boot
 * that uses the default address, because that address needs the port the server reported. Boot
 * builds a new application, and from then on the client moves only when a frame is stepped, mostly
 * through Pump. The temporary folder holds both the database and the user data, so they outlast a
 * Shutdown or StopServer and go in TearDown.
 */
#include "BootTest.h"

#include <chrono>
#include <random>
#include <thread>

#include "core/game/GameManager.h"
#include "core/records/GameSaveUtil.h"
#include "core/settings/GameInnerSetting.h"
#include "core/tables/DocModel.h"
#include "core/world/TimeUtil.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/io/Screen.h"
#include "engine/io/SystemLanguage.h"
#include "engine/net/HttpClient.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/KUIPanelStack.h"
#include "framework/message/MessageTips.h"
#include "online/boot/BootScreens.h"
#include "online/server/ServerLoadingPanel.h"
#include "online/server/ServerManager.h"
#include "online/server/TransportSettings.h"
#include "server/storage/SqliteStorage.h"

namespace boottest {

namespace {

// create_directory returns false when the name is already taken, so another random name is tried;
// other errors throw.
std::filesystem::path MakeTempDir() {
    std::random_device random;
    for (;;) {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("boot-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(dir)) return dir;
    }
}

void ResetProcessState() { GameWiring::ResetProcessState(); }

}  // namespace

void BootTest::SetUp() {
    dir_ = MakeTempDir();
    engine::SetSystemLanguageOverride(engine::SystemLanguage::English);
    engine::Screen::SetResolution(engine::Resolution{750, 1334, 60});
    settings_.address = "127.0.0.1";
    // Port 0 lets the system pick a free port; StartServer reads the real one back into port_.
    settings_.port = 0;
    settings_.databasePath = dir_ / "game.db";
    settings_.sqliteSynchronous = "NORMAL";
    // Taken from the client's own TransportSettings, so both ends work with the same values.
    settings_.keyRequestNonce = std::string(TransportSettings::KeyRequestNonce());
    settings_.signingSecret = std::string(TransportSettings::SigningSecret());
    settings_.identitySecret = "identity secret of the boot tests";
    settings_.switches = server::DefaultSwitches();
    settings_.workerThreads = 4;
    settings_.rules.tablesFolder = std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets/Data/Table";
}

// The client goes first, while the server can still answer its open requests; the folder goes
// last, once neither uses it. Removal reports through ec, so a failed delete does not throw.
void BootTest::TearDown() {
    Shutdown();
    StopServer();
    engine::MainThreadQueue::Instance().Drain();
    engine::SetSystemLanguageOverride(std::nullopt);
    engine::Screen::SetResolution(engine::Resolution{});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void BootTest::StartServer() {
    server_ = std::make_unique<server::GameServer>(
        settings_, std::make_unique<server::SqliteStorage>(settings_.databasePath, settings_.sqliteSynchronous));
    std::string error;
    ASSERT_TRUE(server_->Start(error)) << error;
    port_ = server_->Port();
}

// Does nothing without a server, so TearDown may follow a test that never started one.
void BootTest::StopServer() {
    if (!server_) return;
    server_->Stop();
    server_.reset();
}

void BootTest::Boot(const std::string& server) {
    Shutdown();
    ResetProcessState();
    dialogs_ = std::make_shared<engine::host::ScriptedDialogs>();
    wiring_.assets = std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets";
    wiring_.data = WOODCARVER_BINARY_DIR "/data";
    wiring_.userData = dir_ / userFolder_;
    wiring_.server = server.empty() ? ServerAddress() : server;
    wiring_.dialogs = dialogs_;
    GameWiring::Install(wiring_);
    // Recorders stand in for the four screens that can follow, so leaving the boot screen only
    // adds a name to opened_.
    for (const std::string_view name : {BootScreens::kGuide, BootScreens::kResTool, BootScreens::kOutSide, BootScreens::kMain}) {
        BootScreens::Install(std::string(name), [this, name](UILevel, bool) { opened_.emplace_back(name); });
    }
    opened_.clear();
    app_ = std::make_unique<engine::Application>();
    app_->manualClock()->SetUtcNow(std::chrono::system_clock::now());
    // The application exists but has no scene yet, the one point where a subclass can add a
    // window.
    BeforeBoot(*app_);
    GameWiring::Boot(*app_, wiring_);
    app_->Step();
}

void BootTest::Shutdown() {
    if (!app_) return;
    // Frames keep running until no request is in flight. The result is ignored: after the time
    // limit the shutdown goes on anyway. The queue is drained afterwards, so no leftover callback
    // reaches the next program.
    Pump([] { return engine::HttpClient::Instance().InFlight() == 0; });
    app_.reset();
    engine::MainThreadQueue::Instance().Drain();
    ResetProcessState();
}

bool BootTest::Pump(const std::function<bool()>& done) {
    // Only a bound against a hang on a loaded machine, never a timing.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The condition is tested before the first step, so one that already holds costs no frame. The
    // short sleep leaves time to the server's threads.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        app_->Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

bool BootTest::ButtonsShown() const {
    const UIRoot* boot = UIRoot::Instance();
    return boot && boot->LoginObj && boot->LoginObj->activeInHierarchy();
}

// A box that is shown without a Content also gives "", so an empty result alone does not prove the
// box is hidden.
std::string BootTest::BootMessage() const {
    const UIRoot* boot = UIRoot::Instance();
    if (!boot || !boot->messagebox || !boot->messagebox->gameObject()->activeInHierarchy()) return "";
    return boot->messagebox->Content ? boot->messagebox->Content->text() : "";
}

bool BootTest::BootToButtons() {
    Boot();
    return Pump([this] { return ButtonsShown(); });
}

bool BootTest::WaitStarted() {
    return Pump([] { return UIRoot::Instance() && UIRoot::Instance()->LoginState == UIRoot::kStarted; });
}

std::string BootTest::Doc(int id) const { return DocModel::Instance().GetDocFastById(id); }

// Presses the button object directly, without the pointer. A missing button fails the test but
// only returns from here; the caller runs on.
void BootTest::Tap(engine::Ref<engine::Button>& button) {
    ASSERT_TRUE(button) << "no such button";
    button->Press();
}

}  // namespace boottest
