/*
 * Positions child rectangles in a row, a column or a grid, and reports the size the arrangement
 * needs. The layout pass calls ApplyControlledLayout, which gathers the children through
 * LayoutUtility, works out sizes and offsets measured from the parent's top-left corner, and
 * leaves the writing to PlaceChild. PreferredSize follows the same spacing and padding rules
 * without moving anything, so the two must be changed together. Padding is held as left, right,
 * top, bottom in x, y, z, w.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app/Application.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/ui/UiChanges.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace engine {
namespace {

// Must keep the order of TextAnchor: the index is cast to it, and AlignX and AlignY do arithmetic
// on the result.
constexpr std::array<const char*, 9> kAnchorNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                  "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                  "LowerLeft",  "LowerCenter",  "LowerRight"};

TextAnchor AnchorFromName(const std::string& name, TextAnchor fallback) {
    for (std::size_t i = 0; i < kAnchorNames.size(); ++i) {
        if (name == kAnchorNames[i]) return static_cast<TextAnchor>(i);
    }
    return fallback;
}

}  // namespace

// Without a current Application the group is not registered, so no layout pass reaches it through
// the runtime.
void LayoutGroup::OnEnable() {
    if (Application* app = Application::TryCurrent()) UiRuntime::For(*app).RegisterLayoutController(this);
    UiChanges::Mark();
}

void LayoutGroup::OnDisable() {
    if (UiRuntime* runtime = UiRuntime::TryCurrent()) runtime->UnregisterLayoutController(this);
    UiChanges::Mark();
}

// The anchors run in rows of three, so the remainder is the column and the quotient in AlignY is
// the row. MiddleRight is 5, which gives 1.0 across and 0.5 down; the results are the share of
// free space put before the content.
float LayoutGroup::AlignX() const { return static_cast<float>(static_cast<int>(childAlignment_) % 3) * 0.5f; }

float LayoutGroup::AlignY() const { return static_cast<float>(static_cast<int>(childAlignment_) / 3) * 0.5f; }

// Takes x and y as the distance from the parent's top-left corner to the child's, with y growing
// downwards. Both anchors go to that corner, so the size delta is the child's full size. Values
// already in place are not written again, which lets repeated passes settle.
void LayoutGroup::PlaceChild(RectTransform& child, float x, float y, Vector2 size) const {
    if (!(child.anchorMin() == Vector2{0, 1})) child.SetAnchorMin({0, 1});
    if (!(child.anchorMax() == Vector2{0, 1})) child.SetAnchorMax({0, 1});
    if (!(child.sizeDelta() == size)) child.SetSizeDelta(size);
    const Vector2 pivot = child.pivot();
    // The anchored position refers to the pivot and has y pointing up, hence the pivot offset and
    // the minus sign. A 100 by 40 child at (10, 20) with a centred pivot gets (60, -40).
    const Vector2 position{x + size.x * pivot.x, -(y + size.y * (1.0f - pivot.y))};
    if (!(child.anchoredPosition() == position)) child.SetAnchoredPosition(position);
}

void LayoutGroup::Deserialize(const ComponentFields& fields) {
    padding_ = fields.GetVector4("padding", padding_);
    childAlignment_ = AnchorFromName(fields.GetString("childAlignment", ""), childAlignment_);
}

// An axis the group doesn't control keeps the child's current size. Expansion needs control of the
// same axis and works only across the direction of the list: a column can stretch its children to
// the room's width, a row to its height.
Vector2 HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child, Vector2 room) const {
    const Rect current = child.rect();
    Vector2 size{current.width, current.height};
    if (controlWidth_) {
        size.x = LayoutUtility::PreferredSize(child, RectTransform::Axis::Horizontal);
        if (expandWidth_ && vertical_) size.x = room.x;
    }
    if (controlHeight_) {
        size.y = LayoutUtility::PreferredSize(child, RectTransform::Axis::Vertical);
        if (expandHeight_ && !vertical_) size.y = room.y;
    }
    return size;
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(RectTransform::Axis axis) const {
    RectTransform* rt = rectTransform();
    if (!rt) return 0.0f;
    const bool horizontal = axis == RectTransform::Axis::Horizontal;
    const std::vector<RectTransform*> children = LayoutUtility::LayoutChildren(*rt);
    float total = 0.0f;
    float largest = 0.0f;
    for (RectTransform* child : children) {
        // Must agree with ChildSize on which children are measured by preference and which by
        // their current rectangle, or the reported size would not match the placed one.
        const float size = (horizontal ? controlWidth_ : controlHeight_)
                               ? LayoutUtility::PreferredSize(*child, axis)
                               : (horizontal ? child->rect().width : child->rect().height);
        total += size;
        largest = std::max(largest, size);
    }
    // True for the width of a row and the height of a column. Along the list, sizes and gaps add
    // up; across it, the largest child decides. Three children 30 wide with spacing 5 and padding
    // 10 on both sides need 120 in a row and 50 in a column.
    const bool alongAxis = horizontal != vertical_;
    if (alongAxis && children.size() > 1) total += spacing_ * static_cast<float>(children.size() - 1);
    const float inner = alongAxis ? total : largest;
    return inner + (horizontal ? padding_.x + padding_.y : padding_.z + padding_.w);
}

void HorizontalOrVerticalLayoutGroup::ApplyControlledLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    const Vector2 room{r.width - padding_.x - padding_.y, r.height - padding_.z - padding_.w};
    const std::vector<RectTransform*> children = LayoutUtility::LayoutChildren(*rt);
    std::vector<Vector2> sizes;
    float total = 0.0f;
    // All sizes are settled before the first child is placed, because the starting offset depends
    // on their total.
    for (RectTransform* child : children) {
        sizes.push_back(ChildSize(*child, room));
        total += vertical_ ? sizes.back().y : sizes.back().x;
    }
    if (children.size() > 1) total += spacing_ * static_cast<float>(children.size() - 1);
    // Alignment shares out only space that is left over. With 200 of room, two children of 50 and
    // spacing 10, 90 is free; centred, the children start at 45 and 105. When the content is too
    // large the cursor starts at 0 and the overflow runs past the far end.
    const float free = (vertical_ ? room.y : room.x) - total;
    float cursor = (free > 0.0f ? free * (vertical_ ? AlignY() : AlignX()) : 0.0f);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Vector2 size = sizes[i];
        if (vertical_) {
            // Across the list each child is aligned by itself; one larger than the room starts at
            // the padding.
            const float x = padding_.x + std::max(0.0f, room.x - size.x) * AlignX();
            PlaceChild(*children[i], x, padding_.z + cursor, size);
            cursor += size.y + spacing_;
        } else {
            const float y = padding_.z + std::max(0.0f, room.y - size.y) * AlignY();
            PlaceChild(*children[i], padding_.x + cursor, y, size);
            cursor += size.x + spacing_;
        }
    }
}

void HorizontalOrVerticalLayoutGroup::Deserialize(const ComponentFields& fields) {
    LayoutGroup::Deserialize(fields);
    spacing_ = fields.GetFloat("spacing", spacing_);
    controlWidth_ = fields.GetBool("childControlWidth", controlWidth_);
    controlHeight_ = fields.GetBool("childControlHeight", controlHeight_);
    expandWidth_ = fields.GetBool("childForceExpandWidth", expandWidth_);
    expandHeight_ = fields.GetBool("childForceExpandHeight", expandHeight_);
}

// Returns the column count before it is limited to the number of children; both callers apply that
// limit.
int GridLayoutGroup::Columns(int children) const {
    if (children <= 0) return 1;
    if (constraint_ == Constraint::FixedColumnCount) return constraintCount_;
    if (constraint_ == Constraint::FixedRowCount) {
        // Rounds up so that the children fit in the given number of rows: 7 children in 3 rows
        // need 3 columns.
        return std::max(1, static_cast<int>(std::ceil(static_cast<float>(children) / static_cast<float>(constraintCount_))));
    }
    RectTransform* rt = rectTransform();
    const float room = rt ? rt->rect().width - padding_.x - padding_.y : 0.0f;
    // One spacing is added to the room because n columns have only n - 1 gaps. Cells of 100 with
    // spacing 10 in a room of 320 give 330 / 110, so 3 columns; the small margin keeps rounding
    // from dropping the last one. A room too narrow for one cell still gets a column.
    const int fit = static_cast<int>(std::floor((room + spacing_.x + 0.001f) / (cellSize_.x + spacing_.x)));
    return std::max(1, fit);
}

float GridLayoutGroup::PreferredSize(RectTransform::Axis axis) const {
    RectTransform* rt = rectTransform();
    if (!rt) return 0.0f;
    const int count = static_cast<int>(LayoutUtility::LayoutChildren(*rt).size());
    // Two children in a five-column grid take up two columns, so the reported width has no empty
    // ones. Without children there is one column and no row, leaving the height at the padding
    // alone.
    const int columns = std::min(Columns(count), std::max(count, 1));
    // Integer division rounded up: 7 children in 3 columns make 3 rows.
    const int rows = count == 0 ? 0 : (count + columns - 1) / columns;
    if (axis == RectTransform::Axis::Horizontal) {
        return padding_.x + padding_.y + static_cast<float>(columns) * cellSize_.x +
               static_cast<float>(std::max(columns - 1, 0)) * spacing_.x;
    }
    return padding_.z + padding_.w + static_cast<float>(rows) * cellSize_.y +
           static_cast<float>(std::max(rows - 1, 0)) * spacing_.y;
}

void GridLayoutGroup::ApplyControlledLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const std::vector<RectTransform*> children = LayoutUtility::LayoutChildren(*rt);
    const int count = static_cast<int>(children.size());
    const int columns = std::min(Columns(count), std::max(count, 1));
    const int rows = count == 0 ? 0 : (count + columns - 1) / columns;
    const Rect r = rt->rect();
    const float usedWidth = static_cast<float>(columns) * cellSize_.x + static_cast<float>(columns - 1) * spacing_.x;
    const float usedHeight = static_cast<float>(rows) * cellSize_.y + static_cast<float>(std::max(rows - 1, 0)) * spacing_.y;
    // The grid is aligned as one block, so a last row with fewer children still starts at the
    // block's left edge. A block larger than the room begins at the padding.
    const float startX = padding_.x + std::max(0.0f, r.width - padding_.x - padding_.y - usedWidth) * AlignX();
    const float startY = padding_.z + std::max(0.0f, r.height - padding_.z - padding_.w - usedHeight) * AlignY();
    for (int i = 0; i < count; ++i) {
        // Fills row by row from the top left: with 3 columns, child 4 goes to column 1 of row 1,
        // counting from 0.
        const int column = i % columns;
        const int row = i / columns;
        PlaceChild(*children[static_cast<std::size_t>(i)],
                   startX + static_cast<float>(column) * (cellSize_.x + spacing_.x),
                   startY + static_cast<float>(row) * (cellSize_.y + spacing_.y), cellSize_);
    }
}

void GridLayoutGroup::Deserialize(const ComponentFields& fields) {
    // The base class reads the padding and alignment that the placement relies on.
    LayoutGroup::Deserialize(fields);
    cellSize_ = fields.GetVector2("cellSize", cellSize_);
    spacing_ = fields.GetVector2("spacing", spacing_);
    const std::string constraint = fields.GetString("constraint", "");
    if (constraint == "Flexible") constraint_ = Constraint::Flexible;
    if (constraint == "FixedColumnCount") constraint_ = Constraint::FixedColumnCount;
    if (constraint == "FixedRowCount") constraint_ = Constraint::FixedRowCount;
    // Goes through the setter, unlike the fields above, so templates and callers set the count the
    // same way.
    SetConstraintCount(fields.GetInt("constraintCount", constraintCount_));
}

}  // namespace engine
