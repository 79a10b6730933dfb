#pragma once
// A named node of a scene: it owns its components (the Transform first, then
// in the order they were added) and its children (in sibling order). Objects
// built from a template file and kept by Resources are templates: they live
// in no scene, receive no life cycle and are only copied by Instantiate.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/ComponentType.h"
#include "engine/core/object/Object.h"
#include "engine/core/object/Transform.h"

namespace engine {

class Scene;
class LifeCycle;

class GameObject final : public Object {
public:
    // Makes an active object in the active scene, or under parent when one is
    // given (parent's scene then), with a plain Transform or with the given
    // transform type (RectTransform for UI objects).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    template <class TTransform>
    static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    Transform* transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    // The scene the object stands in; null for templates.
    Scene* scene() const { return scene_; }
    bool IsTemplate() const { return isTemplate_; }
    bool IsPendingDestroy() const { return pendingDestroy_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // Adding a type derived from Transform replaces the plain Transform and
    // keeps its local values; the replaced Transform is destroyed. Null when
    // the new component, or this object, was destroyed while it woke.
    template <class T>
    T* AddComponent();
    // By registered type name; null (and an error) when the name is unknown.
    Component* AddComponent(std::string_view typeName);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetOrAddComponent();
    // Searches this object and then its descendants depth first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    // The first component whose registered or short type name is typeName.
    Component* GetComponentByTypeName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Destroys the component at the end of the frame (the Transform cannot be removed).
    void RemoveComponent(Component* component);

private:
    friend class LifeCycle;
    friend class Transform;
    friend class Scene;
    friend class Application;
    friend class TemplateBuilder;

    explicit GameObject(std::string name);
    Component* Attach(std::unique_ptr<Component> component, const ComponentType& type);
    Component* ReplaceTransform(std::unique_ptr<Component> component, const ComponentType& type);
    static GameObject* CreateWithTransform(std::string name, Transform* parent, std::unique_ptr<Component> transform,
                                           const ComponentType& type);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool pendingDestroy_ = false;
    bool destroying_ = false;
};

template <class TTransform>
GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, TTransform>, "CreateWith takes a transform type");
    return CreateWithTransform(std::move(name), parent, std::make_unique<TTransform>(), ComponentTypeOf<TTransform>());
}

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
    if constexpr (std::is_base_of_v<Transform, T>) {
        if (auto* existing = dynamic_cast<T*>(transform_)) return existing;
        return static_cast<T*>(ReplaceTransform(std::make_unique<T>(), ComponentTypeOf<T>()));
    } else {
        return static_cast<T*>(Attach(std::make_unique<T>(), ComponentTypeOf<T>()));
    }
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_) {
        if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
        if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    }
    return found;
}

template <class T>
T* GameObject::GetOrAddComponent() {
    if (T* existing = GetComponent<T>()) return existing;
    return AddComponent<T>();
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& component : components_) {
        if (auto* typed = dynamic_cast<T*>(component.get())) {
            out.push_back(typed);
            if (firstOnly) return;
        }
    }
    for (const auto& childObject : children_) {
        childObject->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, false);
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* current = this; current; current = current->parent_) {
        if (T* found = current->GetComponent<T>()) return found;
    }
    return nullptr;
}

// Component lookups forward to the component's object.
template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

}  // namespace engine
