/*
 * Finds the graphics of one canvas under a screen point. Raycast walks them in drawing order,
 * numbering each, and drops candidates through a chain of tests that ends with PassesFilters. The
 * survivors are then reversed to top first and appended to the caller's list.
 */
#include "engine/ui/canvas/GraphicRaycaster.h"

#include <algorithm>

#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/graphics/RaycastFilter.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace engine {

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

bool GraphicRaycaster::PassesFilters(const Graphic& graphic, Vector2 screenPoint, Camera* eventCamera) {
    if (!graphic.IsRaycastLocationValid(screenPoint, eventCamera)) return false;
    for (GameObject* current = graphic.gameObject(); current; current = current->parent()) {
        for (const auto& component : current->components()) {
            auto* filter = dynamic_cast<RaycastFilter*>(component.get());
            // Any component can act as a filter by implementing the interface; a disabled one has
            // no say.
            if (!filter || !component->isActiveAndEnabled()) continue;
            if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        }
    }
    return true;
}

void GraphicRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const {
    Canvas* owner = canvas();
    if (!owner || !owner->isActiveAndEnabled()) return;
    Camera* camera = owner->eventCamera();
    // Comes before the walk because the tests below read the rectangles this lays out.
    if (RectTransform* rt = owner->rectTransform()) rt->ApplyLayoutDown();
    std::vector<RaycastResult> hits;
    int depth = 0;
    owner->ForEachGraphic([&](Graphic& graphic) {
        // Counted before any test can reject the graphic, so depth is its place among all visited
        // graphics: if the second of three is no target, the hits have depths 2 and 0.
        const int order = depth++;
        if (!graphic.raycastTarget()) return;
        RectTransform* rt = graphic.rectTransform();
        if (!rt || !CanvasGroup::BlocksRaycasts(graphic.gameObject())) return;
        if (!RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, camera)) return;
        if (!PassesFilters(graphic, screenPoint, camera)) return;
        RaycastResult hit;
        hit.gameObject = graphic.gameObject();
        hit.graphic = &graphic;
        hit.canvas = owner;
        hit.depth = order;
        hit.sortingOrder = owner->sortingOrder();
        hit.screenPosition = screenPoint;
        Vector3 world;
        if (RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, screenPoint, camera, world)) {
            hit.worldPosition = world;
        }
        hits.push_back(hit);
    });
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    // Results already in the list keep their place ahead of these; nothing is ordered across
    // canvases here.
    results.insert(results.end(), hits.begin(), hits.end());
}

}  // namespace engine
