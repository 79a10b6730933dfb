#pragma once
// Loads scene files ("Scenes/<name>.json" under the resource root), single or
// additively, at once or one per frame, and tells subscribers when a scene has
// loaded. Scene changes are applied at the end of the frame, after deferred
// destruction, so a component may load a scene that unloads its own object.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AsyncOperation.h"
#include "engine/core/object/Ref.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/util/Delegate.h"

namespace engine {

class Application;

enum class LoadSceneMode { Single, Additive };

class SceneOperation final : public AsyncOperation {
public:
    explicit SceneOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}
    const std::string& sceneName() const { return sceneName_; }
    // The loaded scene once done (null for unloads and failed loads).
    Scene* scene() const { return scene_; }

private:
    friend class SceneManager;
    std::string sceneName_;
    Scene* scene_ = nullptr;
};

using SceneOperationPtr = std::shared_ptr<SceneOperation>;

class SceneManager {
public:
    using SceneLoadedHandler = Delegate<void(Scene&, LoadSceneMode)>;

    explicit SceneManager(Application& application);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The scenes of the build, in build-index order.
    void SetBuildScenes(std::vector<std::string> names);
    int sceneCountInBuildSettings() const { return static_cast<int>(buildScenes_.size()); }
    // Empty when out of range.
    std::string SceneNameByBuildIndex(int buildIndex) const;

    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene* GetSceneAt(int index) const;
    Scene* GetSceneByName(const std::string& name) const;
    Scene* GetActiveScene() const { return active_; }
    // The active scene, making an empty one when none is loaded.
    Scene* EnsureActiveScene();
    bool SetActiveScene(Scene* scene);
    Scene& persistentScene() { return *persistent_; }

    // An empty scene, loaded at once (it becomes active when none is).
    Scene* CreateScene(const std::string& name);

    // Completes at the end of this frame. False (and an error) when the scene is unknown.
    bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // One asynchronous load completes per frame, in the order asked. Null
    // (and an error) when the scene is unknown.
    SceneOperationPtr LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    SceneOperationPtr LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's objects at the end of the frame.
    SceneOperationPtr UnloadSceneAsync(Scene* scene);
    SceneOperationPtr UnloadSceneAsync(const std::string& name);
    // Unloads every loaded scene (not the persistent one) at the end of the frame.
    void UnloadAllScenes();

    // The same handler (by identity) is added once.
    bool AddSceneLoaded(SceneLoadedHandler handler);
    bool RemoveSceneLoaded(const SceneLoadedHandler& handler);

    // Called by the frame loop.
    void ProcessPending();
    // Destroys every scene with its callbacks (application teardown).
    void UnloadEverything();

private:
    struct Pending {
        enum class Kind { Load, Unload, UnloadAll } kind;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        bool async = false;
        Ref<Scene> target;
        SceneOperationPtr operation;
    };

    bool Resolve(const std::string& name, std::string& path, int& buildIndex) const;
    void Load(Pending& pending);
    void Unload(Scene* scene);
    void FireLoaded(Scene& scene, LoadSceneMode mode);

    friend class Application;
    Application& application_;
    std::vector<std::string> buildScenes_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::deque<Pending> pending_;
    std::vector<SceneLoadedHandler> loadedHandlers_;
    int untitledCount_ = 0;
};

}  // namespace engine
