#pragma once
// A tappable scene object (it also carries a collider). The game manager's
// tap handling calls OnTouch for an accepted tap before it sends
// SceneButtonClick with the kind.
// Template fields: "animator" (reference), "touchAction", "buttonType"
// (name or number of an NPCType).
#include <string>

#include "core/scenes/NPCType.h"
#include "engine/anim/Animator.h"
#include "engine/core/object/GameObject.h"

class CanClickItem : public engine::Component {
public:
    // Fires the touch trigger and plays the kind's click sound.
    void OnTouch();

    engine::Ref<engine::Animator> animator;
    std::string touchAction;
    NPCType buttonType = NPCType::Businessman;

    void Deserialize(const engine::ComponentFields& fields) override;
};
