#pragma once
// Scrolls a content rectangle inside a viewport by dragging, per axis, with
// inertia after the drag. The content is kept inside the viewport (a content
// smaller than the viewport stays where its pivot puts it). Normalized
// positions run 0..1: horizontal 0 is the left end, vertical 0 the bottom end.
// Template fields: "content", "viewport" (references; the viewport defaults
// to the scroll view's own rectangle), "horizontal", "vertical", "inertia",
// "decelerationRate", "movementType" ("Unrestricted" | "Clamped" | "Elastic",
// the last treated as Clamped).
#include "engine/core/math/Vector2.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/controls/ListenerList.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    ListenerList<Vector2> onValueChanged;

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* value) { content_ = value; }
    RectTransform* viewport() const;
    void SetViewport(RectTransform* value) { viewport_ = value; }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool value) { inertia_ = value; }
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float value) { decelerationRate_ = value; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType value) { movementType_ = value; }
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 value) { velocity_ = value; }
    bool isDragging() const { return dragging_; }
    void StopMovement() { velocity_ = {}; }

    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 value);
    // The far end of each enabled axis: the bottom for vertical lists, the right end for horizontal ones.
    void ScrollToEnd();
    void ScrollToStart();
    // Moves the content by a delta (clamped like a drag), e.g. from code or a list view.
    void SetContentAnchoredPosition(Vector2 position);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    void Deserialize(const ComponentFields& fields) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vector2 min;
        Vector2 max;
        Vector2 size() const { return max - min; }
    };
    Rect ViewRect() const;
    Bounds ContentBounds() const;
    // How far the content must move to stand inside the viewport after moving by delta.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetNormalized(int axis, float value);
    float Normalized(int axis) const;
    void Notify();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    MovementType movementType_ = MovementType::Clamped;
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 previousPosition_;
};

}  // namespace engine
