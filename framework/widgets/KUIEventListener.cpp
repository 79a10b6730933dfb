#include "framework/widgets/KUIEventListener.h"

#include "engine/core/object/Ref.h"

// Each handler runs the trigger's own listeners first; they may destroy the
// relay, so the field is read only while it still stands.

KUIEventListener* KUIEventListener::Get(engine::GameObject* object) {
    return object ? object->GetOrAddComponent<KUIEventListener>() : nullptr;
}

void KUIEventListener::Relay(const PointerDelegate& field, engine::PointerEventData& eventData) const {
    if (!field) return;
    const PointerDelegate callback = field;
    callback(eventData);
}

void KUIEventListener::OnPointerClick(engine::PointerEventData& eventData) {
    const engine::Ref<KUIEventListener> self(this);
    engine::EventTrigger::OnPointerClick(eventData);
    if (!self || !onClick) return;
    const VoidDelegate callback = onClick;
    callback();
}

void KUIEventListener::OnPointerDown(engine::PointerEventData& eventData) {
    const engine::Ref<KUIEventListener> self(this);
    engine::EventTrigger::OnPointerDown(eventData);
    if (self) Relay(onPointerDown, eventData);
}

void KUIEventListener::OnPointerEnter(engine::PointerEventData& eventData) {
    const engine::Ref<KUIEventListener> self(this);
    engine::EventTrigger::OnPointerEnter(eventData);
    if (self) Relay(onPointerEnter, eventData);
}

void KUIEventListener::OnPointerExit(engine::PointerEventData& eventData) {
    const engine::Ref<KUIEventListener> self(this);
    engine::EventTrigger::OnPointerExit(eventData);
    if (self) Relay(onPointerExit, eventData);
}

void KUIEventListener::OnPointerUp(engine::PointerEventData& eventData) {
    const engine::Ref<KUIEventListener> self(this);
    engine::EventTrigger::OnPointerUp(eventData);
    if (self) Relay(onPointerUp, eventData);
}

void KUIEventListener::OnBeginDrag(engine::PointerEventData& eventData) {
    const engine::Ref<KUIEventListener> self(this);
    engine::EventTrigger::OnBeginDrag(eventData);
    if (self) Relay(onBeginDrag, eventData);
}

void KUIEventListener::OnDrag(engine::PointerEventData& eventData) {
    const engine::Ref<KUIEventListener> self(this);
    engine::EventTrigger::OnDrag(eventData);
    if (self) Relay(onDrag, eventData);
}

void KUIEventListener::OnEndDrag(engine::PointerEventData& eventData) {
    const engine::Ref<KUIEventListener> self(this);
    engine::EventTrigger::OnEndDrag(eventData);
    if (self) Relay(onEndDrag, eventData);
}

void KUIEventListener::OnSelect(engine::BaseEventData& eventData) {
    const engine::Ref<KUIEventListener> self(this);
    engine::EventTrigger::OnSelect(eventData);
    if (!self || !onSelect) return;
    const ObjectDelegate callback = onSelect;
    callback(gameObject());
}

void KUIEventListener::OnUpdateSelected(engine::BaseEventData& eventData) {
    const engine::Ref<KUIEventListener> self(this);
    engine::EventTrigger::OnUpdateSelected(eventData);
    if (!self || !onUpdateSelect) return;
    const ObjectDelegate callback = onUpdateSelect;
    callback(gameObject());
}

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
