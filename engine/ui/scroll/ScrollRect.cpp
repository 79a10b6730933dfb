/*
 * Moves a content rectangle within a view by changing its anchored position, from drags, leftover
 * speed or a requested 0..1 position. Drags and gliding pass through SetContentAnchoredPosition,
 * which holds disabled axes still and clamps the move; normalized positions take their own path
 * through SetNormalized. Both measure the content in the viewport's local space, so edges compare
 * directly with the view's rectangle. OnBeginDrag records the start points that OnDrag measures
 * from, while LateUpdate turns drag movement into a velocity and spends it after release.
 */
#include "engine/ui/scroll/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app/Time.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace engine {
namespace {
float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
// The conditional yields a reference to the chosen component, so the assignment writes into the
// caller's vector.
void SetAxis(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

Rect ScrollRect::ViewRect() const {
    RectTransform* view = viewport();
    return view ? view->rect() : Rect{};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* c = content_.Get();
    RectTransform* view = viewport();
    if (!c || !view) return {};
    view->ResolveChain();
    c->ResolveChain();
    const auto corners = c->GetWorldCorners();
    // Inverted limits make the first corner replace both. Each corner is tested because rotation
    // or negative scale can make any of them the extreme one.
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (const auto& corner : corners) {
        const Vector2 p = view->InverseTransformPoint(corner).XY();
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // A content smaller than the view is treated as view-sized around its pivot, so it stays put.
    const Rect viewRect = ViewRect();
    for (int axis = 0; axis < 2; ++axis) {
        // With a view 400 high, content 100 high and pivot y 1, the excess is 300: min drops by
        // 300 and max stays, so a top-pivoted content counts as filling the view downwards.
        const float excess = Axis(viewRect.size(), axis) - Axis(b.size(), axis);
        if (excess > 0.0f) {
            const float pivot = Axis(c->pivot(), axis);
            SetAxis(b.min, axis, Axis(b.min, axis) - excess * pivot);
            SetAxis(b.max, axis, Axis(b.max, axis) + excess * (1.0f - pivot));
        }
    }
    return b;
}

// Returns the correction to add to a proposed move. With the view at 0..400 and content at
// -600..400, a delta of -50 brings the top edge to 350 and leaves a gap of 50, so the offset is
// +50 and cancels the move. Since the bounds are at least view-sized, a gap can open at only one
// end of an axis.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    const Bounds b = ContentBounds();
    const Rect view = ViewRect();
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal_ : !vertical_) continue;
        const float minEdge = Axis(b.min, axis) + Axis(delta, axis);
        const float maxEdge = Axis(b.max, axis) + Axis(delta, axis);
        const float minOffset = Axis(view.min(), axis) - minEdge;
        const float maxOffset = Axis(view.max(), axis) - maxEdge;
        if (minOffset < -0.001f) {
            SetAxis(offset, axis, minOffset);
        } else if (maxOffset > 0.001f) {
            SetAxis(offset, axis, maxOffset);
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content_.Get();
    if (!c) return;
    const Vector2 current = c->anchoredPosition();
    // Disabled axes are reset before clamping, so their part of the delta is zero.
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    position += CalculateOffset(position - current);
    // A move fully cancelled by the clamp leaves the position equal, and listeners hear nothing.
    if (!(position == current)) {
        c->SetAnchoredPosition(position);
        Notify();
    }
}

float ScrollRect::Normalized(int axis) const {
    const Bounds b = ContentBounds();
    const Rect view = ViewRect();
    const float range = Axis(b.size(), axis) - Axis(view.size(), axis);
    // Without scroll range the division would be by almost zero, so the result is just one end or
    // the other.
    if (range <= 0.001f) return Axis(view.min(), axis) > Axis(b.min, axis) ? 1.0f : 0.0f;
    return (Axis(view.min(), axis) - Axis(b.min, axis)) / range;
}

void ScrollRect::SetNormalized(int axis, float value) {
    RectTransform* c = content_.Get();
    if (!c) return;
    const Bounds b = ContentBounds();
    const Rect view = ViewRect();
    const float range = Axis(b.size(), axis) - Axis(view.size(), axis);
    // With the view at 0..400, content at -600..400 and value 0.25, the range is 600 and the
    // wanted lower edge is -150, a delta of +450. This path ignores the axis switches and movement
    // type; callers that care test the switches themselves.
    const float wantedMin = Axis(view.min(), axis) - std::clamp(value, 0.0f, 1.0f) * std::max(range, 0.0f);
    const float delta = wantedMin - Axis(b.min, axis);
    if (std::fabs(delta) < 1e-4f) return;
    Vector2 position = c->anchoredPosition();
    // The content's anchored position moves in its parent's units; the viewport is normally that parent.
    SetAxis(position, axis, Axis(position, axis) + delta);
    c->SetAnchoredPosition(position);
    Notify();
}

float ScrollRect::horizontalNormalizedPosition() const { return Normalized(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }
float ScrollRect::verticalNormalizedPosition() const { return Normalized(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalized(0, value.x);
    SetNormalized(1, value.y);
}

void ScrollRect::ScrollToEnd() {
    StopMovement();
    if (horizontal_) SetNormalized(0, 1.0f);
    // The vertical end is 0 because y grows upwards: the lower edges of content and view then
    // meet.
    if (vertical_) SetNormalized(1, 0.0f);
}

void ScrollRect::ScrollToStart() {
    StopMovement();
    if (horizontal_) SetNormalized(0, 0.0f);
    if (vertical_) SetNormalized(1, 1.0f);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    (void)eventData;
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* c = content_.Get();
    if (!c || !isActiveAndEnabled()) return;
    pointerStartLocal_ = {};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), eventData.position, eventData.pressEventCamera(),
                                                             pointerStartLocal_);
    contentStartPosition_ = c->anchoredPosition();
    // Starts the velocity samples at the grab point, so the first one covers only movement made by
    // this drag.
    previousPosition_ = contentStartPosition_;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* c = content_.Get();
    if (!dragging_ || !c || !isActiveAndEnabled()) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), eventData.position,
                                                                  eventData.pressEventCamera(), local)) {
        return;
    }
    // The target is computed from the drag's start, not added up per event, so distance lost to
    // clamping doesn't build up as drift. Content starting at y 100 with the pointer going from 20
    // to 50 lands at 130.
    SetContentAnchoredPosition(contentStartPosition_ + (local - pointerStartLocal_));
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    (void)eventData;
    // The velocity is kept here, since LateUpdate uses it for the glide.
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.Get();
    if (!c) return;
    const float dt = Time::UnscaledDeltaTime();
    if (dt <= 0.0f) return;
    const Vector2 position = c->anchoredPosition();
    if (dragging_) {
        const Vector2 moved = (position - previousPosition_) / dt;
        // Blends towards the latest speed: a 0.02 s frame gives it weight 0.2, and frames of 0.1 s
        // or longer replace the old value. Holding the pointer still before release therefore
        // fades the glide.
        velocity_ = Vector2::Lerp(velocity_, moved, std::min(dt * 10.0f, 1.0f));
    } else if (inertia_ && velocity_.SqrMagnitude() > 0.0f) {
        // The rate is the share of speed left after one second, whatever the frame rate: at 0.135,
        // 1000 units per second falls to 135. The cutoff below ends a decay that would otherwise
        // only approach zero.
        velocity_ *= std::pow(decelerationRate_, dt);
        if (std::fabs(velocity_.x) < 1.0f) velocity_.x = 0.0f;
        if (std::fabs(velocity_.y) < 1.0f) velocity_.y = 0.0f;
        const Vector2 wanted = position + velocity_ * dt;
        SetContentAnchoredPosition(wanted);
        const Vector2 reached = c->anchoredPosition();
        // Hitting an end stops the movement along that axis.
        if (std::fabs(reached.x - wanted.x) > 0.01f) velocity_.x = 0.0f;
        if (std::fabs(reached.y - wanted.y) > 0.01f) velocity_.y = 0.0f;
    } else {
        velocity_ = {};
    }
    previousPosition_ = c->anchoredPosition();
}

void ScrollRect::Notify() { onValueChanged.Invoke(normalizedPosition()); }

void ScrollRect::Deserialize(const ComponentFields& fields) {
    fields.ReadRef("content", content_);
    fields.ReadRef("viewport", viewport_);
    horizontal_ = fields.GetBool("horizontal", horizontal_);
    vertical_ = fields.GetBool("vertical", vertical_);
    inertia_ = fields.GetBool("inertia", inertia_);
    decelerationRate_ = fields.GetFloat("decelerationRate", decelerationRate_);
    // An absent or unknown name leaves the movement type as it was.
    const std::string movement = fields.GetString("movementType", "");
    if (movement == "Unrestricted") movementType_ = MovementType::Unrestricted;
    if (movement == "Clamped" || movement == "Elastic") movementType_ = MovementType::Clamped;
}

}  // namespace engine
