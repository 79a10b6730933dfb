#pragma once
// A loaded scene owns its root objects in order. Handles to a scene are
// Ref<Scene>; they read null once it is unloaded.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/Object.h"

namespace engine {

class GameObject;

class Scene final : public Object {
public:
    Scene(std::string name, int buildIndex, std::string path, bool persistent = false);
    ~Scene() override;
    Scene(const Scene&) = delete;

    int buildIndex() const { return buildIndex_; }
    const std::string& path() const { return path_; }
    bool isLoaded() const { return loaded_; }
    bool IsValid() const { return IsAlive() && loaded_; }
    // The scene of objects kept across scene loads.
    bool IsPersistent() const { return persistent_; }

    std::vector<GameObject*> GetRootGameObjects() const;
    std::size_t rootCount() const { return roots_.size(); }

private:
    friend class LifeCycle;
    friend class SceneManager;
    friend class Application;

    std::vector<std::unique_ptr<GameObject>> roots_;
    int buildIndex_ = -1;
    std::string path_;
    bool loaded_ = true;
    bool persistent_ = false;
};

}  // namespace engine
