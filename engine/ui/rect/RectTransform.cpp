/*
 * Works out UI rectangles from anchors, size delta, pivot and anchored position, and keeps the
 * plain transform's local position in step with them. Rectangles are computed on demand by
 * climbing through the parents, while local positions are stored and must be pushed. Setters that
 * can change the rectangle therefore run ApplyLayoutDown over the subtree, and those that only
 * move it run ApplyLayout. SetLocalPosition goes the other way and turns a position into an
 * anchored one. Changes are reported through UiChanges.
 */
#include "engine/ui/rect/RectTransform.h"

#include "engine/core/data/ComponentFields.h"
#include "engine/ui/UiChanges.h"

namespace engine {

Rect RectTransform::parentRect() const {
    const auto* up = dynamic_cast<const RectTransform*>(parent());
    return up ? up->rect() : Rect{};
}

// Depends only on the layout values up the chain, not on stored local positions. With a parent 800
// wide, anchors 0 to 1 and a size delta of -20, the width is 780, and a pivot of 0.5 puts x at
// -390.
Rect RectTransform::rect() const {
    const Rect p = parentRect();
    const Vector2 size{p.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                       p.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The pivot picks the point between the two anchors. For a parent with x -400 and width 800,
// anchors 0 and 0.5 with pivot 0.5 give the fraction 0.25, so the reference is -200.
Vector2 RectTransform::AnchorReference(const Rect& p) const {
    const Vector2 anchor{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                         anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {p.x + p.width * anchor.x, p.y + p.height * anchor.y};
}

void RectTransform::EnsureKnown() {
    // Replaced a plain transform: its local position becomes the anchored position.
    if (!layoutKnown_) SetLocalPosition(localPosition());
}

void RectTransform::ApplyLayout() {
    // The first layout reads the existing position instead of overwriting it with one derived from
    // default values.
    if (!layoutKnown_) {
        EnsureKnown();
        return;
    }
    const Vector2 reference = AnchorReference(parentRect());
    const Vector3 current = localPosition();
    const Vector3 wanted{reference.x + anchoredPosition_.x, reference.y + anchoredPosition_.y, current.z};
    if (!(wanted == current)) {
        // The base version is called because the override would compute the anchored position anew
        // from this result.
        Transform::SetLocalPosition(wanted);
        UiChanges::Mark();
    }
}

void RectTransform::ApplyChildren() {
    for (int i = 0; i < childCount(); ++i) {
        // A child without a rectangle ends the walk: rectangles below it refer to a zero parent
        // rectangle and do not depend on this one.
        if (auto* child = dynamic_cast<RectTransform*>(GetChild(i))) child->ApplyLayoutDown();
    }
}

void RectTransform::ApplyLayoutDown() {
    ApplyLayout();
    ApplyChildren();
}

void RectTransform::ResolveChain() {
    if (auto* up = dynamic_cast<RectTransform*>(parent())) up->ResolveChain();
    ApplyLayout();
}

void RectTransform::SetAnchorMin(Vector2 value) {
    EnsureKnown();
    UiChanges::Assign(anchorMin_, value);
    ApplyLayoutDown();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    EnsureKnown();
    UiChanges::Assign(anchorMax_, value);
    ApplyLayoutDown();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    EnsureKnown();
    UiChanges::Assign(anchoredPosition_, value);
    // Moving the rectangle leaves its size and pivot alone, so the children's local positions
    // still hold.
    ApplyLayout();
}

void RectTransform::SetAnchoredPosition3D(Vector3 value) {
    EnsureKnown();
    UiChanges::Assign(anchoredPosition_, value.XY());
    const Vector3 current = localPosition();
    if (current.z != value.z) UiChanges::Mark();
    // Depth has no anchors and is stored directly. This must come before ApplyLayout, which keeps
    // the z it finds; afterwards, the x and y read above would undo the move.
    Transform::SetLocalPosition({current.x, current.y, value.z});
    ApplyLayout();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    EnsureKnown();
    UiChanges::Assign(sizeDelta_, value);
    ApplyLayoutDown();
}

void RectTransform::SetPivot(Vector2 value) {
    EnsureKnown();
    UiChanges::Assign(pivot_, value);
    ApplyLayoutDown();
}

Vector2 RectTransform::offsetMin() const {
    return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition_.x + sizeDelta_.x * (1.0f - pivot_.x),
            anchoredPosition_.y + sizeDelta_.y * (1.0f - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vector2 value) {
    EnsureKnown();
    const Vector2 change = value - offsetMin();
    if (!(change == Vector2{})) UiChanges::Mark();
    sizeDelta_ -= change;
    anchoredPosition_ += Vector2{change.x * (1.0f - pivot_.x), change.y * (1.0f - pivot_.y)};
    ApplyLayoutDown();
}

void RectTransform::SetOffsetMax(Vector2 value) {
    EnsureKnown();
    const Vector2 change = value - offsetMax();
    if (!(change == Vector2{})) UiChanges::Mark();
    sizeDelta_ += change;
    // The pivot's share of the growth moves the position, which keeps offsetMin where it was.
    anchoredPosition_ += Vector2{change.x * pivot_.x, change.y * pivot_.y};
    ApplyLayoutDown();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    EnsureKnown();
    const Rect p = parentRect();
    if (axis == Axis::Horizontal) {
        // The anchored area already supplies part of the size: for 300 wanted in an 800 wide
        // parent with anchors half the width apart, the delta is 300 - 400 = -100.
        UiChanges::Assign(sizeDelta_.x, size - p.width * (anchorMax_.x - anchorMin_.x));
    } else {
        UiChanges::Assign(sizeDelta_.y, size - p.height * (anchorMax_.y - anchorMin_.y));
    }
    ApplyLayoutDown();
}

void RectTransform::Stretch() {
    EnsureKnown();
    UiChanges::Mark();
    anchorMin_ = {0.0f, 0.0f};
    anchorMax_ = {1.0f, 1.0f};
    sizeDelta_ = {};
    anchoredPosition_ = {};
    ApplyLayoutDown();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0.0f}, Vector3{r.xMin(), r.yMax(), 0.0f}, Vector3{r.xMax(), r.yMax(), 0.0f},
            Vector3{r.xMax(), r.yMin(), 0.0f}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    // The corners come from the layout values, but the matrix uses stored local positions, so
    // those are refreshed first.
    const_cast<RectTransform*>(this)->ResolveChain();
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Matrix4x4 toWorld = localToWorldMatrix();
    for (auto& corner : corners) corner = toWorld.MultiplyPoint(corner);
    return corners;
}

void RectTransform::SetLocalPosition(Vector3 position) {
    layoutKnown_ = true;
    const Vector2 reference = AnchorReference(parentRect());
    UiChanges::Assign(anchoredPosition_, Vector2{position.x - reference.x, position.y - reference.y});
    // Compared before the base stores the new value; this also catches a change in z, which the
    // anchored position does not hold.
    if (!(position == localPosition())) UiChanges::Mark();
    Transform::SetLocalPosition(position);
}

void RectTransform::SetLocalRotation(Quaternion rotation) {
    const Quaternion before = localRotation();
    Transform::SetLocalRotation(rotation);
    if (!(localRotation() == before)) UiChanges::Mark();
}

void RectTransform::SetLocalScale(Vector3 scale) {
    if (!(scale == localScale())) UiChanges::Mark();
    Transform::SetLocalScale(scale);
}

void RectTransform::SetParent(Transform* newParent, bool worldPositionStays) {
    // The base keeps the world position through SetLocalPosition, which turns
    // it into an anchored position under the new parent; both ends must be current for that.
    if (worldPositionStays) {
        ResolveChain();
        if (auto* target = dynamic_cast<RectTransform*>(newParent)) target->ResolveChain();
    }
    Transform::SetParent(newParent, worldPositionStays);
}

void RectTransform::OnParentChanged() {
    UiChanges::Mark();
    ApplyLayoutDown();
}

// Sibling order has no part in the rectangle, so nothing is laid out again.
void RectTransform::OnSiblingIndexChanged() { UiChanges::Mark(); }

void RectTransform::OnEnable() {
    UiChanges::Mark();
    ApplyLayout();
}

void RectTransform::OnDisable() { UiChanges::Mark(); }

void RectTransform::Deserialize(const ComponentFields& fields) {
    // A template describes the rectangle by itself: the position the replaced
    // transform happened to have is not an offset the author asked for, and
    // reading it against anchors that are not yet the template's would leave
    // the rectangle shifted.
    if (!layoutKnown_) {
        layoutKnown_ = true;
        anchoredPosition_ = {};
    }
    // Fields are written directly, not through the setters, so no layout runs on half-read values.
    // Anchors and pivot come first because AnchorReference needs them below.
    anchorMin_ = fields.GetVector2("anchorMin", anchorMin_);
    anchorMax_ = fields.GetVector2("anchorMax", anchorMax_);
    sizeDelta_ = fields.GetVector2("sizeDelta", sizeDelta_);
    pivot_ = fields.GetVector2("pivot", pivot_);
    Vector3 position = localPosition();
    if (fields.Has("localPosition")) {
        // Measured from the parent's pivot, so it is read against the final anchors.
        const Vector3 local = fields.GetVector3("localPosition");
        const Vector2 reference = AnchorReference(parentRect());
        anchoredPosition_ = {local.x - reference.x, local.y - reference.y};
        position.z = local.z;
    }
    if (const nlohmann::json* raw = fields.Raw("anchoredPosition"); raw && raw->is_array() && raw->size() == 3) {
        const Vector3 p = fields.GetVector3("anchoredPosition");
        anchoredPosition_ = p.XY();
        position.z = p.z;
    } else {
        // Without the field, the value derived from "localPosition" above stays.
        anchoredPosition_ = fields.GetVector2("anchoredPosition", anchoredPosition_);
    }
    if (fields.Has("localEulerAngles")) SetLocalEulerAngles(fields.GetVector3("localEulerAngles"));
    if (fields.Has("localScale")) SetLocalScale(fields.GetVector3("localScale"));
    // Only z is final here; ApplyLayout sets x and y at the end. The override would replace the
    // anchored position just read.
    Transform::SetLocalPosition(position);
    if (fields.Has("offsetMin")) {
        const Vector2 change = fields.GetVector2("offsetMin") - offsetMin();
        sizeDelta_ -= change;
        anchoredPosition_ += Vector2{change.x * (1.0f - pivot_.x), change.y * (1.0f - pivot_.y)};
    }
    if (fields.Has("offsetMax")) {
        const Vector2 change = fields.GetVector2("offsetMax") - offsetMax();
        sizeDelta_ += change;
        anchoredPosition_ += Vector2{change.x * pivot_.x, change.y * pivot_.y};
    }
    UiChanges::Mark();
    ApplyLayout();
}

}  // namespace engine
