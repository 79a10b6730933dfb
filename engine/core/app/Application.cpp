/*
 * Owns a game's subsystems and drives them in the fixed order set by Step. Components reach the
 * frame through pendingStarts_ and the two update lists, where each component remembers its own
 * slot. Removing one only nulls the slot, and CompactLive closes the gaps when no update pass is
 * running. Destroy queues a Ref that ProcessDestroyQueue resolves later and hands to LifeCycle.
 * Start, destroy and safe-point batches are swapped out before they run, so callbacks can queue
 * more without disturbing the walk.
 */
#include "engine/core/app/Application.h"

#include <algorithm>

#include "engine/base/LogSink.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/data/Resources.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/LifeCycle.h"
#include "engine/core/routine/RoutineScheduler.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/tween/TweenRunner.h"

namespace engine {
namespace {
// Head of a chain linked through previous_: the constructor puts itself in front, and the
// destructor steps back to the one before.
Application* g_current = nullptr;
// These cap the batches handled in one call. Anything beyond them stays queued for the next call,
// so a Start that keeps enabling new components cannot hold a frame open forever.
constexpr int kMaxStartRounds = 8;
constexpr int kMaxDestroyRounds = 16;
}  // namespace

Application::Application(ApplicationSettings settings)
    : clock_(settings.clock ? std::move(settings.clock) : std::make_unique<ManualClock>()),
      renderer_(settings.renderer ? std::move(settings.renderer) : std::make_unique<HeadlessRenderer>()),
      previous_(g_current) {
    // Made current before the subsystems are built, so whatever asks for Current() during their
    // construction gets this application.
    g_current = this;
    time_.Begin(clock_.get());
    resources_ = std::make_unique<Resources>(std::move(settings.resourceRoot));
    routines_ = std::make_unique<RoutineScheduler>(*this);
    tweens_ = std::make_unique<TweenRunner>(*this);
    sceneManager_ = std::make_unique<SceneManager>(*this);
}

Application::~Application() {
    tearingDown_ = true;
    if (g_current != this) {
        LogSink::Write(LogSeverity::Warning, "Applications torn down out of order");
    }
    Application* saved = g_current;
    // Teardown runs with this application current, even when another one was, so code reached from
    // the unloading that calls Current() finds the right one.
    g_current = this;
    // Scenes unload while tweens, routines and resources still exist, so whatever the unloading
    // sets off can still reach them.
    sceneManager_->UnloadEverything();
    tweens_->KillAll();
    sceneManager_.reset();
    resources_.reset();
    tweens_.reset();
    routines_.reset();
    // Answers for this application's objects have no one left to take them;
    // run in the next application they would reach objects that are gone.
    MainThreadQueue::Instance().DiscardPending();
    // With A made first and then B, ending B makes A current again, while ending A first leaves B
    // current.
    g_current = (saved == this) ? previous_ : saved;
}

Application& Application::Current() {
    if (!g_current) {
        LogSink::Write(LogSeverity::Error, "No current application");
        // The function returns a reference, so it has no way to report a missing application to
        // the caller; TryCurrent does.
        std::abort();
    }
    return *g_current;
}

Application* Application::TryCurrent() { return g_current; }

Scene& Application::persistentScene() { return sceneManager_->persistentScene(); }

void Application::SetRenderer(std::unique_ptr<Renderer> renderer) {
    renderer_ = renderer ? std::move(renderer) : std::make_unique<HeadlessRenderer>();
}

void Application::Step() {
    clock_->BeginFrame();
    time_.AdvanceFrame(clock_->Now());
    MainThreadQueue::Instance().Drain();
    if (inputPoller_) inputPoller_();
    // RunUpdates skips components that have not started, so starting them here gives them their
    // first Update in the same frame.
    RunStarts();
    RunUpdates(updaters_, false);
    routines_->ResumeAfterUpdate();
    RunUpdates(lateUpdaters_, true);
    RunLateFrameHooks();
    tweens_->Update();
    ProcessDestroyQueue();
    RunSafePointActions();
    sceneManager_->ProcessPending();
    // Takes what scene loading queued for destruction, so it is gone before the render.
    ProcessDestroyQueue();
    renderer_->Render(*this);
    routines_->ResumeAtEndOfFrame();
    // End-of-frame routines can call Destroy as well; what they queued goes now instead of living
    // into the next frame.
    ProcessDestroyQueue();
    CompactLive();
}

void Application::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void Application::Run() {
    while (!quitRequested_) {
        // Taken before the step, so the frame's own work counts against its budget: at 30 frames a
        // second the deadline is 33.3 ms after this point, and a 10 ms step leaves about 23.3 ms
        // to sleep.
        const double frameStart = clock_->Now();
        Step();
        // Read after the step, so a rate changed during the frame already applies to its wait.
        const int rate = targetFrameRate_;
        if (rate > 0) clock_->SleepUntil(frameStart + 1.0 / rate);
    }
}

void Application::AddLateFrameHook(std::function<void()> hook) {
    if (!hook) return;
    if (runningLateFrameHooks_) {
        addedLateFrameHooks_.push_back(std::move(hook));
    } else {
        lateFrameHooks_.push_back(std::move(hook));
    }
}

void Application::RunAtSafePoint(std::function<void()> action) {
    if (action) safePointActions_.push_back(std::move(action));
}

void Application::RunSafePointActions() {
    if (safePointActions_.empty()) return;
    // Swapped out first: an action may ask for more, which wait a frame.
    std::vector<std::function<void()>> actions;
    actions.swap(safePointActions_);
    for (auto& action : actions) action();
    // Objects the actions destroyed go at once, before Step moves on to scene loads.
    ProcessDestroyQueue();
}

void Application::RunLateFrameHooks() {
    // A hook that steps the application itself must not walk the list twice.
    if (runningLateFrameHooks_) return;
    // Scope guard: while it lives, AddLateFrameHook parks new hooks in the side list, and its end
    // appends them in the order they were added.
    struct Walk {
        Application& app;
        explicit Walk(Application& owner) : app(owner) { app.runningLateFrameHooks_ = true; }
        // Also on the way out of a throwing hook, so later hooks are not parked for good.
        ~Walk() {
            app.runningLateFrameHooks_ = false;
            for (auto& hook : app.addedLateFrameHooks_) app.lateFrameHooks_.push_back(std::move(hook));
            app.addedLateFrameHooks_.clear();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
    };
    const Walk walk(*this);
    for (auto& hook : lateFrameHooks_) hook();
}

void Application::RunStarts() {
    // A Start may enable further components; they land in the emptied list and get their Start in
    // a later round of the same call.
    for (int round = 0; round < kMaxStartRounds && !pendingStarts_.empty(); ++round) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStarts_);
        for (auto& ref : batch) {
            Component* component = ref.Get();
            if (!component) continue;
            // Cleared even if the component is skipped below, because it has left the list either
            // way.
            component->pendingStart_ = false;
            if (component->started_ || !component->enableInvoked_ || component->destroying_) continue;
            // Set before the call, so a Start that leads back here cannot start the same component
            // twice.
            component->started_ = true;
            component->Start();
        }
    }
}

void Application::RunUpdates(std::vector<Component*>& list, bool late) {
    // A counter rather than a flag, because an Update may step the application and nest a second
    // pass; compaction must wait for the outermost one.
    ++liveIterating_;
    // Components enabled during the pass wait for the next frame.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Read by index each time: an earlier callback may have nulled this slot, or grown the
        // list and moved its storage.
        Component* component = list[i];
        if (!component || !component->started_) continue;
        if (late) {
            component->LateUpdate();
        } else {
            component->Update();
        }
    }
    --liveIterating_;
}

void Application::AddLive(Component& component) {
    const ComponentType& type = component.type();
    // A slot of 0 or more means the component is already listed, so adding it again changes
    // nothing.
    if (type.updates && component.updateSlot_ < 0) {
        component.updateSlot_ = static_cast<std::ptrdiff_t>(updaters_.size());
        updaters_.push_back(&component);
    }
    if (type.lateUpdates && component.lateUpdateSlot_ < 0) {
        component.lateUpdateSlot_ = static_cast<std::ptrdiff_t>(lateUpdaters_.size());
        lateUpdaters_.push_back(&component);
    }
}

void Application::RemoveLive(Component& component) {
    if (component.updateSlot_ >= 0 && static_cast<std::size_t>(component.updateSlot_) < updaters_.size()) {
        // Nulled, not erased: erasing would shift later components away from their recorded slots
        // and make a running pass skip one.
        updaters_[static_cast<std::size_t>(component.updateSlot_)] = nullptr;
        ++updaterTombstones_;
    }
    if (component.lateUpdateSlot_ >= 0 && static_cast<std::size_t>(component.lateUpdateSlot_) < lateUpdaters_.size()) {
        lateUpdaters_[static_cast<std::size_t>(component.lateUpdateSlot_)] = nullptr;
        ++lateUpdaterTombstones_;
    }
    // With no slot recorded, the component can be added again, and it then joins at the end of the
    // order.
    component.updateSlot_ = -1;
    component.lateUpdateSlot_ = -1;
}

void Application::CompactLive() {
    if (liveIterating_ > 0) return;
    // Packs the list in place, keeping its order: [A, null, C, null, E] becomes [A, C, E], with
    // C's slot going from 2 to 1 and E's from 4 to 2. The write index cannot pass the read index,
    // so no unread entry is overwritten.
    auto compact = [](std::vector<Component*>& list, std::size_t& tombstones, bool late) {
        if (tombstones == 0) return;
        std::size_t write = 0;
        for (std::size_t read = 0; read < list.size(); ++read) {
            Component* component = list[read];
            if (!component) continue;
            (late ? component->lateUpdateSlot_ : component->updateSlot_) = static_cast<std::ptrdiff_t>(write);
            list[write++] = component;
        }
        list.resize(write);
        tombstones = 0;
    };
    compact(updaters_, updaterTombstones_, false);
    compact(lateUpdaters_, lateUpdaterTombstones_, true);
}

void Application::ProcessDestroyQueue() {
    for (int round = 0; round < kMaxDestroyRounds && !destroyQueue_.empty(); ++round) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& ref : batch) {
            // Null when the object is already gone, for example because destroying an earlier
            // entry of the batch took it along.
            Object* object = ref.Get();
            if (!object) continue;
            if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
                LifeCycle::DestroyNow(*gameObject);
            } else if (auto* component = dynamic_cast<Component*>(object)) {
                LifeCycle::DestroyNow(*component);
            }
        }
    }
}

void Application::Destroy(Object* object) {
    if (!object || !object->IsAlive()) return;
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        if (gameObject->IsTemplate()) {
            LogSink::Write(LogSeverity::Error, "Destroying a template is not allowed: " + gameObject->name());
            return;
        }
        // The flag keeps an object that is destroyed twice in a frame from being queued twice.
        if (gameObject->pendingDestroy_) return;
        gameObject->pendingDestroy_ = true;
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        if (component->gameObject() && component == component->gameObject()->transform()) {
            LogSink::Write(LogSeverity::Error,
                           "A Transform cannot be removed; destroy its object instead: " + component->name());
            return;
        }
        if (component->pendingDestroy_) return;
        component->pendingDestroy_ = true;
    } else {
        LogSink::Write(LogSeverity::Error, "Only objects and components can be destroyed: " + object->name());
        return;
    }
    destroyQueue_.emplace_back(object);
}

// Bypasses the queue, so the object may be gone on return and the caller must not use its pointer
// afterwards.
void Application::DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive()) return;
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        LifeCycle::DestroyNow(*gameObject);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        LifeCycle::DestroyNow(*component);
    }
}

void Application::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->IsTemplate() || !object->scene()) return;
    GameObject* root = object;
    while (root->parent()) root = root->parent();
    Scene& persistent = sceneManager_->persistentScene();
    if (root->scene() == &persistent) return;
    // Detach hands over ownership of the whole tree; it has to be passed on to the persistent
    // scene, or the tree would be freed with this pointer.
    std::unique_ptr<GameObject> owned = LifeCycle::Detach(*root);
    if (owned) LifeCycle::AttachToScene(std::move(owned), persistent);
}

GameObject* Application::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original || !original->IsAlive()) {
        LogSink::Write(LogSeverity::Error, "Instantiate of a missing object");
        return nullptr;
    }
    GameObject* parentObject = parent ? parent->gameObject() : nullptr;
    if (parentObject && parentObject->IsTemplate()) {
        LogSink::Write(LogSeverity::Error, "Cannot instantiate under a template: " + parentObject->name());
        return nullptr;
    }
    LifeCycle::CloneMap map;
    std::unique_ptr<GameObject> copy = LifeCycle::Clone(*original, map);
    // Runs once the whole copy exists, with the map that was passed to Clone.
    LifeCycle::RemapReferences(*copy, map);
    copy->SetName(original->name() + "(Clone)");
    // Kept because ownership of the copy moves into its parent or scene below.
    GameObject* raw = copy.get();
    Transform* source = original->transform();
    // The original's world place matters in two of three cases. Say it sits at local (1,0,0) under
    // an unrotated, unscaled parent at (10,0,0), so its world position is (11,0,0). A copy under a
    // new parent keeps (1,0,0) as its local position; with worldPositionStays it is set to world
    // (11,0,0), and so is a copy without a parent.
    const Vector3 worldPosition = source->position();
    const Quaternion worldRotation = source->rotation();
    if (parentObject) {
        LifeCycle::AttachToParent(std::move(copy), *parentObject);
        if (worldPositionStays) {
            raw->transform()->SetPosition(worldPosition);
            raw->transform()->SetRotation(worldRotation);
        }
    } else {
        LifeCycle::AttachToScene(std::move(copy), *sceneManager_->EnsureActiveScene());
        // A root has no parent to offset it, so its local values are its world values.
        raw->transform()->SetLocalPosition(worldPosition);
        raw->transform()->SetLocalRotation(worldRotation);
    }
    // The copy may end itself as it wakes (a second copy of a single instance),
    // or be ended by whoever hears of its new parent.
    const Ref<GameObject> guard(raw);
    // Told like a move under the parent, so a rect lays itself out against it before waking.
    if (parentObject) LifeCycle::NotifyParentChanged(*raw, nullptr, parentObject);
    // Comes after placing, so the copy wakes at its final position, and is skipped if the
    // notification above ended it.
    if (guard) LifeCycle::ApplyHierarchyChange(*raw);
    return guard.Get();
}

namespace {
// The result says whether the walk goes on, so a skipped object returns true and only a visitor's
// false stops everything. Skipping an object skips its children too, which fits inactive ones:
// nothing below them is active in the hierarchy.
bool Visit(GameObject& object, const std::function<bool(GameObject&)>& visit, bool includeInactive) {
    if (object.IsPendingDestroy()) return true;
    if (!includeInactive && !object.activeInHierarchy()) return true;
    if (!visit(object)) return false;
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (!Visit(*object.child(i), visit, includeInactive)) return false;
    }
    return true;
}
}  // namespace

void Application::ForEachGameObject(const std::function<bool(GameObject&)>& visit, bool includeInactive) {
    std::vector<Scene*> scenes;
    for (int i = 0; i < sceneManager_->sceneCount(); ++i) scenes.push_back(sceneManager_->GetSceneAt(i));
    scenes.push_back(&sceneManager_->persistentScene());
    for (Scene* scene : scenes) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (!Visit(*root, visit, includeInactive)) return;
        }
    }
}

// Gathers the listeners first and calls them afterwards, because a callback may create or destroy
// objects and upset the walk. One destroyed by an earlier callback is passed over, but one merely
// disabled by it is still told.
void Application::TellEnabled(const std::function<void(Component&)>& tell) {
    std::vector<Ref<Component>> listeners;
    ForEachGameObject([&listeners](GameObject& object) {
        for (const auto& component : object.components()) {
            if (component->isActiveAndEnabled()) listeners.emplace_back(component.get());
        }
        return true;
    });
    for (auto& ref : listeners) {
        if (Component* component = ref.Get()) tell(*component);
    }
}

void Application::SetPaused(bool paused) {
    // Set before the callbacks, so a component that reads isPaused() in its handler sees the new
    // value.
    paused_ = paused;
    TellEnabled([paused](Component& component) { component.OnApplicationPause(paused); });
}

void Application::SetFocused(bool focused) {
    focused_ = focused;
    TellEnabled([focused](Component& component) { component.OnApplicationFocus(focused); });
}

}  // namespace engine
