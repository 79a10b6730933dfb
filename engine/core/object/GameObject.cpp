/*
 * Builds game objects, puts components on them and swaps their Transform. An object owns its
 * components, but their callbacks are run through LifeCycle: a new component is stored with its
 * object and type set, then LifeCycle::Refresh wakes it if that is due. Woken code may destroy a
 * new component or object, which is what the Ref guards are for.
 */
#include "engine/core/object/GameObject.h"

#include <algorithm>

#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/ComponentRegistry.h"
#include "engine/core/object/LifeCycle.h"
#include "engine/core/scene/SceneManager.h"

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() {
    MarkDead();
    // Children first, then components newest first, the Transform last.
    while (!children_.empty()) children_.pop_back();
    while (!components_.empty()) components_.pop_back();
    // transform_ only points at an entry of components_, so it dangles once that list is empty.
    transform_ = nullptr;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateWithTransform(std::move(name), parent, std::make_unique<Transform>(), ComponentTypeOf<Transform>());
}

// The Transform is attached while the object still has no scene, so Refresh returns early and
// nothing wakes until the object has its place. Returns null without an application or when a
// callback ended the object.
GameObject* GameObject::CreateWithTransform(std::string name, Transform* parent, std::unique_ptr<Component> transform,
                                            const ComponentType& type) {
    Application* application = Application::TryCurrent();
    if (!application) {
        LogSink::Write(LogSeverity::Error, "No application: cannot create " + name);
        return nullptr;
    }
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    object->Attach(std::move(transform), type);
    GameObject* parentObject = parent ? parent->gameObject() : nullptr;
    if (parentObject) {
        LifeCycle::AttachToParent(std::move(object), *parentObject);
    } else {
        LifeCycle::AttachToScene(std::move(object), *application->sceneManager().EnsureActiveScene());
    }
    // The parent's components hear of the new child and may end it.
    const Ref<GameObject> guard(raw);
    // Told like a move under the parent, so a rect lays itself out against it before waking.
    if (parentObject) LifeCycle::NotifyParentChanged(*raw, nullptr, parentObject);
    // A new object has activeSelf_ true and activeInHierarchy_ false, so as a root or under an
    // active parent it counts as changed and wakes here; under an inactive parent it stays asleep.
    if (guard) LifeCycle::ApplyHierarchyChange(*raw);
    return guard.Get();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Parents still decide: SetActive(true) under an inactive parent changes activeSelf_, but
    // activeInHierarchy_ stays false and no callback runs.
    LifeCycle::ApplyHierarchyChange(*this);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
    if (!component) return nullptr;
    Component* raw = component.get();
    raw->gameObject_ = this;
    // Kept by address, so the descriptor must outlive the component; those from ComponentTypeOf
    // are static.
    raw->type_ = &type;
    if (!transform_) {
        if (auto* asTransform = dynamic_cast<Transform*>(raw)) {
            transform_ = asTransform;
            components_.push_back(std::move(component));
            // Moves the new last entry to the front: [A, B, Transform] becomes [Transform, A, B].
            // The destructor pops from the back and so frees the Transform last.
            std::rotate(components_.begin(), components_.end() - 1, components_.end());
            LifeCycle::Refresh(*raw);
            return raw;
        }
    }
    components_.push_back(std::move(component));
    // Awake may destroy the component (or its object) at once: hand back null then.
    const Ref<Component> guard(raw);
    LifeCycle::Refresh(*raw);
    return guard.Get();
}

Component* GameObject::ReplaceTransform(std::unique_ptr<Component> component, const ComponentType& type) {
    auto* replacement = dynamic_cast<Transform*>(component.get());
    if (!replacement) return nullptr;
    if (!transform_) return Attach(std::move(component), type);
    Transform* old = transform_;
    replacement->localPosition_ = old->localPosition_;
    replacement->localRotation_ = old->localRotation_;
    replacement->localScale_ = old->localScale_;
    replacement->gameObject_ = this;
    replacement->type_ = &type;
    auto it = std::find_if(components_.begin(), components_.end(), [&](const auto& p) { return p.get() == old; });
    // The new Transform takes over this same slot, which keeps it first in the list.
    std::unique_ptr<Component> retired = std::move(*it);
    *it = std::move(component);
    // Switched before the old one's callbacks, so code run from them already finds the new
    // Transform on the object.
    transform_ = replacement;
    // The retired Transform goes through its own ending so Refs to it read null.
    if (retired->enableInvoked_) {
        retired->enableInvoked_ = false;
        retired->OnDisable();
    }
    retired->destroying_ = true;
    if (retired->awoken_) retired->OnDestroy();
    retired.reset();
    const Ref<Component> guard(replacement);
    LifeCycle::Refresh(*replacement);
    return guard.Get();
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type || !type->create) {
        LogSink::Write(LogSeverity::Error, "Unknown component type: " + std::string(typeName));
        return nullptr;
    }
    std::unique_ptr<Component> component = type->create();
    if (dynamic_cast<Transform*>(component.get())) {
        // Compares descriptors, not inheritance: a different transform type replaces the current
        // one even if the current one derives from it, while AddComponent<T> keeps any Transform
        // that casts to T.
        if (transform_ && transform_->type_ == type) return transform_;
        return ReplaceTransform(std::move(component), *type);
    }
    return Attach(std::move(component), *type);
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    for (const auto& component : components_) {
        const ComponentType& type = *component->type_;
        if (type.shortName == typeName || type.fullName == typeName) return component.get();
        const std::string* registered = ComponentRegistry::NameOf(type);
        if (registered && *registered == typeName) return component.get();
    }
    return nullptr;
}

// Ignores null and components of other objects, and does nothing without an application.
void GameObject::RemoveComponent(Component* component) {
    if (!component || component->gameObject_ != this) return;
    if (Application* application = Application::TryCurrent()) application->Destroy(component);
}

}  // namespace engine
