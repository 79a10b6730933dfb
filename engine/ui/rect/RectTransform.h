#pragma once
// The transform of UI objects: a rectangle placed relative to its parent's
// rectangle by anchors (fractions of the parent, min and max), a size delta
// (what the rectangle adds to the anchored area), an anchored position (of
// the pivot, from the anchors' reference point) and a pivot (fraction of its
// own rectangle). Under a parent without a rectangle the anchors refer to a
// zero-size rectangle at the parent's origin.
//
// The rectangle is always computed from the values above; the local position
// the plain transform keeps follows them, and is refreshed down the tree
// whenever a rectangle's size, a parent or the screen changes.
//
// Template fields: "anchorMin", "anchorMax", "anchoredPosition" (2 or 3
// values; (0, 0) when left out), "localPosition" (the alternative to it; the
// anchored position wins where both are given), "sizeDelta", "pivot",
// "offsetMin", "offsetMax" (applied after the others), "localEulerAngles",
// "localScale".
#include <array>

#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/ui/rect/Rect.h"

namespace engine {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 value);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 value);
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 value);
    Vector3 anchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z}; }
    void SetAnchoredPosition3D(Vector3 value);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 value);
    Vector2 pivot() const { return pivot_; }
    // Keeps the anchored position, so the rectangle moves around the new pivot.
    void SetPivot(Vector2 value);
    // Lower-left corner relative to the lower-left anchor, upper-right relative to the upper-right anchor.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 value);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 value);
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to both edges of the parent (0,0)-(1,1) with zero offsets.
    void Stretch();

    // The rectangle in its own local space (the pivot at the origin).
    Rect rect() const;
    // The parent's rectangle, or a zero rectangle when the parent has none.
    Rect parentRect() const;
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Makes the local position follow the rectangle's values, for this object only.
    void ApplyLayout();
    // The same for the object and everything below it.
    void ApplyLayoutDown();
    // Refreshes the ancestors from the top down, so world positions read right now are current.
    void ResolveChain();

    void SetParent(Transform* parent, bool worldPositionStays = true) override;
    void SetLocalPosition(Vector3 position) override;
    void SetLocalRotation(Quaternion rotation) override;
    void SetLocalScale(Vector3 scale) override;
    void Deserialize(const ComponentFields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    void OnSiblingIndexChanged() override;

private:
    // The point of the parent's rectangle the anchored position starts from.
    Vector2 AnchorReference(const Rect& parent) const;
    void ApplyChildren();
    void EnsureKnown();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 pivot_{0.5f, 0.5f};
    // False until the values above were set: a transform this one replaced keeps its place.
    bool layoutKnown_ = false;
};

}  // namespace engine
