/*
 * Records pointer and selection state from event handlers, for derived controls and callers to
 * query. The handlers only set flags, and whether input is accepted is worked out afresh in
 * IsInteractable.
 */
#include "engine/ui/controls/Selectable.h"

#include "engine/core/data/ComponentFields.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/events/EventSystem.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::Select() {
    // The selected flag is not touched here; it changes only in OnSelect and OnDeselect.
    if (EventSystem* system = EventSystem::current()) system->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    (void)eventData;
    pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    (void)eventData;
    pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData& eventData) {
    (void)eventData;
    pointerInside_ = true;
}

void Selectable::OnPointerExit(PointerEventData& eventData) {
    (void)eventData;
    pointerInside_ = false;
}

void Selectable::OnSelect(BaseEventData& eventData) {
    (void)eventData;
    selected_ = true;
}

// An override has to call this, as InputField does, or hasSelection stays true.
void Selectable::OnDeselect(BaseEventData& eventData) {
    (void)eventData;
    selected_ = false;
}

void Selectable::OnDisable() {
    // Starts clean on the next enable, even if no matching up or exit event arrives.
    pointerDown_ = false;
    pointerInside_ = false;
}

void Selectable::Deserialize(const ComponentFields& fields) {
    interactable_ = fields.GetBool("interactable", interactable_);
    fields.ReadRef("targetGraphic", targetGraphic_);
}

}  // namespace engine
