/*
 * Builds and takes down the client that the bridge tests run in: a private data folder, the
 * installed hooks, a scripted host and one scene object carrying the bridge components. Much of
 * the client's state is static and outlives a test, so it is reset both before the set-up and
 * after the tear-down. Hooks and host go in after the reset, which would otherwise remove them,
 * and the application is destroyed before the final one.
 */
#include "BridgeTest.h"

#include <chrono>
#include <random>
#include <thread>

#include "core/records/GameSaveUtil.h"
#include "core/records/RecordHooks.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/PlatformHooks.h"
#include "core/tables/DocModel.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/object/GameObject.h"
#include "engine/host/HostMessages.h"
#include "engine/host/LocalNotifications.h"
#include "engine/host/WebView.h"
#include "engine/io/Device.h"
#include "engine/io/Paths.h"
#include "engine/io/Screen.h"
#include "framework/FrameworkSetup.h"
#include "framework/events/KEventSystem.h"
#include "framework/hooks/FrameworkHooks.h"
#include "framework/manager/KUIPanelStack.h"
#include "framework/message/MessageTips.h"
#include "online/bridge/BridgeGame.h"
#include "online/bridge/BridgeSetup.h"
#include "online/server/ServerLoadingPanel.h"
#include "online/server/ServerSetup.h"
#include "core/world/TimeUtil.h"

namespace bridgetest {

namespace {

// create_directory returns false for a folder that already exists, so a number that is taken leads
// to another try and a folder is never shared. Other failures throw.
std::filesystem::path MakeTempDir() {
    std::random_device random;
    for (;;) {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("bridge-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(dir)) return dir;
    }
}

// Lists the static state a test can leave behind. New static state that tests change belongs here
// too, or results will depend on the order in which tests run.
void ResetProcessState() {
    UninstallBridgeHooks();
    UninstallServerHooks();
    BridgeGame::Reset();
    engine::host::HostMessages::Reset();
    engine::host::LocalNotifications::Instance().Clear();
    engine::host::LocalNotifications::SetDeliverer(nullptr);
    engine::host::WebView::SetOpener(nullptr);
    engine::Device::SetReachability(engine::NetworkReachability::ViaLocalNetwork);
    RecordHooks::Reset();
    PlatformHooks::Reset();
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

}  // namespace

void BridgeTest::SetUp() {
    dir_ = MakeTempDir();
    // The client gets a subfolder, which leaves the folder itself free for a test's other files,
    // such as a server database.
    engine::Paths::SetPersistentDataPath((dir_ / "client").string());
    engine::Paths::SetDataRoot(WOODCARVER_PACKED_DATA_ROOT);
    ResetProcessState();
    FrameworkSetup::RegisterComponents();
    InstallServerHooks();
    InstallBridgeHooks();
    // Both hooks look up their singleton on every call, so they never hold an instance that has
    // since been reset.
    FrameworkHooks::SetTextById([](int id) { return DocModel::Instance().GetDocFastById(id); });
    FrameworkHooks::SetCurrentLanguage([] { return GameInnerSetting::Instance().Language(); });
    engine::Screen::SetResolution(engine::Resolution{750, 1334, 60});
    host_ = std::make_shared<engine::host::ScriptedHost>();
    engine::host::HostMessages::Install(host_);

    engine::ApplicationSettings settings;
    settings.resourceRoot = std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets";
    app_ = std::make_unique<engine::Application>(std::move(settings));
    // Today's time, for the server's key window, at a whole second: due times
    // are whole seconds, so a fraction taken from the wall clock would move
    // them across a frame from one run to the next.
    app_->manualClock()->SetUtcNowUnixSeconds(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());

    // The bridge wakes before the settings, which ask it for the channel.
    engine::GameObject* main = engine::GameObject::Create(engine::host::HostMessages::kBridgeObject);
    bridge_ = main->AddComponent<AndroidController>();
    ads_ = main->AddComponent<AdManager>();
    notifications_ = main->AddComponent<NotificationMgr>();
    setting_ = main->AddComponent<GameSetting>();
    server_ = main->AddComponent<ServerManager>();
    Step();
}

void BridgeTest::TearDown() {
    // The application goes first, while its hooks and host are still in place. Work left in the
    // main-thread queue is then drained, so that it cannot run inside the next test.
    app_.reset();
    engine::MainThreadQueue::Instance().Drain();
    ResetProcessState();
    host_.reset();
    engine::Paths::SetPersistentDataPath({});
    engine::Paths::SetDataRoot({});
    // With an error code, a folder that cannot be removed does not throw out of the tear-down.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

bool BridgeTest::Pump(const std::function<bool()>& done) {
    // The limit is real time, because the manual clock moves only with the steps taken here. The
    // condition is tested before each step, so one that already holds costs no frame.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        app_->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string BridgeTest::Doc(int id) const { return DocModel::Instance().GetDocFastById(id); }

}  // namespace bridgetest
