#pragma once
// Relays the pointer and selection events of its object to plain callable
// fields, each called only when set.
#include <functional>

#include "engine/core/object/GameObject.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventTrigger.h"

class KUIEventListener : public engine::EventTrigger {
public:
    using VoidDelegate = std::function<void()>;
    using ObjectDelegate = std::function<void(engine::GameObject*)>;
    using PointerDelegate = std::function<void(engine::PointerEventData&)>;
    using BoolDelegate = std::function<void(bool)>;

    KUIEventListener() = default;
    // The callables belong to the code that set them: a copy starts without any.
    KUIEventListener(const KUIEventListener& other) : engine::EventTrigger(other) {}

    VoidDelegate onClick;
    ObjectDelegate onSelect;
    ObjectDelegate onUpdateSelect;
    PointerDelegate onPointerDown;
    PointerDelegate onPointerEnter;
    PointerDelegate onPointerExit;
    PointerDelegate onPointerUp;
    PointerDelegate onBeginDrag;
    PointerDelegate onEndDrag;
    PointerDelegate onDrag;
    BoolDelegate onValueChanged;

    // The object's relay, added when missing.
    static KUIEventListener* Get(engine::GameObject* object);

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnSelect(engine::BaseEventData& eventData) override;
    void OnUpdateSelected(engine::BaseEventData& eventData) override;

    void ClearAll();

protected:
    void OnDestroy() override { ClearAll(); }

private:
    void Relay(const PointerDelegate& field, engine::PointerEventData& eventData) const;
};
