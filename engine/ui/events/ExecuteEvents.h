#pragma once
// Delivering one event to an object's handlers, or to the nearest handling
// object up the hierarchy. Handlers may destroy objects while they run, so
// components are collected as weak handles first and checked before each call;
// a handler that throws is logged and the others still run.
#include <exception>
#include <string>
#include <vector>

#include "engine/base/LogSink.h"
#include "engine/core/object/GameObject.h"

namespace engine::ExecuteEvents {

template <class Handler>
bool CanHandle(const GameObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    for (const auto& component : object->components()) {
        if (component->isActiveAndEnabled() && !component->IsPendingDestroy() &&
            dynamic_cast<Handler*>(component.get())) {
            return true;
        }
    }
    return false;
}

// Calls fn(handler) on every enabled component of object taking Handler; true when one did.
template <class Handler, class Fn>
bool Execute(GameObject* object, Fn&& fn) {
    if (!CanHandle<Handler>(object)) return false;
    std::vector<Ref<Component>> targets;
    for (const auto& component : object->components()) {
        if (component->isActiveAndEnabled() && dynamic_cast<Handler*>(component.get())) targets.emplace_back(component.get());
    }
    for (auto& ref : targets) {
        Component* component = ref.Get();
        if (!component || !component->isActiveAndEnabled()) continue;
        try {
            fn(*dynamic_cast<Handler*>(component));
        } catch (const std::exception& error) {
            LogSink::Write(LogSeverity::Error, std::string("UI event handler failed on ") + component->name() + ": " +
                                                   error.what());
        }
    }
    return true;
}

// The nearest object from start up through its parents that takes Handler; null when none.
template <class Handler>
GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* current = start; current; current = current->parent()) {
        if (CanHandle<Handler>(current)) return current;
    }
    return nullptr;
}

// Delivers to the nearest handling object; returns it (null when none took the event).
template <class Handler, class Fn>
GameObject* ExecuteHierarchy(GameObject* start, Fn&& fn) {
    GameObject* target = GetEventHandler<Handler>(start);
    if (target) Execute<Handler>(target, std::forward<Fn>(fn));
    return target;
}

}  // namespace engine::ExecuteEvents
