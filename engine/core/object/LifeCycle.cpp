/*
 * Runs the callbacks of components and moves objects between their owners. Refresh compares a
 * component's flags with the state of its object and runs what is due; ApplyHierarchyChange finds
 * the objects of a subtree whose active state changed and refreshes their components. Callbacks
 * may destroy other components, so loops over them work on a snapshot of Refs and ask each Ref
 * again before use. Copying takes two steps: Clone copies a tree and maps originals to copies,
 * then RemapReferences uses that map to point references into the new tree.
 */
#include "engine/core/object/LifeCycle.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/routine/RoutineScheduler.h"
#include "engine/core/scene/Scene.h"

namespace engine {

// Turns references to cloned objects into references to their copies. A target that is not in the
// map was not cloned, so the reference keeps it and the copy shares it with the original.
class ReferenceRemap final : public ReferenceVisitor {
public:
    explicit ReferenceRemap(const LifeCycle::CloneMap& map) : map_(map) {}
    void Visit(RefBase& reference) override {
        Object* target = reference.GetObject();
        if (!target) return;
        auto it = map_.find(target);
        if (it != map_.end()) reference.Bind(it->second);
    }

private:
    const LifeCycle::CloneMap& map_;
};

namespace {

// The Refs are a snapshot: callbacks may change components_ while it is walked, and components
// added meanwhile are not in it.
void CollectComponents(const std::vector<GameObject*>& objects, std::vector<Ref<Component>>& out) {
    for (GameObject* object : objects) {
        for (const auto& component : object->components()) out.emplace_back(component.get());
    }
}

}  // namespace

// Lists a parent before its children, depth first: a root R with children A and B, where A has a
// child A1, gives R, A, A1, B.
void LifeCycle::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (const auto& child : root.children_) CollectSubtree(*child, out);
}

// The list that owns the object; null when it has neither parent nor scene, as with a fresh clone.
std::vector<std::unique_ptr<GameObject>>* LifeCycle::Siblings(GameObject& object) {
    if (object.parent_) return &object.parent_->children_;
    if (object.scene_) return &object.scene_->roots_;
    return nullptr;
}

void LifeCycle::SetScene(GameObject& root, Scene* scene) {
    root.scene_ = scene;
    for (const auto& child : root.children_) SetScene(*child, scene);
}

// The flags record what a component has already been told, so a repeated call with nothing changed
// runs no callback.
void LifeCycle::Refresh(Component& component) {
    if (!component.IsAlive() || component.destroying_) return;
    GameObject* object = component.gameObject_;
    Application* application = Application::TryCurrent();
    // Templates and objects without a scene get no callbacks. Components attached before the
    // object has its place are woken later by ApplyHierarchyChange.
    if (!object || object->isTemplate_ || !object->scene_ || !application || object->destroying_) return;

    const Ref<Component> guard(&component);
    if (object->activeInHierarchy_ && !component.awoken_) {
        // Set before the call, so a Refresh reached from inside Awake cannot run Awake again.
        // enabled_ plays no part here: a disabled component still wakes with its object.
        component.awoken_ = true;
        component.Awake();
        if (!guard || component.destroying_) return;
    }
    // Worked out after Awake, which may have disabled the component or deactivated its object; in
    // that case OnEnable is not run.
    const bool shouldEnable = object->activeInHierarchy_ && component.enabled_ && component.awoken_;
    if (shouldEnable && !component.enableInvoked_) {
        component.enableInvoked_ = true;
        application->AddLive(component);
        // A component turned off and on again while its Start is still pending is not queued
        // twice.
        if (!component.started_ && !component.pendingStart_) {
            component.pendingStart_ = true;
            application->pendingStarts_.emplace_back(&component);
        }
        component.OnEnable();
    } else if (!shouldEnable && component.enableInvoked_) {
        component.enableInvoked_ = false;
        application->RemoveLive(component);
        component.OnDisable();
    }
}

// Updates the active flags of the whole subtree before running any callback, so callbacks see the
// final state. Call it after activeSelf_ or the parent has changed.
void LifeCycle::ApplyHierarchyChange(GameObject& object) {
    const bool parentActive = object.parent_ ? object.parent_->activeInHierarchy_ : true;
    std::vector<GameObject*> changed;
    // Parents first, so a child's OnEnable sees its parent already active.
    struct Walker {
        std::vector<GameObject*>& changed;
        void Walk(GameObject& o, bool parentIsActive) {
            // Turning off a root with children A (activeSelf_ true) and B (activeSelf_ false)
            // lists the root and A; B was inactive already, so the walk stops there.
            const bool value = parentIsActive && o.activeSelf_;
            if (value != o.activeInHierarchy_) {
                o.activeInHierarchy_ = value;
                changed.push_back(&o);
            } else if (!value) {
                return;  // an inactive, unchanged subtree stays as it was
            }
            for (const auto& child : o.children_) Walk(*child, value);
        }
    } walker{changed};
    walker.Walk(object, parentActive);
    // Templates and objects without a scene have their flags updated above, but nobody is told.
    if (changed.empty() || object.isTemplate_ || !object.scene_) return;

    std::vector<Ref<Component>> components;
    CollectComponents(changed, components);
    for (auto& component : components) {
        if (Component* c = component.Get()) Refresh(*c);
    }
    Application* application = Application::TryCurrent();
    if (!application) return;
    for (auto& component : components) {
        Component* c = component.Get();
        // The state is read again because a callback may have reactivated the object. Only the
        // object's state counts: disabling a component does not stop its routines here.
        if (c && c->gameObject_ && !c->gameObject_->activeInHierarchy_) application->routines().StopAll(*c);
    }
}

// Hands ownership to the caller, or null when no list holds the object. scene_ keeps its old value
// until one of the attach methods sets it.
std::unique_ptr<GameObject> LifeCycle::Detach(GameObject& object) {
    std::vector<std::unique_ptr<GameObject>>* siblings = nullptr;
    if (object.parent_) {
        siblings = &object.parent_->children_;
    } else if (object.scene_) {
        siblings = &object.scene_->roots_;
    }
    if (!siblings) return nullptr;
    auto it = std::find_if(siblings->begin(), siblings->end(), [&](const auto& p) { return p.get() == &object; });
    if (it == siblings->end()) return nullptr;
    // Taken out before the erase, which would otherwise delete the object along with its entry.
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings->erase(it);
    object.parent_ = nullptr;
    return owned;
}

void LifeCycle::AttachToScene(std::unique_ptr<GameObject> object, Scene& scene) {
    GameObject& o = *object;
    o.parent_ = nullptr;
    scene.roots_.push_back(std::move(object));
    SetScene(o, &scene);
}

void LifeCycle::AttachToParent(std::unique_ptr<GameObject> object, GameObject& parent) {
    GameObject& o = *object;
    o.parent_ = &parent;
    parent.children_.push_back(std::move(object));
    SetScene(o, parent.scene_);
    if (parent.isTemplate_) o.isTemplate_ = true;
}

// Works in passes over the whole subtree: every OnDisable, then the routines, then OnDestroy. No
// component here gets OnDestroy while another is still waiting for its OnDisable.
void LifeCycle::RunDestroyCallbacks(GameObject& root) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    for (GameObject* o : subtree) {
        // Marked before any callback, so Refresh ignores these components and a callback cannot
        // enable them again.
        o->destroying_ = true;
        o->pendingDestroy_ = true;
    }
    std::vector<Ref<Component>> components;
    CollectComponents(subtree, components);
    Application* application = Application::TryCurrent();
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (!c || !c->enableInvoked_) continue;
        c->enableInvoked_ = false;
        if (application) application->RemoveLive(*c);
        c->OnDisable();
    }
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (c && application) application->routines().StopAll(*c);
    }
    for (auto& ref : components) {
        Component* c = ref.Get();
        // Skips components whose own destruction has already begun, so OnDestroy does not run
        // twice.
        if (!c || c->destroying_) continue;
        c->destroying_ = true;
        c->pendingDestroy_ = true;
        // A component whose object was never active did not get Awake and gets no OnDestroy
        // either.
        if (c->awoken_) c->OnDestroy();
    }
}

void LifeCycle::DestroyNow(GameObject& object) {
    if (object.destroying_) return;
    // Only the root of a template is refused; a child inside one can be destroyed.
    if (object.isTemplate_ && !object.parent_) {
        LogSink::Write(LogSeverity::Error, "Destroying a template is not allowed: " + object.name());
        return;
    }
    const Ref<GameObject> guard(&object);
    RunDestroyCallbacks(object);
    if (!guard) return;
    // Read first, because Detach clears parent_.
    GameObject* oldParent = object.parent_;
    std::unique_ptr<GameObject> owned = Detach(object);
    // Frees the subtree before the parent's components are told, so they no longer find the child.
    owned.reset();
    if (!oldParent) return;
    // A listener may add components or destroy the parent while being told.
    std::vector<Ref<Component>> listeners;
    for (const auto& component : oldParent->components_) listeners.emplace_back(component.get());
    for (auto& ref : listeners) {
        Component* c = ref.Get();
        if (c && !c->destroying_) c->OnTransformChildrenChanged();
    }
}

void LifeCycle::DestroyNow(Component& component) {
    if (component.destroying_) return;
    GameObject* object = component.gameObject_;
    if (object && &component == object->transform_) {
        LogSink::Write(LogSeverity::Error,
                       "A Transform cannot be removed; destroy its object instead: " + object->name());
        // Takes the request back, so the Transform does not go on reporting itself as pending.
        component.pendingDestroy_ = false;
        return;
    }
    Application* application = Application::TryCurrent();
    const Ref<Component> guard(&component);
    if (component.enableInvoked_) {
        component.enableInvoked_ = false;
        if (application) application->RemoveLive(component);
        component.OnDisable();
        if (!guard) return;
    }
    if (application) application->routines().StopAll(component);
    component.destroying_ = true;
    component.pendingDestroy_ = true;
    if (component.awoken_) component.OnDestroy();
    if (!guard || !object) return;
    auto& list = object->components_;
    // Searched only after the callbacks, since they may have changed the list and an earlier
    // iterator could be stale.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it == list.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    owned.reset();
}

// The copy has no parent, no scene and no template mark, and nothing in it wakes until it is
// attached and ApplyHierarchyChange runs. Its references may still point at the originals until
// RemapReferences.
std::unique_ptr<GameObject> LifeCycle::Clone(const GameObject& original, CloneMap& map) {
    std::unique_ptr<GameObject> copy(new GameObject(original.name()));
    copy->tag_ = original.tag_;
    copy->layer_ = original.layer_;
    copy->activeSelf_ = original.activeSelf_;
    map[&original] = copy.get();
    for (const auto& component : original.components_) {
        if (component->destroying_) continue;
        const ComponentType& type = *component->type_;
        std::unique_ptr<Component> duplicate;
        if (type.copy) {
            duplicate = type.copy(*component);
        } else if (type.create) {
            LogSink::Write(LogSeverity::Warning,
                           type.shortName + " cannot be copied; the copy on " + original.name() + " starts fresh");
            duplicate = type.create();
        }
        if (!duplicate) {
            LogSink::Write(LogSeverity::Error, type.shortName + " cannot be copied or made; left out of the copy of " +
                                                   original.name());
            // An object needs a Transform, so a plain one stands in for one that cannot be made;
            // other components are left out.
            if (component.get() != original.transform_) continue;
            duplicate = std::make_unique<Transform>();
        }
        duplicate->gameObject_ = copy.get();
        duplicate->type_ = &type;
        if (component.get() == original.transform_) copy->transform_ = static_cast<Transform*>(duplicate.get());
        map[component.get()] = duplicate.get();
        copy->components_.push_back(std::move(duplicate));
    }
    for (const auto& child : original.children_) {
        std::unique_ptr<GameObject> childCopy = Clone(*child, map);
        childCopy->parent_ = copy.get();
        copy->children_.push_back(std::move(childCopy));
    }
    return copy;
}

// Needs the map filled by the Clone call that made this tree. A reference reached by both ways
// below is not changed twice, since its new target is a copy and the map's keys are originals.
void LifeCycle::RemapReferences(GameObject& copy, const CloneMap& map) {
    ReferenceRemap remap(map);
    std::vector<GameObject*> subtree;
    CollectSubtree(copy, subtree);
    for (GameObject* object : subtree) {
        for (const auto& component : object->components_) {
            // dynamic_cast to void* gives the start of the most derived object, which the offsets
            // count from; the Component part may lie elsewhere in it under multiple inheritance.
            auto* base = static_cast<std::byte*>(dynamic_cast<void*>(component.get()));
            for (std::ptrdiff_t offset : component->boundRefOffsets_) {
                // The offset was checked against the type's size when it was recorded.
                remap.Visit(*reinterpret_cast<RefBase*>(base + offset));
            }
            component->VisitReferences(remap);
        }
    }
}

// Tells the moved Transform first, then the components of its subtree, then those of both parents.
// Call it once the object stands in its new place; either parent may be null, as the old one is
// for a new object.
void LifeCycle::NotifyParentChanged(GameObject& moved, GameObject* oldParent, GameObject* newParent) {
    std::vector<GameObject*> subtree;
    CollectSubtree(moved, subtree);
    std::vector<Ref<Component>> components;
    CollectComponents(subtree, components);
    moved.transform_->OnParentChanged();
    for (auto& ref : components) {
        if (Component* c = ref.Get()) c->OnTransformParentChanged();
    }
    for (GameObject* parent : {oldParent, newParent}) {
        if (!parent) continue;
        std::vector<Ref<Component>> parentComponents;
        for (const auto& c : parent->components_) parentComponents.emplace_back(c.get());
        for (auto& ref : parentComponents) {
            if (Component* c = ref.Get()) c->OnTransformChildrenChanged();
        }
    }
}

}  // namespace engine
