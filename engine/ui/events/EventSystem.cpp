/*
 * Turns touches into handler calls by keeping one PointerEventData per finger in pointers_, from
 * the first report of the finger until its release. Process runs ProcessTouch on each touch, which
 * raycasts, updates the hover path and then presses, drags or releases; afterwards it drops
 * fingers no longer reported and sends update-selected. Handlers run in the middle of these steps
 * and may destroy objects, change the selection or disable the system, so objects are held as Ref
 * and read again after calls, and processing_ delays the clearing of pointers_.
 */
#include "engine/ui/events/EventSystem.h"

#include <algorithm>

#include "engine/input/InputSystem.h"
#include "engine/ui/UiRuntime.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/events/ExecuteEvents.h"

namespace engine {

GameObject* BaseEventData::selectedObject() const {
    return eventSystem_ ? eventSystem_->currentSelectedGameObject() : nullptr;
}

EventSystem::EventSystem(UiRuntime& runtime) : runtime_(runtime) {}

EventSystem* EventSystem::current() {
    UiRuntime* runtime = UiRuntime::TryCurrent();
    return runtime ? &runtime->eventSystem() : nullptr;
}

void EventSystem::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // A handler switching input off mid-frame: the pointers are let go once the frame's processing unwinds.
    if (!enabled_ && !processing_) {
        for (auto& [id, data] : pointers_) {
            (void)id;
            // Only exits are sent here: a dropped press gets no up, click or end drag. If its
            // finger is still down once the system is enabled again, it gets a fresh entry that
            // hovers but has no press or drag target.
            HandleEnterExit(data, nullptr);
        }
        pointers_.clear();
    }
}

// Deselect runs while selected_ still holds the old object, select once it holds the new one, so
// selectedObject() differs between the two handlers.
void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selected_.Get() == object) return;
    BaseEventData data(this);
    if (GameObject* old = selected_.Get()) {
        ExecuteEvents::Execute<DeselectHandler>(old, [&](DeselectHandler& h) { h.OnDeselect(data); });
    }
    selected_ = object;
    if (object) ExecuteEvents::Execute<SelectHandler>(object, [&](SelectHandler& h) { h.OnSelect(data); });
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<Canvas*> canvases = runtime_.rootCanvases();
    std::vector<RaycastResult> results;
    // Front to back: the canvas drawn last is hit first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        auto* raycaster = (*it)->GetComponent<GraphicRaycaster>();
        if (raycaster && raycaster->enabled()) raycaster->Raycast(screenPoint, results);
    }
    return results;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const auto& [id, data] : pointers_) {
        if ((pointerId < 0 || id == pointerId) && data.pointerEnter) return true;
    }
    // Released fingers have already left pointers_, so this second map answers for them until the
    // next Process.
    for (const auto& [id, over] : releasedOver_) {
        if ((pointerId < 0 || id == pointerId) && over) return true;
    }
    return false;
}

void EventSystem::Process(InputSystem& input) {
    // Cleared before the enabled check, so a disabled system does not go on reporting an old
    // release.
    releasedOver_.clear();
    if (!enabled_) return;
    // ProcessTouch holds a reference into pointers_ while handlers run; with this set,
    // SetEnabled(false) leaves the map alone.
    processing_ = true;
    const std::vector<Touch> touches = input.touches();
    for (const Touch& touch : touches) {
        if (!enabled_) break;
        ProcessTouch(touch);
    }
    processing_ = false;
    if (!enabled_) {
        // SetEnabled returns early when the value is unchanged, so the flag is put back to true to
        // make the postponed exits and clearing happen.
        enabled_ = true;
        SetEnabled(false);
        return;
    }
    // Pointers whose touch vanished without an end (input reset) are let go quietly.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        const bool present = std::any_of(input.touches().begin(), input.touches().end(),
                                         [&](const Touch& t) { return t.fingerId == it->first; });
        if (!present) {
            HandleEnterExit(it->second, nullptr);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
    // Sent after all touches, so an object selected by a press gets its first update-selected in
    // the same frame.
    if (GameObject* selected = selected_.Get()) {
        BaseEventData data(this);
        ExecuteEvents::Execute<UpdateSelectedHandler>(selected, [&](UpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
    }
}

void EventSystem::ProcessTouch(const Touch& touch) {
    // Constructs data only for a finger not yet known; a known one keeps its press, drag and hover
    // state from earlier frames.
    auto [it, inserted] = pointers_.try_emplace(touch.fingerId, this);
    PointerEventData& data = it->second;
    if (inserted) data.pointerId = touch.fingerId;
    data.Reset();
    data.delta = touch.position - data.position;
    if (touch.phase == TouchPhase::Began) data.delta = {};
    data.position = touch.position;

    std::vector<RaycastResult> hits = RaycastAll(touch.position);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* current = data.pointerCurrentRaycast.gameObject.Get();
    Canvas* hitCanvas = data.pointerCurrentRaycast.canvas.Get();
    data.SetEnterEventCamera(hitCanvas ? hitCanvas->eventCamera() : nullptr);

    const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    if (touch.phase == TouchPhase::Began) {
        HandleEnterExit(data, current);
        ProcessPress(data, current);
    }
    if (released) {
        // Game code checking a finger-up in this frame's Update still learns it was over the UI.
        releasedOver_[touch.fingerId] = current;
        ProcessRelease(data, current);
        // Exits follow up, click and end drag, so those handlers still see pointerEnter set. The
        // erase below ends the life of data, which must not be used after it.
        HandleEnterExit(data, nullptr);
        pointers_.erase(touch.fingerId);
        return;
    }
    // Began was handled above and a release has returned, so movement reported together with the
    // release sends no drag event.
    if (touch.phase != TouchPhase::Began) {
        HandleEnterExit(data, current);
        ProcessDrag(data);
    }
}

void EventSystem::ProcessPress(PointerEventData& data, GameObject* current) {
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.SetPressEventCamera(data.enterEventCamera());

    // A press where neither the object nor a parent takes select, or on empty space, yields null
    // and so clears the selection.
    GameObject* selectable = ExecuteEvents::GetEventHandler<SelectHandler>(current);
    if (selectable != selected_.Get()) SetSelectedGameObject(selectable);

    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<PointerDownHandler>(current, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    // An object that takes clicks but not down must still be remembered, because the release
    // compares against pointerPress.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<PointerClickHandler>(current);
    data.pointerPress = pressed;
    data.rawPointerPress = current;
    data.clickCount = 1;
    data.pointerDrag = ExecuteEvents::GetEventHandler<DragHandler>(current);
    // Sent at the press, before any movement, so the handler can clear useDragThreshold and have
    // the drag begin without the distance test.
    if (GameObject* drag = data.pointerDrag.Get()) {
        ExecuteEvents::Execute<InitializePotentialDragHandler>(
            drag, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
}

void EventSystem::ProcessRelease(PointerEventData& data, GameObject* current) {
    if (GameObject* pressed = data.pointerPress.Get()) {
        ExecuteEvents::Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    }
    // Looked up from where the finger is now: pressing a button's label and releasing on its icon
    // both lead to the button, so it is clicked. pointerPress is read again because the up handler
    // may have destroyed the object.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<PointerClickHandler>(current);
    GameObject* pressed = data.pointerPress.Get();
    if (pressed && pressed == clickHandler && data.eligibleForClick) {
        ExecuteEvents::Execute<PointerClickHandler>(pressed, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging) {
        ExecuteEvents::Execute<EndDragHandler>(drag, [&](EndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.lastPress = data.pointerPress;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
    data.eligibleForClick = false;
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag) return;
    if (!data.dragging) {
        const float threshold = static_cast<float>(dragThreshold_);
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 7) gives 85 <
        // 100 and waits, while (6, 8) gives 100 and begins the drag.
        if (data.useDragThreshold && (data.position - data.pressPosition).SqrMagnitude() < threshold * threshold) return;
        ExecuteEvents::Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // When another object takes the drag, such as a list scrolled by a press on a button inside
    // it, the pressed object gets its up now and loses the click. An object dragging itself keeps
    // its press and can still be clicked on release.
    if (GameObject* pressed = data.pointerPress.Get(); pressed && pressed != data.pointerDrag.Get()) {
        ExecuteEvents::Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    if (GameObject* target = data.pointerDrag.Get()) {
        ExecuteEvents::Execute<DragHandler>(target, [&](DragHandler& h) { h.OnDrag(data); });
    }
}

// Moves the pointer to newEnter, or off everything when null. data.hovered holds the entered
// objects, the target and its parents, so each enter can be matched by a later exit.
void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
    auto sendExit = [&](GameObject* object) {
        ExecuteEvents::Execute<PointerExitHandler>(object, [&](PointerExitHandler& h) { h.OnPointerExit(data); });
    };
    // Also taken when the old target was destroyed: its surviving parents get their exit here, and
    // the whole new path is entered below.
    if (!newEnter || !data.pointerEnter) {
        std::vector<Ref<GameObject>> hovered = std::move(data.hovered);
        data.hovered.clear();
        for (auto& ref : hovered) {
            if (GameObject* object = ref.Get()) sendExit(object);
        }
        if (!newEnter) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter.Get() == newEnter) return;

    // Objects above both the old and the new target stay entered.
    GameObject* common = nullptr;
    // Finds the nearest shared ancestor. Moving from C to D, both children of B, gives B: C exits,
    // D enters, and B and its parents get nothing.
    for (GameObject* up = data.pointerEnter.Get(); up && !common; up = up->parent()) {
        for (GameObject* other = newEnter; other; other = other->parent()) {
            if (other == up) {
                common = up;
                break;
            }
        }
    }
    for (GameObject* up = data.pointerEnter.Get(); up && up != common;) {
        // The parent is taken before the call, as a weak handle, since the exit handler may
        // destroy either object.
        const Ref<GameObject> next(up->parent());
        sendExit(up);
        data.hovered.erase(std::remove_if(data.hovered.begin(), data.hovered.end(),
                                          [up](const Ref<GameObject>& r) { return !r || r.Get() == up; }),
                           data.hovered.end());
        up = next.Get();
    }
    data.pointerEnter = newEnter;
    std::vector<GameObject*> entering;
    for (GameObject* up = newEnter; up && up != common; up = up->parent()) entering.push_back(up);
    for (GameObject* object : entering) data.hovered.emplace_back(object);
    // Enter events go from the target outwards; weak handles let the loop skip objects destroyed
    // by an earlier handler.
    std::vector<Ref<GameObject>> refs(entering.begin(), entering.end());
    for (auto& ref : refs) {
        if (GameObject* object = ref.Get()) {
            ExecuteEvents::Execute<PointerEnterHandler>(object, [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
        }
    }
}

}  // namespace engine
