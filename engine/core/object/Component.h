#pragma once
// A component lives on exactly one game object and receives the life cycle:
// Awake (when its object is first active), OnEnable, Start (before its first
// Update), Update, LateUpdate, OnDisable, OnDestroy, and the application's
// pause and focus changes. Include "engine/core/object/GameObject.h" to use
// the component lookups below.
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object/ComponentType.h"
#include "engine/core/object/Object.h"
#include "engine/core/object/ReferenceVisitor.h"
#include "engine/core/routine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class ComponentFields;
class LifeCycle;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    // A disabled component gets no Update or LateUpdate, and OnDisable runs when it turns off.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Destroy was called and the end of the frame has not come yet.
    bool IsPendingDestroy() const { return pendingDestroy_; }

    const ComponentType& type() const { return *type_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Runs the routine at once up to its first wait. It belongs to this
    // component: destroying the component or deactivating its object stops it.
    // A component whose object is inactive cannot start routines.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Reads the component's fields from a template; references are filled in
    // once the whole tree exists.
    virtual void Deserialize(const ComponentFields& fields);
    // See ReferenceVisitor. Refs read through ComponentFields::Ref into direct
    // members are retargeted without being listed here.
    virtual void VisitReferences(ReferenceVisitor& visitor);

protected:
    // Copies carry the component's data, never its object, life-cycle state or routines.
    Component(const Component& other);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}

    // Transforms cannot be turned off or removed.
    virtual bool CanBeDisabled() const { return true; }

private:
    friend class GameObject;
    friend class LifeCycle;
    friend class ComponentFields;
    friend class TemplateBuilder;
    friend class Application;
    friend class RoutineScheduler;
    friend struct ComponentOverrides;

    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableInvoked_ = false;
    bool started_ = false;
    bool pendingStart_ = false;
    bool pendingDestroy_ = false;
    bool destroying_ = false;
    std::ptrdiff_t updateSlot_ = -1;
    std::ptrdiff_t lateUpdateSlot_ = -1;
    int routineCount_ = 0;
    // Byte offsets, from the start of the most derived object, of Ref members
    // filled from template fields.
    std::vector<std::ptrdiff_t> boundRefOffsets_;
};

// A hook counts as overridden when naming it through T finds another class's
// member, or finds one this check may not name (overridden as protected).
template <class T>
bool ComponentOverrides::Update() {
    if constexpr (requires { &T::Update; }) {
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    } else {
        return true;
    }
}

template <class T>
bool ComponentOverrides::LateUpdate() {
    if constexpr (requires { &T::LateUpdate; }) {
        return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    } else {
        return true;
    }
}

}  // namespace engine

#include "engine/core/object/GameObject.h"
