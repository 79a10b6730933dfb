#pragma once
// Turns each frame's touches into pointer events on the UI, one pointer per
// finger: enter and exit as the finger moves over objects, down on the
// press, begin drag once it has moved pixelDragThreshold pixels from the
// press, drag while it moves, and on release up, click (when released over
// the object that took the press and no drag took it over) and end drag. The
// object pressed becomes the selected object (select, deselect, and
// update-selected every frame while selected).
// Hits come from every root canvas with an enabled GraphicRaycaster, top first.
#include <map>
#include <vector>

#include "engine/core/math/Vector2.h"
#include "engine/core/object/Ref.h"
#include "engine/input/Touch.h"
#include "engine/ui/events/EventData.h"

namespace engine {

class InputSystem;
class UiRuntime;

class EventSystem {
public:
    explicit EventSystem(UiRuntime& runtime);

    // The current application's event system; null when it has no UI.
    static EventSystem* current();

    bool enabled() const { return enabled_; }
    // While disabled no pointer events are delivered (pointers in flight are dropped).
    void SetEnabled(bool value);
    int pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int value) { dragThreshold_ = value; }

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* object);

    // Every hit at the screen point, top first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    // The pointer (any pointer for -1) is over a UI object (also in the frame it lifts).
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // One frame of pointer processing (called right after input is polled).
    void Process(InputSystem& input);

private:
    void ProcessTouch(const Touch& touch);
    void ProcessPress(PointerEventData& data, GameObject* current);
    void ProcessRelease(PointerEventData& data, GameObject* current);
    void ProcessDrag(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);

    UiRuntime& runtime_;
    std::map<int, PointerEventData> pointers_;
    std::map<int, Ref<GameObject>> releasedOver_;
    Ref<GameObject> selected_;
    int dragThreshold_ = 10;
    bool enabled_ = true;
    bool processing_ = false;
};

}  // namespace engine
