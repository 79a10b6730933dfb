// Restart: the teardown and the reload of the main scene run at the frame's
// safe point, never on the stack of the call that asked for them.
#include "core/game/GameManager.h"
#include "core/scenes/ScenesManager.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/io/PreferenceStore.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"
#include "framework/manager/KUIManager.h"

namespace {

constexpr const char* kMainScene = "Main";

}  // namespace

void GameManager::RestartGame(int flag) {
    Log::E("RestartGame RestartGame RestartGame");
    engine::PreferenceStore::Default().SetInt("restartGame", flag);
    if (restartPending_) return;
    engine::Application* application = engine::Application::TryCurrent();
    if (!application) return;
    restartPending_ = true;
    application->RunAtSafePoint([] { RunRestart(); });
}

void GameManager::RunRestart() {
    engine::Application* application = engine::Application::TryCurrent();
    if (!application) return;
    engine::SceneManager& scenes = application->sceneManager();
    scenes.UnloadAllScenes();
    if (ScenesManager* places = ScenesManager::Existing()) places->UnInit();
    KEventSystem::UnInit();
    if (GameManager* game = Instance()) game->UnInit();
    KUIManager::UnInit();
    scenes.LoadScene(kMainScene);
}

void GameManager::UnInit() {
    IsDestroy = true;
    EventMask.clear();
    ClickEventMask = false;
    clickMaskOwners_.clear();
    UnRegisterEvents();
    engine::DestroyImmediate(gameObject());
    // Nothing of this object may be touched from here on.
    GameManager* still = engine::FindObjectOfType<GameManager>(true);
    LogTrack(std::string("LOGTRACK4 : mInstance ") + (still && still->gameObject() ? still->gameObject()->name() : "null"));
}
