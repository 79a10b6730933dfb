/*
 * Fans events out through entries_, a map from event kind to listener list. Each handler override
 * forwards its data to Run with its own kind, and Run invokes the matching list if there is one.
 */
#pragma once
// Receives every pointer and selection event of its object and passes each
// to the listeners added for that kind. Classes built on it may override the
// handlers instead (call the base to keep the listeners running).
#include <map>

#include "engine/core/object/GameObject.h"
#include "engine/ui/controls/ListenerList.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {

// One value for each handler interface the trigger derives from. Scroll and
// initialize-potential-drag have no value because the trigger does not take them.
enum class EventTriggerType {
    PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick,
    BeginDrag, Drag, EndDrag, Select, Deselect, UpdateSelected
};

// Handlers are found by type, not by listeners, so an enabled trigger takes all these events even
// with an empty map. On a child it therefore keeps presses, clicks and drags from reaching a
// parent's handlers, and a press on it selects its object.
class EventTrigger : public Component,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler,
                     public SelectHandler,
                     public DeselectHandler,
                     public UpdateSelectedHandler {
public:
    using Listener = Delegate<void(BaseEventData&)>;

    void AddListener(EventTriggerType type, Listener listener) { entries_[type].AddListener(std::move(listener)); }
    void RemoveListener(EventTriggerType type, const Listener& listener) { entries_[type].RemoveListener(listener); }
    void RemoveAllListeners() { entries_.clear(); }
    // Uses find because operator[] would insert an empty list, which a const method cannot do.
    int listenerCount(EventTriggerType type) const {
        auto it = entries_.find(type);
        return it == entries_.end() ? 0 : it->second.listenerCount();
    }

    void OnPointerEnter(PointerEventData& eventData) override { Run(EventTriggerType::PointerEnter, eventData); }
    void OnPointerExit(PointerEventData& eventData) override { Run(EventTriggerType::PointerExit, eventData); }
    void OnPointerDown(PointerEventData& eventData) override { Run(EventTriggerType::PointerDown, eventData); }
    void OnPointerUp(PointerEventData& eventData) override { Run(EventTriggerType::PointerUp, eventData); }
    void OnPointerClick(PointerEventData& eventData) override { Run(EventTriggerType::PointerClick, eventData); }
    void OnBeginDrag(PointerEventData& eventData) override { Run(EventTriggerType::BeginDrag, eventData); }
    void OnDrag(PointerEventData& eventData) override { Run(EventTriggerType::Drag, eventData); }
    void OnEndDrag(PointerEventData& eventData) override { Run(EventTriggerType::EndDrag, eventData); }
    void OnSelect(BaseEventData& eventData) override { Run(EventTriggerType::Select, eventData); }
    void OnDeselect(BaseEventData& eventData) override { Run(EventTriggerType::Deselect, eventData); }
    void OnUpdateSelected(BaseEventData& eventData) override { Run(EventTriggerType::UpdateSelected, eventData); }

private:
    // Pointer events arrive here as their base type; a listener that needs the position or
    // pointerId must cast the reference to PointerEventData. All listeners of a kind share the
    // same object, so changes such as Use() are seen by the later ones.
    void Run(EventTriggerType type, BaseEventData& eventData) {
        auto it = entries_.find(type);
        if (it != entries_.end()) it->second.Invoke(eventData);
    }

    std::map<EventTriggerType, ListenerList<BaseEventData&>> entries_;
};

}  // namespace engine
