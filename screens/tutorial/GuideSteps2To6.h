#pragma once
// Registers the step widgets of the later first-play steps (Guide2Step to
// Guide6Step) by their type names, and the small lookups they share.
#include "engine/core/object/Component.h"
#include "engine/ui/rect/RectTransform.h"

void RegisterGuideSteps2To6();

namespace guidesteps {

// The rectangle a component's object stands on, or null (a null component, or
// an object without a RectTransform).
inline engine::RectTransform* RectOf(const engine::Component* part) {
    return part ? dynamic_cast<engine::RectTransform*>(part->transform()) : nullptr;
}

}  // namespace guidesteps
