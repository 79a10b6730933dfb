#pragma once
// Arranges the active children of its rectangle in a column (vertical), a
// row (horizontal) or a grid, inside padding, with spacing, aligned by
// childAlignment. With childControlWidth/Height the group also sizes the
// children (to their preferred size, or to the whole room with
// childForceExpand); otherwise it keeps their sizes. Runs in the layout pass.
// Template fields: "padding" ([left, right, top, bottom]), "spacing",
// "childAlignment" ("UpperLeft" ... "LowerRight"), "childControlWidth",
// "childControlHeight", "childForceExpandWidth", "childForceExpandHeight";
// grids: "cellSize", "spacing" ([x, y]), "constraint" ("Flexible" |
// "FixedColumnCount" | "FixedRowCount"), "constraintCount".
#include "engine/core/math/Vector4.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/UiChanges.h"
#include "engine/ui/UiRuntime.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

class LayoutGroup : public Component, public LayoutController {
public:
    // left, right, top, bottom
    Vector4 padding() const { return padding_; }
    void SetPadding(Vector4 value) { UiChanges::Assign(padding_, value); }
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor value) { UiChanges::Assign(childAlignment_, value); }
    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

    // What the group needs along an axis to hold its children.
    virtual float PreferredSize(RectTransform::Axis axis) const = 0;

    void Deserialize(const ComponentFields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Places child with its top-left corner at (x, y) from the group's top-left, at the given size.
    void PlaceChild(RectTransform& child, float x, float y, Vector2 size) const;
    // Fraction of free room left of / above the children for the alignment.
    float AlignX() const;
    float AlignY() const;

    Vector4 padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float value) { UiChanges::Assign(spacing_, value); }
    bool childControlWidth() const { return controlWidth_; }
    void SetChildControlWidth(bool value) { UiChanges::Assign(controlWidth_, value); }
    bool childControlHeight() const { return controlHeight_; }
    void SetChildControlHeight(bool value) { UiChanges::Assign(controlHeight_, value); }
    bool childForceExpandWidth() const { return expandWidth_; }
    void SetChildForceExpandWidth(bool value) { UiChanges::Assign(expandWidth_, value); }
    bool childForceExpandHeight() const { return expandHeight_; }
    void SetChildForceExpandHeight(bool value) { UiChanges::Assign(expandHeight_, value); }

    float PreferredSize(RectTransform::Axis axis) const override;
    void ApplyControlledLayout() override;
    void Deserialize(const ComponentFields& fields) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool isVertical) : vertical_(isVertical) {}
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

private:
    Vector2 ChildSize(const RectTransform& child, Vector2 room) const;

    bool vertical_;
    float spacing_ = 0.0f;
    bool controlWidth_ = false;
    bool controlHeight_ = false;
    bool expandWidth_ = false;
    bool expandHeight_ = false;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 value) { UiChanges::Assign(cellSize_, value); }
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 value) { UiChanges::Assign(spacing_, value); }
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint value) { UiChanges::Assign(constraint_, value); }
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int value) { UiChanges::Assign(constraintCount_, value > 0 ? value : 1); }

    float PreferredSize(RectTransform::Axis axis) const override;
    void ApplyControlledLayout() override;
    void Deserialize(const ComponentFields& fields) override;

private:
    // Columns for the given number of children at the current width.
    int Columns(int children) const;

    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine
