#pragma once
// Object operations on the current application, for game code:
// Destroy, DestroyImmediate, Instantiate, DontDestroyOnLoad, FindObjectOfType.
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"

namespace engine {

inline void Destroy(Object* object) {
    if (Application* application = Application::TryCurrent()) application->Destroy(object);
}
inline void DestroyImmediate(Object* object) {
    if (Application* application = Application::TryCurrent()) application->DestroyImmediate(object);
}
inline void DontDestroyOnLoad(GameObject* object) {
    if (Application* application = Application::TryCurrent()) application->DontDestroyOnLoad(object);
}
inline GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                               bool worldPositionStays = false) {
    Application* application = Application::TryCurrent();
    return application ? application->Instantiate(original, parent, worldPositionStays) : nullptr;
}
// Instantiates the component's object and returns the copy's matching component.
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr, bool worldPositionStays = false) {
    if (!original || !original->gameObject()) return nullptr;
    GameObject* copy = Instantiate(original->gameObject(), parent, worldPositionStays);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

// The first component of type T on an active object (any object with
// includeInactive) in the loaded scenes, then the persistent scene; objects
// waiting for destruction are skipped.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    Application* application = Application::TryCurrent();
    if (!application) return nullptr;
    T* found = nullptr;
    application->ForEachGameObject(
        [&found](GameObject& object) {
            for (const auto& component : object.components()) {
                if (component->IsPendingDestroy()) continue;
                if (auto* typed = dynamic_cast<T*>(component.get())) {
                    found = typed;
                    return false;
                }
            }
            return true;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    Application* application = Application::TryCurrent();
    if (!application) return found;
    application->ForEachGameObject(
        [&found](GameObject& object) {
            for (const auto& component : object.components()) {
                if (component->IsPendingDestroy()) continue;
                if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
            }
            return true;
        },
        includeInactive);
    return found;
}

}  // namespace engine
