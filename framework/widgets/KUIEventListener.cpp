/*
 * Turns event-system calls on an object into calls of plain callable fields. Each override runs
 * the base trigger's handler first and then its own field: the pointer and drag handlers pass the
 * event data through Relay, a click passes nothing, and the selection handlers pass the object
 * itself.
 */
#include "framework/widgets/KUIEventListener.h"

// Each handler runs the trigger's own listeners first, then the relay's
// field. A listener that ends the game asks for a restart, which comes at the
// frame's safe point, so the relay still stands here; the field is copied
// because a callback may replace it while it runs.

KUIEventListener* KUIEventListener::Get(engine::GameObject* object) {
    // Callers asking for the same object share one relay, so setting a field replaces the callable
    // another caller put there. A null object gives null.
    return object ? object->GetOrAddComponent<KUIEventListener>() : nullptr;
}

void KUIEventListener::Relay(const PointerDelegate& field, engine::PointerEventData& eventData) const {
    if (!field) return;
    const PointerDelegate callback = field;
    callback(eventData);
}

void KUIEventListener::OnPointerClick(engine::PointerEventData& eventData) {
    engine::EventTrigger::OnPointerClick(eventData);
    // A click is handed on without its event data, so this field has another type and cannot go
    // through Relay.
    if (!onClick) return;
    const VoidDelegate callback = onClick;
    callback();
}

void KUIEventListener::OnPointerDown(engine::PointerEventData& eventData) {
    engine::EventTrigger::OnPointerDown(eventData);
    Relay(onPointerDown, eventData);
}

void KUIEventListener::OnPointerEnter(engine::PointerEventData& eventData) {
    engine::EventTrigger::OnPointerEnter(eventData);
    Relay(onPointerEnter, eventData);
}

void KUIEventListener::OnPointerExit(engine::PointerEventData& eventData) {
    engine::EventTrigger::OnPointerExit(eventData);
    Relay(onPointerExit, eventData);
}

void KUIEventListener::OnPointerUp(engine::PointerEventData& eventData) {
    engine::EventTrigger::OnPointerUp(eventData);
    Relay(onPointerUp, eventData);
}

void KUIEventListener::OnBeginDrag(engine::PointerEventData& eventData) {
    engine::EventTrigger::OnBeginDrag(eventData);
    Relay(onBeginDrag, eventData);
}

void KUIEventListener::OnDrag(engine::PointerEventData& eventData) {
    engine::EventTrigger::OnDrag(eventData);
    Relay(onDrag, eventData);
}

void KUIEventListener::OnEndDrag(engine::PointerEventData& eventData) {
    engine::EventTrigger::OnEndDrag(eventData);
    Relay(onEndDrag, eventData);
}

void KUIEventListener::OnSelect(engine::BaseEventData& eventData) {
    engine::EventTrigger::OnSelect(eventData);
    if (!onSelect) return;
    const ObjectDelegate callback = onSelect;
    // The listener gets the object that carries this relay, not the event data.
    callback(gameObject());
}

void KUIEventListener::OnUpdateSelected(engine::BaseEventData& eventData) {
    engine::EventTrigger::OnUpdateSelected(eventData);
    if (!onUpdateSelect) return;
    const ObjectDelegate callback = onUpdateSelect;
    callback(gameObject());
}

// Emptying the fields also releases whatever the callables captured. The trigger's own listeners
// are not touched.
void KUIEventListener::ClearAll() {
    onClick = nullptr;
    onSelect = nullptr;
    onUpdateSelect = nullptr;
    onPointerDown = nullptr;
    onPointerEnter = nullptr;
    onPointerExit = nullptr;
    onPointerUp = nullptr;
    onBeginDrag = nullptr;
    onEndDrag = nullptr;
    onDrag = nullptr;
    onValueChanged = nullptr;
}
