#include "engine/core/scene/Scene.h"

#include "engine/core/object/GameObject.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex, std::string path, bool persistent)
    : Object(std::move(name)), buildIndex_(buildIndex), path_(std::move(path)), persistent_(persistent) {}

Scene::~Scene() {
    loaded_ = false;
    MarkDead();
    // Life-cycle callbacks ran when the scene was unloaded; what is left is only freed.
    while (!roots_.empty()) roots_.pop_back();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (const auto& root : roots_) roots.push_back(root.get());
    return roots;
}

}  // namespace engine
