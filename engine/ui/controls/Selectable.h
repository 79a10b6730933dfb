#pragma once
// The base of controls: it takes presses while interactable (its own flag and
// every canvas group above it) and tracks whether the pointer is down on it
// and inside it. The target graphic is what the control tints as its look
// (left to the control's template: no colour transitions are applied here).
// Template fields: "interactable", "targetGraphic" (a reference).
#include "engine/core/object/GameObject.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine {

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public SelectHandler,
                   public DeselectHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    // Interactable, and no canvas group above forbids it.
    bool IsInteractable() const;
    // Enabled on an active object.
    bool IsActive() const { return isActiveAndEnabled(); }
    Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }
    bool isPointerDown() const { return pointerDown_; }
    bool isPointerInside() const { return pointerInside_; }
    bool hasSelection() const { return selected_; }
    // Makes this the event system's selected object.
    void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void Deserialize(const ComponentFields& fields) override;

protected:
    void OnDisable() override;

private:
    Ref<Graphic> targetGraphic_;
    bool interactable_ = true;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    bool selected_ = false;
};

}  // namespace engine
