/*
 * Registers five tutorial steps by type name and gives them shared helpers that put a frame over a
 * UI target or a scene object. A UI frame is first placed through GuideStep, then shifted onto the
 * target's middle, then, for PointAt, highlighted. A false result from the UI helpers means the
 * placement failed and the later stages were skipped.
 */
#include "screens/tutorial/GuideSteps2To6.h"

#include "core/scenes/CanClickItem.h"
#include "engine/core/data/ComponentRegistry.h"
#include "engine/core/object/ObjectOps.h"
#include "screens/tutorial/Guide2Step.h"
#include "screens/tutorial/Guide3Step.h"
#include "screens/tutorial/Guide4Step.h"
#include "screens/tutorial/Guide5Step.h"
#include "screens/tutorial/Guide6Step.h"

void RegisterGuideSteps2To6() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Guide2Step>("Guide2Step");
    ComponentRegistry::Register<Guide3Step>("Guide3Step");
    ComponentRegistry::Register<Guide4Step>("Guide4Step");
    ComponentRegistry::Register<Guide5Step>("Guide5Step");
    ComponentRegistry::Register<Guide6Step>("Guide6Step");
}

void CentredGuideStep::MoveToMiddle(int index, engine::RectTransform* target) {
    engine::RectTransform* frame = Frame(index);
    if (!frame || !target) return;
    const auto corners = target->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre whatever the pivot:
    // (100, 40) and (300, 100) give (200, 70). The frame keeps its own z.
    const engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    frame->SetPosition({middle.x, middle.y, frame->position().z});
}

bool CentredGuideStep::PlaceCentred(int index, engine::RectTransform* target, float factor) {
    if (!PlaceOnUI(index, target, factor)) return false;
    MoveToMiddle(index, target);
    return true;
}

bool CentredGuideStep::PlaceCentredSized(int index, engine::RectTransform* target, engine::Vector2 size) {
    if (!PlaceOnUISized(index, target, size)) return false;
    MoveToMiddle(index, target);
    return true;
}

bool CentredGuideStep::PointAt(int index, engine::RectTransform* target, float factor, bool keepMask) {
    if (!PlaceCentred(index, target, factor)) return false;
    Highlight(index, keepMask);
    return true;
}

bool CentredGuideStep::PointAtScene(int index, NPCType kind, int sceneCameraIndex, engine::RectTransform* tip,
                                    float factor) {
    // No centring here: HighlightScene gets both the tappable object and the tip.
    return HighlightScene(index, TappableOf(kind, tip), sceneCameraIndex, tip, factor);
}
