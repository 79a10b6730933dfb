#pragma once
// Registers the step widgets of the later first-play steps (Guide2Step to
// Guide6Step) by their type names, and the small base they share.
#include "core/scenes/NPCType.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/object/Component.h"
#include "engine/ui/rect/RectTransform.h"
#include "screens/tutorial/GuideStep.h"

void RegisterGuideSteps2To6();

namespace guidesteps {

// The rectangle a component's object stands on, or null (a null component, or
// an object without a RectTransform).
inline engine::RectTransform* RectOf(const engine::Component* part) {
    return part ? dynamic_cast<engine::RectTransform*>(part->transform()) : nullptr;
}

}  // namespace guidesteps

// Every frame of these steps sits on the middle of its UI target, whatever
// the target's pivot and scale, so a tap on the frame's middle always lands
// on the target.
class CentredGuideStep : public GuideStep {
protected:
    // Places frame index on the target (its size times factor, or the given
    // size) with its middle on the target's middle; false when either is missing.
    bool PlaceCentred(int index, engine::RectTransform* target, float factor = 1.0f);
    bool PlaceCentredSized(int index, engine::RectTransform* target, engine::Vector2 size);
    // Places and highlights (rule of every step: blocker hidden unless keepMask).
    bool PointAt(int index, engine::RectTransform* target, float factor = 1.0f, bool keepMask = false);

    // Highlights frame index on the tappable scene object of that kind (the
    // place's CanClickItem), through the camera of its place, sized by the
    // place's tip image times factor. The tip images are laid out for looks
    // and need not stand over their objects; the spotlight must, or the tap
    // in it would miss. Without such an object the tip image's own place is used.
    bool PointAtScene(int index, NPCType kind, int sceneCameraIndex, engine::RectTransform* tip, float factor = 1.0f);

private:
    void MoveToMiddle(int index, engine::RectTransform* target);
};
