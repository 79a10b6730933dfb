/*
 * Wraps copying, naming, logging and running an action on an object in calls that hand back the
 * object, so they can be chained.
 */
#pragma once
#include <functional>
#include <string>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/ObjectOps.h"
#include "framework/log/Log.h"

class ObjectExtension {
public:
    static engine::GameObject* Instantiate(const engine::GameObject* original) { return engine::Instantiate(original); }
    template <class T>
    static T* Name(T* object, std::string name) {
        if (object) object->SetName(std::move(name));
        return object;
    }
    template <class T>
    static T* ApplySelfTo(T* object, const std::function<void(T*)>& action) {
        /* The action runs even when the object is null, so it must cope with that. */
        if (action) action(object);
        return object;
    }
    template <class T>
    static T* LogInfo(T* object) {
        /* The cast requires T to derive from engine::Object. */
        Log::I(logtext::ToLogText(static_cast<const engine::Object*>(object)));
        return object;
    }
};
