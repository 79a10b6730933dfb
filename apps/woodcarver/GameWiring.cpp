/*
 * Joins the layers of the game through process-wide registries and hooks, then starts the main
 * scene in an application. Install has to run before Boot, since loading the scene relies on the
 * registered components and hooks. Uninstall clears hooks, and ResetProcessState also clears
 * static state that outlives an application. The hooks look the game manager up when they are
 * called, so they can be installed before one exists.
 */
#include "GameWiring.h"

#include "core/audio/GameAudio.h"
#include "core/game/GameManager.h"
#include "core/game/GameSetup.h"
#include "core/records/GameSaveUtil.h"
#include "core/settings/GameInnerSetting.h"
#include "core/world/TimeUtil.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/KUIPanelStack.h"
#include "framework/message/MessageTips.h"
#include "online/server/ServerLoadingPanel.h"
#include "online/server/ServerManager.h"
#include "core/localisation/InstallFrameworkHooks.h"
#include "core/records/RecordHooks.h"
#include "core/settings/GameSetting.h"
#include "core/settings/PlatformHooks.h"
#include "devtools/gm/DeveloperPanel.h"
#include "engine/core/data/ComponentRegistry.h"
#include "engine/core/data/Resources.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/host/HostMessages.h"
#include "engine/io/Paths.h"
#include "framework/FrameworkSetup.h"
#include "framework/hooks/FrameworkHooks.h"
#include "online/boot/BootSetup.h"
#include "online/bridge/BridgeGame.h"
#include "online/bridge/BridgeSetup.h"
#include "online/server/ServerSetup.h"
#include "screens/ScreensSetup.h"
#include "screens/frontyard/FrontYardHooks.h"
#include "screens/house/HouseHooks.h"
#include "screens/story/StoryGameHooks.h"

void GameWiring::Install(const GameWiringSettings& settings) {
    engine::Paths::SetPersistentDataPath(settings.userData.string());
    // Made absolute so that a later change of the working directory does not move it.
    engine::Paths::SetDataRoot(std::filesystem::absolute(settings.data).string());

    FrameworkSetup::RegisterComponents();
    GameAudio::RegisterComponents();
    // The sound and music switches of the settings mute the audio manager at once.
    GameAudio::InstallSettingHooks();
    ScreensSetup::RegisterComponents();
    InstallFrameworkHooks();
    InstallGameHooks();
    InstallServerHooks();
    InstallBridgeHooks();
    RegisterBootComponents();
    ScreensSetup::InstallSubSystems();
    ScreensSetup::InstallHooks();
    InstallStoryGameHooks();
    DeveloperPanel::Install();
    // The application settings of the main scene; no layer below registers them.
    engine::ComponentRegistry::Register<GameSetting>("GameSetting");
    // Answers the bridge's questions about the running game. Without a manager they give false,
    // null, 0.0 and 0, so a call before the game is up or after it has gone is answered too. The
    // game info is handed out as a plain pointer into the manager's data: the receiver does not
    // own it.
    BridgeGame::Install({
        [] {
            const GameManager* game = GameManager::Instance();
            return game && game->GameInitOver;
        },
        []() -> const GameSystemInfo* {
            const GameManager* game = GameManager::Instance();
            return game && game->GameInfo ? &*game->GameInfo : nullptr;
        },
        [] {
            const GameManager* game = GameManager::Instance();
            return game ? static_cast<double>(game->GetCurrentTime()) : 0.0;
        },
        [] {
            const GameManager* game = GameManager::Instance();
            return game ? game->adtotaltimes : 0;
        },
    });
    if (settings.dialogs) {
        InstallDesktopHost(settings.dialogs);
    } else {
        InstallDesktopHost();
    }
}

// Works from the host and the upper layers down to the framework, roughly the reverse of Install.
// The program calls it while its application still exists, the boot benchmark after the
// application is destroyed, so nothing here may depend on a live one.
void GameWiring::Uninstall() {
    engine::host::HostMessages::Install(nullptr);
    UninstallBootHooks();
    FrontYardHooks::Reset();
    HouseHooks::Reset();
    BridgeGame::Reset();
    UninstallBridgeHooks();
    UninstallServerHooks();
    UninstallGameHooks();
    RecordHooks::Reset();
    PlatformHooks::Reset();
    FrameworkHooks::Reset();
}

void GameWiring::Boot(engine::Application& app, const GameWiringSettings& settings) {
    app.resources().SetRoot(settings.assets);
    app.resources().AddRoot(settings.data);
    // Copied into the handler, which stays registered after this call and runs again whenever
    // "Main" is loaded, when the caller's settings may be gone.
    const std::string server = settings.server;
    const std::string privacy = settings.privacy;
    // The main scene's settings come from the build; the player's own
    // addresses go into every main scene as it loads, before anything starts.
    app.sceneManager().AddSceneLoaded(engine::SceneManager::SceneLoadedHandler::Keyed(
        "game settings", [server, privacy](engine::Scene& scene, engine::LoadSceneMode) {
            if (scene.name() != "Main") return;
            GameSetting* setting = GameSetting::Instance();
            if (!setting) return;
            if (!server.empty()) setting->HOST = server;
            if (!privacy.empty()) setting->PrivacyHOST = privacy;
        }));
    // Comes after the handler is added, so that the first load gets the player's addresses too.
    app.sceneManager().LoadScene("Main");
}

// Call it before Install, never after, as it starts by removing the hooks. The values below are
// static members, which destroying the application does not reset; without this a second run would
// begin with the first one's cipher, server time and save data. A new static that must not carry
// over between runs belongs in this list.
void GameWiring::ResetProcessState() {
    Uninstall();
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
    MessageTips::count = 0;
}
