#pragma once
// Chainable helpers on objects and components: each returns what it was given.
#include <string_view>

#include "engine/core/object/GameObject.h"

class GameObjectExtension {
public:
    static engine::GameObject* Show(engine::GameObject* object) {
        if (object) object->SetActive(true);
        return object;
    }
    static engine::GameObject* Hide(engine::GameObject* object) {
        if (object) object->SetActive(false);
        return object;
    }
    template <class T>
    static T* Show(T* component) {
        if (component && component->gameObject()) component->gameObject()->SetActive(true);
        return component;
    }
    template <class T>
    static T* Hide(T* component) {
        if (component && component->gameObject()) component->gameObject()->SetActive(false);
        return component;
    }
    // The object's render layer by name; unknown names leave it as it is.
    static engine::GameObject* Layer(engine::GameObject* object, std::string_view layerName);
    template <class T>
    static T* Layer(T* component, std::string_view layerName) {
        if (component) Layer(component->gameObject(), layerName);
        return component;
    }
};
