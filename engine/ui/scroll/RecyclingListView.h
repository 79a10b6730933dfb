#pragma once
// A long scrolling list that keeps cells only for the rows in view. It sits
// on a scroll view (a ScrollRect on the same object, whose content holds the
// cells); the provider makes the cell for a row by index, choosing among the
// named cell templates with NewCell(name); a provider that returns null
// leaves that row empty. Rows may differ in height (width for horizontal
// lists): each row's size is read from its cell when it is shown, rows never
// shown count as defaultCellSize.
//
// Template fields: "cellTemplates" (list of references or templates; a
// template's name is its object's name), "orientation" ("Vertical" |
// "Horizontal"), "spacing", "paddingStart", "paddingEnd", "defaultCellSize",
// "snapViewportPoint" and "snapCellPoint" (0..1 along the list from its start),
// "snap" (glide to the nearest cell when released).
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object/GameObject.h"
#include "engine/ui/scroll/ListCell.h"
#include "engine/ui/scroll/ScrollRect.h"

namespace engine {

class RecyclingListView : public Component {
public:
    enum class Orientation { Vertical, Horizontal };
    using CellProvider = std::function<ListCell*(RecyclingListView& list, int index)>;

    RecyclingListView() = default;
    // A copy starts without cells or provider; the template references come along.
    RecyclingListView(const RecyclingListView& other);

    // Sets the row count and the provider, and shows the first rows.
    void Initialize(int itemCount, CellProvider provider);
    void SetProvider(CellProvider provider) { provider_ = std::move(provider); }
    int itemCount() const { return itemCount_; }
    // Changes the row count; with resetScroll the list goes back to its start,
    // otherwise it keeps its place (clamped to the new length).
    void SetItemCount(int count, bool resetScroll = true);
    // A cell of the named template, reused from the pool when one is free.
    // Null (and an error) for an unknown name.
    ListCell* NewCell(std::string_view templateName);
    // Asks the provider again for every shown row.
    void RefreshShownCells();
    // The shown cells in row order.
    std::vector<ListCell*> ShownCells() const;
    int ShownCellCount() const { return static_cast<int>(shown_.size()); }
    // The shown cell at a position among the shown ones (0: the first shown); null when out of range.
    ListCell* ShownCellByIndex(int shownIndex) const;
    // The shown cell of a row; null when that row is not shown.
    ListCell* ShownCellByItemIndex(int itemIndex) const;
    // Recomputes each shown cell's distance from the snap point.
    void UpdateSnapData();
    // Scrolls so the row's start stands at the viewport's start (plus offset).
    void MoveToItemIndex(int itemIndex, float offset = 0.0f);
    // Scrolls to the last row, measuring rows as they come into view.
    void ScrollToEnd();
    // Positions the cells for the current scroll place (also run every frame).
    void UpdateShownCells();

    ScrollRect* scrollRect() const { return GetComponent<ScrollRect>(); }
    Orientation orientation() const { return orientation_; }
    void SetOrientation(Orientation value) { orientation_ = value; }
    float spacing() const { return spacing_; }
    void SetSpacing(float value) { spacing_ = value; }
    float defaultCellSize() const { return defaultCellSize_; }
    void SetDefaultCellSize(float value) { defaultCellSize_ = value; }
    void SetPadding(float start, float end) {
        paddingStart_ = start;
        paddingEnd_ = end;
    }
    void SetSnap(bool enabled, float viewportPoint = 0.5f, float cellPoint = 0.5f) {
        snap_ = enabled;
        snapViewportPoint_ = viewportPoint;
        snapCellPoint_ = cellPoint;
    }
    // Adds a cell template (an object template or a placed object, which is then hidden).
    void AddCellTemplate(GameObject* cellTemplate);
    std::vector<std::string> CellTemplateNames() const;

    void Deserialize(const ComponentFields& fields) override;
    void VisitReferences(ReferenceVisitor& visitor) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool vertical() const { return orientation_ == Orientation::Vertical; }
    RectTransform* Content() const;
    float ViewLength() const;
    // How far the list has scrolled from its start, in content units.
    float ScrollOffset() const;
    void SetScrollOffset(float offset);
    float RowStart(int index) const;
    float ContentLength() const;
    void ApplyContentLength();
    void Recycle(ListCell* cell);
    void PlaceCell(ListCell& cell, int index);
    float MeasureCell(const ListCell& cell) const;
    GameObject* FindTemplate(std::string_view name) const;
    void Snap();

    std::vector<Ref<GameObject>> cellTemplates_;
    CellProvider provider_;
    int itemCount_ = 0;
    std::vector<float> sizes_;
    std::vector<Ref<ListCell>> shown_;  // in row order
    std::map<std::string, std::vector<Ref<ListCell>>, std::less<>> pool_;
    std::vector<Ref<ListCell>> handedOut_;
    Orientation orientation_ = Orientation::Vertical;
    float spacing_ = 0.0f;
    float paddingStart_ = 0.0f;
    float paddingEnd_ = 0.0f;
    float defaultCellSize_ = 100.0f;
    float snapViewportPoint_ = 0.5f;
    float snapCellPoint_ = 0.5f;
    bool snap_ = false;
    bool updating_ = false;
};

}  // namespace engine
