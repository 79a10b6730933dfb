#pragma once
// Makes its canvas's graphics hittable by the event system. A graphic is hit
// when it is enabled on an active object, is a raycast target, no canvas
// group above it stops raycasts, its rectangle contains the point, and it
// and every raycast filter on its object and above agree. Results come top
// first: the later in drawing order, the nearer the top.
#include <vector>

#include "engine/core/math/Vector2.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/events/EventData.h"

namespace engine {

class Canvas;

class GraphicRaycaster : public Component {
public:
    // Appends this canvas's hits at the screen point, top first.
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const;
    Canvas* canvas() const;
    // True when a graphic at the point would be hit, filters included.
    static bool PassesFilters(const Graphic& graphic, Vector2 screenPoint, Camera* eventCamera);
};

}  // namespace engine
