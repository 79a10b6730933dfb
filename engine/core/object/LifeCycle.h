#pragma once
// Internal: the rules that move objects and components through their life
// cycle and through the hierarchy. Game code uses GameObject, Transform,
// Component and Application instead.
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Application;
class Component;
class GameObject;
class Object;
class Scene;

class LifeCycle {
public:
    using CloneMap = std::unordered_map<const Object*, Object*>;

    // Brings the component's state (awake, enabled) in line with its object's
    // activity and its own enabled flag, running the callbacks that implies.
    static void Refresh(Component& component);
    // After an object was created, moved or (de)activated: recomputes
    // activeInHierarchy below it and runs what changed.
    static void ApplyHierarchyChange(GameObject& object);

    static std::unique_ptr<GameObject> Detach(GameObject& object);
    static void AttachToScene(std::unique_ptr<GameObject> object, Scene& scene);
    static void AttachToParent(std::unique_ptr<GameObject> object, GameObject& parent);

    static void DestroyNow(GameObject& object);
    static void DestroyNow(Component& component);
    // Runs OnDisable and OnDestroy for a whole tree being freed by its owner
    // (scene unload, teardown) without freeing it.
    static void RunDestroyCallbacks(GameObject& root);

    static std::unique_ptr<GameObject> Clone(const GameObject& original, CloneMap& map);
    static void RemapReferences(GameObject& copy, const CloneMap& map);

    // The list the object stands in: its parent's children or its scene's roots (null for a template root).
    static std::vector<std::unique_ptr<GameObject>>* Siblings(GameObject& object);
    static void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);
    static void SetScene(GameObject& root, Scene* scene);
    static void NotifyParentChanged(GameObject& moved, GameObject* oldParent, GameObject* newParent);
};

}  // namespace engine
