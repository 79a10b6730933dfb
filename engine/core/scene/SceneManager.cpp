/*
 * Keeps the list of loaded scenes, the active one among them, and a persistent scene held apart
 * from that list. Load and unload requests only join the pending_ queue; ProcessPending later
 * carries them out in order through Load and Unload, and a successful Load ends by telling the
 * subscribers. CreateScene skips the queue and works at once. Object callbacks and handlers run in
 * the middle of these steps and may call back in here, so the code walks copied lists and holds
 * scenes and objects through Ref while such calls run.
 */
#include "engine/core/scene/SceneManager.h"

#include <algorithm>

#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/Resources.h"
#include "engine/core/data/TemplateBuilder.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/LifeCycle.h"

namespace engine {

// The persistent scene never enters scenes_, so the loops that empty that list leave it alone and
// GetSceneAt and GetSceneByName do not find it.
SceneManager::SceneManager(Application& application)
    : application_(application), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1, "", true)) {
    // Gives the manager an active scene from the start, before anything is loaded.
    CreateScene("Untitled");
}

// Calls no destroy callbacks itself, so UnloadEverything has to run first if the objects are to
// get them.
SceneManager::~SceneManager() = default;

// A name's position in the list is its build index. Scenes already loaded keep the index they were
// given.
void SceneManager::SetBuildScenes(std::vector<std::string> names) { buildScenes_ = std::move(names); }

std::string SceneManager::SceneNameByBuildIndex(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes_.size())) return {};
    return buildScenes_[static_cast<std::size_t>(buildIndex)];
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= static_cast<int>(scenes_.size())) return nullptr;
    return scenes_[static_cast<std::size_t>(index)].get();
}

// Names need not be unique: with duplicates the one loaded or created earliest wins.
Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& scene : scenes_) {
        if (scene->name() == name) return scene.get();
    }
    return nullptr;
}

// The pointer must also be found in scenes_, so a scene this manager does not own is refused.
bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->IsValid() || scene->IsPersistent()) return false;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
    if (it == scenes_.end()) return false;
    active_ = scene;
    return true;
}

Scene* SceneManager::CreateScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>(name, -1, ""));
    Scene* scene = scenes_.back().get();
    if (!active_) active_ = scene;
    return scene;
}

// Falls back to the oldest scene in the list when the active one is missing or no longer valid.
Scene* SceneManager::EnsureActiveScene() {
    if (active_ && active_->IsValid()) return active_;
    if (!scenes_.empty()) {
        active_ = scenes_.front().get();
        return active_;
    }
    return CreateScene("Untitled");
}

// A name outside the build list gets index -1 and can still load if its file is located. The path
// is filled in even on failure, because the callers put it in their error message.
bool SceneManager::Resolve(const std::string& name, std::string& path, int& buildIndex) const {
    auto it = std::find(buildScenes_.begin(), buildScenes_.end(), name);
    buildIndex = it == buildScenes_.end() ? -1 : static_cast<int>(it - buildScenes_.begin());
    path = "Scenes/" + name;
    return !name.empty() && application_.resources().Locate(path).has_value();
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Pending pending{Pending::Kind::Load, name, mode, false, {}, nullptr};
    std::string path;
    int buildIndex = -1;
    // Checked now so that the caller hears of an unknown name at once; Load resolves the name
    // again, since the queue entry keeps only the name.
    if (!Resolve(name, path, buildIndex)) {
        LogSink::Write(LogSeverity::Error, "Scene '" + name + "' cannot be loaded: no file " + path);
        return false;
    }
    pending_.push_back(std::move(pending));
    return true;
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const std::string name = SceneNameByBuildIndex(buildIndex);
    // An empty name stands for an index out of range, so an empty entry in the build list is
    // refused as well.
    if (name.empty()) {
        LogSink::Write(LogSeverity::Error, "No scene with build index " + std::to_string(buildIndex));
        return false;
    }
    return LoadScene(name, mode);
}

SceneOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    std::string path;
    int buildIndex = -1;
    if (!Resolve(name, path, buildIndex)) {
        LogSink::Write(LogSeverity::Error, "Scene '" + name + "' cannot be loaded: no file " + path);
        return nullptr;
    }
    auto operation = std::make_shared<SceneOperation>(name);
    pending_.push_back({Pending::Kind::Load, name, mode, true, {}, operation});
    return operation;
}

SceneOperationPtr SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const std::string name = SceneNameByBuildIndex(buildIndex);
    if (name.empty()) {
        LogSink::Write(LogSeverity::Error, "No scene with build index " + std::to_string(buildIndex));
        return nullptr;
    }
    return LoadSceneAsync(name, mode);
}

// The queue keeps a Ref, as the scene may be gone by the time its turn comes. The entry is not
// marked async, so it does not count towards the one asynchronous load per frame.
SceneOperationPtr SceneManager::UnloadSceneAsync(Scene* scene) {
    if (!scene || !scene->IsValid() || scene->IsPersistent()) return nullptr;
    auto operation = std::make_shared<SceneOperation>(scene->name());
    pending_.push_back({Pending::Kind::Unload, scene->name(), LoadSceneMode::Single, false, Ref<Scene>(scene), operation});
    return operation;
}

// An unknown name becomes a null pointer, for which the other overload returns null.
SceneOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) { return UnloadSceneAsync(GetSceneByName(name)); }

void SceneManager::UnloadAllScenes() {
    pending_.push_back({Pending::Kind::UnloadAll, "", LoadSceneMode::Single, false, {}, nullptr});
}

bool SceneManager::AddSceneLoaded(SceneLoadedHandler handler) {
    for (const auto& existing : loadedHandlers_) {
        if (existing.Equals(handler)) return false;
    }
    loadedHandlers_.push_back(std::move(handler));
    return true;
}

bool SceneManager::RemoveSceneLoaded(const SceneLoadedHandler& handler) {
    auto it = std::find_if(loadedHandlers_.begin(), loadedHandlers_.end(),
                           [&](const SceneLoadedHandler& existing) { return existing.Equals(handler); });
    if (it == loadedHandlers_.end()) return false;
    loadedHandlers_.erase(it);
    return true;
}

void SceneManager::FireLoaded(Scene& scene, LoadSceneMode mode) {
    const Ref<Scene> guard(&scene);
    // Handlers may subscribe or unsubscribe while being told; one removed
    // meanwhile is skipped, as its owner may be gone.
    const std::vector<SceneLoadedHandler> handlers = loadedHandlers_;
    for (const auto& handler : handlers) {
        // An earlier handler may have unloaded the scene; the remaining ones must not get a
        // reference to a freed object.
        if (!guard) return;
        const bool stillListening = std::any_of(loadedHandlers_.begin(), loadedHandlers_.end(),
                                                [&handler](const SceneLoadedHandler& h) { return h.Equals(handler); });
        if (stillListening) handler(scene, mode);
    }
}

void SceneManager::ProcessPending() {
    // Only what was asked before this point: a scene whose objects load
    // another scene while waking waits for the next frame.
    std::size_t budget = pending_.size();
    bool asyncLoaded = false;
    while (budget-- > 0 && !pending_.empty()) {
        if (pending_.front().kind == Pending::Kind::Load && pending_.front().async) {
            // Stops the whole queue, not just this entry, to keep the order asked. With async A,
            // async B and plain C queued, this frame loads A and the next one loads B and then C.
            if (asyncLoaded) break;
            asyncLoaded = true;
        }
        // Taken off the queue before it runs, because the callbacks it triggers may add entries.
        Pending item = std::move(pending_.front());
        pending_.pop_front();
        switch (item.kind) {
            case Pending::Kind::Load: Load(item); break;
            case Pending::Kind::Unload:
                // If the scene was already unloaded, say by an earlier request for the same one,
                // the Ref gives null, Unload does nothing and the operation still completes.
                Unload(item.target.Get());
                if (item.operation) item.operation->MarkDone();
                break;
            case Pending::Kind::UnloadAll:
                while (!scenes_.empty()) Unload(scenes_.back().get());
                break;
        }
    }
}

void SceneManager::Load(Pending& pending) {
    std::string path;
    int buildIndex = -1;
    Resolve(pending.name, path, buildIndex);
    const auto text = application_.resources().LoadText(path);
    std::vector<std::unique_ptr<GameObject>> roots;
    // The file is read and its objects built before anything is unloaded, so a failed load leaves
    // the current scenes as they were. The operation is still marked done, with a null scene, so
    // that nobody waits on it for ever.
    if (!text || !TemplateBuilder::BuildScene(*text, path, &application_.resources(), roots)) {
        LogSink::Write(LogSeverity::Error, "Scene '" + pending.name + "' failed to load");
        if (pending.operation) pending.operation->MarkDone();
        return;
    }
    if (pending.mode == LoadSceneMode::Single) {
        while (!scenes_.empty()) Unload(scenes_.back().get());
    }
    scenes_.push_back(std::make_unique<Scene>(pending.name, buildIndex, path));
    Scene* scene = scenes_.back().get();
    // An additive load takes over as active only when there is no active scene.
    if (pending.mode == LoadSceneMode::Single || !active_) active_ = scene;
    std::vector<Ref<GameObject>> placed;
    // All roots are attached before the first ApplyHierarchyChange, so what runs there finds the
    // scene's full set of roots. The Refs let the second loop skip a root destroyed by an earlier
    // one.
    for (auto& root : roots) {
        placed.emplace_back(root.get());
        LifeCycle::AttachToScene(std::move(root), *scene);
    }
    for (auto& root : placed) {
        if (GameObject* object = root.Get()) LifeCycle::ApplyHierarchyChange(*object);
    }
    // Completed before the handlers run, so a handler that looks at the operation sees it done and
    // with its scene set.
    if (pending.operation) {
        pending.operation->scene_ = scene;
        pending.operation->MarkDone();
    }
    FireLoaded(*scene, pending.mode);
}

void SceneManager::Unload(Scene* scene) {
    if (!scene) return;
    const Ref<Scene> guard(scene);
    // Copied as Refs because a destroy callback may remove other roots or change roots_ during the
    // walk.
    std::vector<Ref<GameObject>> roots;
    for (const auto& root : scene->roots_) roots.emplace_back(root.get());
    for (auto& root : roots) {
        if (GameObject* object = root.Get()) LifeCycle::RunDestroyCallbacks(*object);
    }
    // A callback may have unloaded this same scene, in which case the rest is already done.
    if (!guard) return;
    scene->loaded_ = false;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
    if (it == scenes_.end()) return;
    // Ownership is taken out first, so the list and active_ no longer refer to the scene by the
    // time its destructor frees the objects.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
    owned.reset();
}

// Queued requests are dropped first so that none is left from before the teardown. The persistent
// scene's objects go last, after those of the loaded scenes; the scene itself stays, but empty.
void SceneManager::UnloadEverything() {
    pending_.clear();
    while (!scenes_.empty()) Unload(scenes_.back().get());
    std::vector<Ref<GameObject>> roots;
    for (const auto& root : persistent_->roots_) roots.emplace_back(root.get());
    for (auto& root : roots) {
        if (GameObject* object = root.Get()) LifeCycle::RunDestroyCallbacks(*object);
    }
    persistent_->roots_.clear();
}

}  // namespace engine
