#pragma once
// What the event system hands to the handlers: the selection events get the
// base data, pointer events the pointer data of their finger.
#include <vector>

#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/scene3d/camera/Camera.h"

namespace engine {

class Graphic;
class Canvas;
class EventSystem;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    // Place in its canvas's drawing order: higher draws later, on top.
    int depth = 0;
    int sortingOrder = 0;
    Vector2 screenPosition;
    Vector3 worldPosition;

    bool isValid() const { return gameObject.Get() != nullptr; }
};

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* system = nullptr) : eventSystem_(system) {}
    virtual ~BaseEventData() = default;
    BaseEventData(const BaseEventData&) = default;
    BaseEventData& operator=(const BaseEventData&) = default;

    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }
    EventSystem* eventSystem() const { return eventSystem_; }
    GameObject* selectedObject() const;

private:
    EventSystem* eventSystem_ = nullptr;
    bool used_ = false;
};

class PointerEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;

    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    int button = 0;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    // What the pointer is over, the object that took the press, the object
    // under the press, the object being dragged.
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> lastPress;
    std::vector<Ref<GameObject>> hovered;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    // The camera of the canvas hit at the press / now; null for overlay canvases.
    Camera* pressEventCamera() const { return pressCamera_.Get(); }
    Camera* enterEventCamera() const { return enterCamera_.Get(); }
    void SetPressEventCamera(Camera* camera) { pressCamera_ = camera; }
    void SetEnterEventCamera(Camera* camera) { enterCamera_ = camera; }
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }

private:
    Ref<Camera> pressCamera_;
    Ref<Camera> enterCamera_;
};

}  // namespace engine
