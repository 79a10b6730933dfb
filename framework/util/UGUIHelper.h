#pragma once
// Wiring of buttons and toggles (a handler is removed before it is added, so
// wiring twice leaves one listener) and small object utilities.
#include <string_view>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"

class UGUIHelper {
public:
    // Re-parents child with a reset local transform; null child gives null.
    static engine::Transform* SetParent(engine::Transform* child, engine::Transform* parent);
    // The template at the resource path made under parent with a reset local transform; null when missing.
    static engine::Transform* AddChild(engine::Transform* parent, std::string_view resourcePath);
    static void AddOnClickEvent(engine::Button* button, const engine::Button::ClickListener& action);
    static void AddOnValueChanged(engine::Toggle* toggle, const engine::Toggle::ValueListener& action);
    static void RemoveListener(engine::Button* button, const engine::Button::ClickListener& action);
    static void RemoveAllListener(engine::Button* button);
    template <class T>
    static T* GetOrAddComponent(engine::GameObject* object) {
        return object ? object->GetOrAddComponent<T>() : nullptr;
    }
};

class UGUIExtension {
public:
    static engine::Color AlphaZero(engine::Color color) { return color.WithAlpha(0.0f); }
};
