#pragma once
// One running game: scenes, the persistent scene, time, routines, tweens,
// resources and the renderer, stepped one frame at a time on one thread.
// Making an Application makes it the current one (what the static facades
// read); destroying it restores the one before and drops the main-thread work
// still waiting, unrun. Tests make a fresh one per test.
//
// A frame: main-thread queue, input, Start of newly enabled components,
// Update, routines, LateUpdate, tweens and delayed calls, deferred
// destruction, the safe point, scene loads, render, end-of-frame routines.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/app/Clock.h"
#include "engine/core/app/Renderer.h"
#include "engine/core/app/Time.h"
#include "engine/core/object/Ref.h"
#include "engine/core/util/Random.h"

namespace engine {

class Component;
class GameObject;
class Object;
class Resources;
class RoutineScheduler;
class SceneManager;
class Scene;
class Transform;
class TweenRunner;

struct ApplicationSettings {
    // Null: a ManualClock (tests); play passes a RealClock.
    std::unique_ptr<Clock> clock;
    // Null: a HeadlessRenderer.
    std::unique_ptr<Renderer> renderer;
    std::filesystem::path resourceRoot;
};

class Application {
public:
    explicit Application(ApplicationSettings settings = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The current application; TryCurrent is null when there is none.
    static Application& Current();
    static Application* TryCurrent();

    // One frame.
    void Step();
    // Steps frames at the target frame rate until Quit is asked for.
    void Run();
    // Steps n frames (tests).
    void StepFrames(int frames);
    void Quit() { quitRequested_ = true; }
    bool IsQuitRequested() const { return quitRequested_; }
    bool isPlaying() const { return playing_; }
    void SetPlaying(bool playing) { playing_ = playing; }
    int targetFrameRate() const { return targetFrameRate_; }
    // 0 or less: as fast as the loop can go.
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

    // The platform telling the game it went to the background and back, and
    // lost or regained focus; every active, enabled component hears it.
    void SetPaused(bool paused);
    bool isPaused() const { return paused_; }
    void SetFocused(bool focused);
    bool isFocused() const { return focused_; }

    // Polled once per frame, after the main-thread queue and before Update.
    void SetInputPoller(std::function<void()> poller) { inputPoller_ = std::move(poller); }
    // Runs every frame after routines and LateUpdate, before tweens (the UI
    // layer's layout and event passes hook in here). Hooks run in the order
    // they were added. A hook may add hooks while it runs: those join after
    // the walk and run from the next frame on, so a hook that adds another
    // every time it runs cannot keep one frame from ending.
    void AddLateFrameHook(std::function<void()> hook);
    // Runs the action at the frame's safe point: after every callback of the
    // frame and its deferred destruction, before scene loads, so an action that
    // tears the game down (a restart) never frees an object whose call is still
    // on the stack. Asked for outside a frame, or by a safe-point action, it
    // runs at the next frame's safe point. Actions run in the order asked.
    void RunAtSafePoint(std::function<void()> action);

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Clock& clock() { return *clock_; }
    // Null when the clock is not manual.
    ManualClock* manualClock() { return dynamic_cast<ManualClock*>(clock_.get()); }
    SceneManager& sceneManager() { return *sceneManager_; }
    Scene& persistentScene();
    RoutineScheduler& routines() { return *routines_; }
    TweenRunner& tweens() { return *tweens_; }
    Resources& resources() { return *resources_; }
    Random& random() { return random_; }
    Renderer& renderer() { return *renderer_; }
    void SetRenderer(std::unique_ptr<Renderer> renderer);

    // Objects.
    // Destroyed at the end of the frame (with children; components alone too).
    void Destroy(Object* object);
    void DestroyImmediate(Object* object);
    // Moves a root object (or the root of the given object) into the persistent scene.
    void DontDestroyOnLoad(GameObject* object);
    // Deep copy of a template or a placed object. Under parent the copy keeps
    // the original's local values (or its world values with worldPositionStays);
    // without, it becomes a root of the active scene at the original's world place.
    // Null when the copy destroyed itself while it woke.
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
    // Every object in the loaded scenes, then the persistent scene, depth first.
    // Objects waiting for destruction are left out; visit returns false to stop.
    void ForEachGameObject(const std::function<bool(GameObject&)>& visit, bool includeInactive = false);

    // Components the frame loop calls each Update.
    std::size_t liveComponentCount() const { return updaters_.size() - updaterTombstones_; }

private:
    friend class LifeCycle;
    friend class SceneManager;
    friend class Component;

    void RunStarts();
    void RunUpdates(std::vector<Component*>& list, bool late);
    void AddLive(Component& component);
    void RemoveLive(Component& component);
    void CompactLive();
    void TellEnabled(const std::function<void(Component&)>& tell);
    void ProcessDestroyQueue();
    void RunLateFrameHooks();
    void RunSafePointActions();

    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Renderer> renderer_;
    TimeState time_;
    Random random_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TweenRunner> tweens_;
    std::unique_ptr<SceneManager> sceneManager_;
    std::function<void()> inputPoller_;
    std::vector<std::function<void()>> lateFrameHooks_;
    // Hooks added while lateFrameHooks_ is being walked; growing it then
    // would move the hook that is running.
    std::vector<std::function<void()>> addedLateFrameHooks_;
    bool runningLateFrameHooks_ = false;
    std::vector<std::function<void()>> safePointActions_;

    // Enabled components of active objects whose type has the hook, in enable order.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::size_t updaterTombstones_ = 0;
    std::size_t lateUpdaterTombstones_ = 0;
    int liveIterating_ = 0;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Object>> destroyQueue_;

    Application* previous_ = nullptr;
    int targetFrameRate_ = 30;
    bool playing_ = true;
    bool paused_ = false;
    bool focused_ = true;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
};

}  // namespace engine
