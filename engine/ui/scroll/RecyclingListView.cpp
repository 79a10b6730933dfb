/*
 * Shows a long list with cells only for the rows in view, asking a provider callback for each row
 * that appears. Every LateUpdate snaps if needed, then UpdateShownCells pools the cells that
 * scrolled out, fetches missing rows and places the result. The provider obtains cells through
 * NewCell, which reuses a pooled one or copies a template. Row sizes start as defaultCellSize_ and
 * are replaced by measured ones once shown, so the content length and row positions are estimates
 * until then. Offsets run from the list's start, downwards or rightwards.
 */
#include "engine/ui/scroll/RecyclingListView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/LogSink.h"
#include "engine/core/app/Time.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/object/ObjectOps.h"

namespace engine {

// Copies the settings only. Provider, row count, sizes, shown cells and pool are left out, so a
// copy does not share cells with its source and needs its own Initialize.
RecyclingListView::RecyclingListView(const RecyclingListView& other)
    : Component(other),
      cellTemplates_(other.cellTemplates_),
      orientation_(other.orientation_),
      spacing_(other.spacing_),
      paddingStart_(other.paddingStart_),
      paddingEnd_(other.paddingEnd_),
      defaultCellSize_(other.defaultCellSize_),
      snapViewportPoint_(other.snapViewportPoint_),
      snapCellPoint_(other.snapCellPoint_),
      snap_(other.snap_) {}

RectTransform* RecyclingListView::Content() const {
    ScrollRect* scroll = scrollRect();
    return scroll ? scroll->content() : nullptr;
}

float RecyclingListView::ViewLength() const {
    ScrollRect* scroll = scrollRect();
    RectTransform* view = scroll ? scroll->viewport() : nullptr;
    if (!view) return 0.0f;
    const Rect r = view->rect();
    return vertical() ? r.height : r.width;
}

// Adds up all earlier rows, so the cost grows with the index. With padding 10, spacing 5 and sizes
// 100 and 50, row 2 starts at 10 + 105 + 55 = 170.
float RecyclingListView::RowStart(int index) const {
    float start = paddingStart_;
    for (int i = 0; i < index && i < static_cast<int>(sizes_.size()); ++i) start += sizes_[static_cast<std::size_t>(i)] + spacing_;
    return start;
}

float RecyclingListView::ContentLength() const {
    float length = paddingStart_ + paddingEnd_;
    for (float size : sizes_) length += size;
    // Spacing lies between rows only: three rows have two gaps.
    if (itemCount_ > 1) length += spacing_ * static_cast<float>(itemCount_ - 1);
    return length;
}

void RecyclingListView::ApplyContentLength() {
    RectTransform* content = Content();
    if (!content) return;
    const float length = ContentLength();
    if (vertical()) {
        // Pins the content to the list's start, so that it grows away from it and ScrollOffset can
        // be read from the anchored position. Equal anchors also make the size delta the full
        // length. The checks avoid walking the content's subtree when nothing changed.
        if (content->anchorMin().y != 1.0f || content->anchorMax().y != 1.0f || content->pivot().y != 1.0f) {
            content->SetAnchorMin({content->anchorMin().x, 1.0f});
            content->SetAnchorMax({content->anchorMax().x, 1.0f});
            content->SetPivot({content->pivot().x, 1.0f});
        }
        if (content->sizeDelta().y != length) content->SetSizeDelta({content->sizeDelta().x, length});
    } else {
        if (content->anchorMin().x != 0.0f || content->anchorMax().x != 0.0f || content->pivot().x != 0.0f) {
            content->SetAnchorMin({0.0f, content->anchorMin().y});
            content->SetAnchorMax({0.0f, content->anchorMax().y});
            content->SetPivot({0.0f, content->pivot().y});
        }
        if (content->sizeDelta().x != length) content->SetSizeDelta({length, content->sizeDelta().y});
    }
}

float RecyclingListView::ScrollOffset() const {
    RectTransform* content = Content();
    if (!content) return 0.0f;
    // Scrolling forward moves the content up in a vertical list but left in a horizontal one,
    // hence the sign.
    return vertical() ? content->anchoredPosition().y : -content->anchoredPosition().x;
}

void RecyclingListView::SetScrollOffset(float offset) {
    RectTransform* content = Content();
    if (!content) return;
    // A length of 1000 in a view of 300 allows offsets from 0 to 700. Content shorter than the
    // view gives 0, which also keeps the clamp's bounds in order.
    const float maxOffset = std::max(0.0f, ContentLength() - ViewLength());
    offset = std::clamp(offset, 0.0f, maxOffset);
    const Vector2 position = content->anchoredPosition();
    content->SetAnchoredPosition(vertical() ? Vector2{position.x, offset} : Vector2{-offset, position.y});
}

GameObject* RecyclingListView::FindTemplate(std::string_view templateName) const {
    for (const auto& ref : cellTemplates_) {
        // With duplicate names the first live template wins.
        if (GameObject* candidate = ref.Get(); candidate && candidate->name() == templateName) return candidate;
    }
    return nullptr;
}

void RecyclingListView::AddCellTemplate(GameObject* cellTemplate) {
    if (!cellTemplate) return;
    cellTemplates_.emplace_back(cellTemplate);
    if (!cellTemplate->IsTemplate()) cellTemplate->SetActive(false);
}

std::vector<std::string> RecyclingListView::CellTemplateNames() const {
    std::vector<std::string> names;
    for (const auto& ref : cellTemplates_) {
        if (GameObject* t = ref.Get()) names.push_back(t->name());
    }
    return names;
}

// Meant to be called from the provider: each cell is noted in handedOut_, which lets
// UpdateShownCells take back those that were not returned.
ListCell* RecyclingListView::NewCell(std::string_view templateName) {
    auto poolIt = pool_.find(templateName);
    if (poolIt != pool_.end()) {
        auto& free = poolIt->second;
        while (!free.empty()) {
            ListCell* cell = free.back().Get();
            free.pop_back();
            // Pooled cells may have been destroyed meanwhile; such entries are dropped and the
            // next one is tried.
            if (!cell || cell->IsPendingDestroy()) continue;
            cell->gameObject()->SetActive(true);
            handedOut_.emplace_back(cell);
            return cell;
        }
    }
    GameObject* source = FindTemplate(templateName);
    RectTransform* content = Content();
    if (!source || !content) {
        LogSink::Write(LogSeverity::Error, "List view " + name() + " has no cell template " + std::string(templateName));
        return nullptr;
    }
    GameObject* copy = Instantiate(source, content);
    if (!copy) return nullptr;
    copy->SetName(std::string(templateName));
    copy->SetActive(true);
    ListCell* cell = copy->GetOrAddComponent<ListCell>();
    cell->templateName_ = std::string(templateName);
    cell->listView_ = this;
    // The template may carry a ListCell of its own, so a new copy is explicitly marked as not yet
    // wired.
    cell->initialized_ = false;
    handedOut_.emplace_back(cell);
    return cell;
}

// Leaves shown_ alone, so callers must drop the cell from there themselves. The index -1 marks it
// as free for another row.
void RecyclingListView::Recycle(ListCell* cell) {
    if (!cell) return;
    cell->itemIndex_ = -1;
    cell->gameObject()->SetActive(false);
    pool_[cell->templateName_].emplace_back(cell);
}

float RecyclingListView::MeasureCell(const ListCell& cell) const {
    RectTransform* rt = cell.rectTransform();
    if (!rt) return defaultCellSize_;
    const Rect r = rt->rect();
    return std::max(0.0f, vertical() ? r.height : r.width);
}

void RecyclingListView::PlaceCell(ListCell& cell, int index) {
    RectTransform* rt = cell.rectTransform();
    if (!rt) return;
    const float start = RowStart(index);
    if (vertical()) {
        rt->SetAnchorMin({rt->anchorMin().x, 1.0f});
        rt->SetAnchorMax({rt->anchorMax().x, 1.0f});
        rt->SetPivot({rt->pivot().x, 1.0f});
        rt->SetAnchoredPosition({rt->anchoredPosition().x, -start});
    } else {
        rt->SetAnchorMin({0.0f, rt->anchorMin().y});
        rt->SetAnchorMax({0.0f, rt->anchorMax().y});
        rt->SetPivot({0.0f, rt->pivot().y});
        rt->SetAnchoredPosition({start, rt->anchoredPosition().y});
    }
}

void RecyclingListView::UpdateShownCells() {
    // The provider may call back into the list while it is being filled; a nested update returns
    // at once.
    if (updating_ || !Content()) return;
    updating_ = true;
    shown_.erase(std::remove_if(shown_.begin(), shown_.end(), [](const Ref<ListCell>& r) { return !r; }), shown_.end());
    ApplyContentLength();
    // A list scrolled to its end stays there while newly measured rows change its length.
    const float endBefore = std::max(0.0f, ContentLength() - ViewLength());
    const bool pinnedToEnd = endBefore > 0.0f && ScrollOffset() >= endBefore - 0.5f;
    // Measuring a row can shift the ones after it and change which are in view, so the range is
    // worked out again until no size changes, at most eight times per call.
    for (int pass = 0; pass < 8; ++pass) {
        // ContentLength lies past the last valid offset and is clamped to the end. Passing the
        // current offset clamps it to the new length.
        SetScrollOffset(pinnedToEnd ? ContentLength() : ScrollOffset());
        const float offset = ScrollOffset();
        const float view = ViewLength();
        int first = itemCount_;
        int last = -1;
        float start = paddingStart_;
        for (int i = 0; i < itemCount_; ++i) {
            const float size = sizes_[static_cast<std::size_t>(i)];
            // A row counts when any part of it is in view. With rows of 100, no spacing or
            // padding, offset 150 and view 200, rows 1 to 3 qualify. If none does, first stays
            // above last: all cells are pooled and none requested.
            if (start + size > offset && start < offset + view) {
                first = std::min(first, i);
                last = i;
            }
            if (start >= offset + view) break;
            start += size + spacing_;
        }
        // Rows that scrolled out go back to the pool.
        std::vector<Ref<ListCell>> keep;
        for (auto& ref : shown_) {
            ListCell* cell = ref.Get();
            if (!cell) continue;
            if (cell->itemIndex_ >= first && cell->itemIndex_ <= last && cell->itemIndex_ < itemCount_) {
                keep.push_back(ref);
            } else {
                Recycle(cell);
            }
        }
        shown_ = std::move(keep);
        bool resized = false;
        for (int i = first; i <= last; ++i) {
            const bool present = std::any_of(shown_.begin(), shown_.end(), [i](const Ref<ListCell>& r) {
                const ListCell* shownCell = r.Get();
                return shownCell && shownCell->itemIndex_ == i;
            });
            if (present || !provider_) continue;
            // Starts empty, so only cells taken during this one call can be returned to the pool
            // below.
            handedOut_.clear();
            ListCell* cell = provider_(*this, i);
            // Cells the provider took but did not return go back to the pool.
            for (auto& taken : handedOut_) {
                if (ListCell* unused = taken.Get(); unused && unused != cell && unused->itemIndex_ < 0) Recycle(unused);
            }
            handedOut_.clear();
            // The row stays without a cell, and the provider is asked again on the next pass or
            // update while the row is in view.
            if (!cell || cell->IsPendingDestroy()) continue;
            if (cell->itemIndex_ >= 0 && cell->itemIndex_ != i) {
                LogSink::Write(LogSeverity::Warning, "List view " + name() + ": a cell shown for row " +
                                                         std::to_string(cell->itemIndex_) + " was handed out again");
                continue;
            }
            cell->itemIndex_ = i;
            cell->listView_ = this;
            const float measured = MeasureCell(*cell);
            if (sizes_[static_cast<std::size_t>(i)] != measured) {
                sizes_[static_cast<std::size_t>(i)] = measured;
                resized = true;
            }
            shown_.emplace_back(cell);
        }
        // A provider may have destroyed cells; only live ones are ordered.
        shown_.erase(std::remove_if(shown_.begin(), shown_.end(), [](const Ref<ListCell>& r) { return !r; }), shown_.end());
        std::sort(shown_.begin(), shown_.end(), [](const Ref<ListCell>& a, const Ref<ListCell>& b) {
            const ListCell* left = a.Get();
            const ListCell* right = b.Get();
            return left && right && left->itemIndex_ < right->itemIndex_;
        });
        ApplyContentLength();
        if (!resized) break;
    }
    // Placed only after the passes, because each newly measured size moves the rows behind it.
    for (auto& ref : shown_) {
        if (ListCell* cell = ref.Get()) PlaceCell(*cell, cell->itemIndex_);
    }
    updating_ = false;
}

void RecyclingListView::Initialize(int itemCount, CellProvider provider) {
    // Must be set first, since SetItemCount already fills the view.
    provider_ = std::move(provider);
    SetItemCount(itemCount, true);
}

// Every shown row is requested again, even if the count is unchanged. Cells are pooled from last
// to first because NewCell takes the most recent one: rows 3, 4, 5 go in as 5, 4, 3, and row 3
// gets its cell back.
void RecyclingListView::SetItemCount(int count, bool resetScroll) {
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
        if (ListCell* cell = it->Get()) Recycle(cell);
    }
    shown_.clear();
    itemCount_ = std::max(0, count);
    // Remaining rows keep their measured sizes; added ones start with the default.
    sizes_.resize(static_cast<std::size_t>(itemCount_), defaultCellSize_);
    if (ScrollRect* scroll = scrollRect()) scroll->StopMovement();
    ApplyContentLength();
    if (resetScroll) SetScrollOffset(0.0f);
    UpdateShownCells();
}

void RecyclingListView::RefreshShownCells() {
    // Back to front, so each row gets its own cell back from the pool when the template matches.
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
        if (ListCell* cell = it->Get()) Recycle(cell);
    }
    shown_.clear();
    UpdateShownCells();
}

std::vector<ListCell*> RecyclingListView::ShownCells() const {
    std::vector<ListCell*> cells;
    for (const auto& ref : shown_) {
        if (ListCell* cell = ref.Get()) cells.push_back(cell);
    }
    return cells;
}

// Counts from the first shown cell, not from row 0: with rows 3 to 5 shown, index 0 is row 3.
ListCell* RecyclingListView::ShownCellByIndex(int shownIndex) const {
    const std::vector<ListCell*> cells = ShownCells();
    if (shownIndex < 0 || shownIndex >= static_cast<int>(cells.size())) return nullptr;
    return cells[static_cast<std::size_t>(shownIndex)];
}

ListCell* RecyclingListView::ShownCellByItemIndex(int itemIndex) const {
    for (ListCell* cell : ShownCells()) {
        if (cell->itemIndex_ == itemIndex) return cell;
    }
    return nullptr;
}

// With offset 100, view 200 and both snap points 0.5, the view point is 200. A cell starting at
// 150 with size 60 has its point at 180, so its distance is 20 in a vertical list and -20 in a
// horizontal one.
void RecyclingListView::UpdateSnapData() {
    const float offset = ScrollOffset();
    const float viewPoint = offset + ViewLength() * snapViewportPoint_;
    for (ListCell* cell : ShownCells()) {
        const float cellPoint = RowStart(cell->itemIndex_) + sizes_[static_cast<std::size_t>(cell->itemIndex_)] * snapCellPoint_;
        // Rows grow downwards in vertical lists and rightwards in horizontal ones.
        cell->distanceFromSnapCenter_ = vertical() ? viewPoint - cellPoint : cellPoint - viewPoint;
    }
}

void RecyclingListView::MoveToItemIndex(int itemIndex, float offset) {
    if (ScrollRect* scroll = scrollRect()) scroll->StopMovement();
    // Rows not shown yet count with their default size, so the target is an estimate until they
    // are measured.
    SetScrollOffset(RowStart(std::clamp(itemIndex, 0, std::max(itemCount_ - 1, 0))) + offset);
    UpdateShownCells();
}

void RecyclingListView::ScrollToEnd() {
    if (ScrollRect* scroll = scrollRect()) scroll->StopMovement();
    // Ending exactly at the end makes UpdateShownCells treat the list as pinned, so it stays there
    // while the last rows are measured.
    SetScrollOffset(ContentLength());
    UpdateShownCells();
}

void RecyclingListView::Snap() {
    ScrollRect* scroll = scrollRect();
    if (!snap_ || !scroll || scroll->isDragging() || shown_.empty()) return;
    const Vector2 v = scroll->velocity();
    // Waits until a fling has slowed down, so that snapping does not cut it short.
    if (std::fabs(vertical() ? v.y : v.x) > 50.0f) return;
    UpdateSnapData();
    const ListCell* nearest = nullptr;
    for (ListCell* cell : ShownCells()) {
        if (!nearest || std::fabs(cell->distanceFromSnapCenter_) < std::fabs(nearest->distanceFromSnapCenter_)) nearest = cell;
    }
    if (!nearest) return;
    const float d = nearest->distanceFromSnapCenter_;
    if (std::fabs(d) < 0.5f) return;
    scroll->StopMovement();
    // Covers a share of the remaining distance per frame: at 0.02 seconds the step is 0.2, so a
    // distance of 20 moves by 4. From 0.1 seconds on it arrives at once, and moves below 0.5 jump
    // to the target instead of creeping.
    const float step = std::min(1.0f, Time::UnscaledDeltaTime() * 10.0f);
    const float target = vertical() ? ScrollOffset() - d : ScrollOffset() + d;
    const float moved = std::fabs(d) * step < 0.5f ? target : ScrollOffset() + (target - ScrollOffset()) * step;
    SetScrollOffset(moved);
}

void RecyclingListView::Awake() {
    // Templates read by Deserialize did not pass through AddCellTemplate, so they are hidden here.
    for (auto& ref : cellTemplates_) {
        if (GameObject* t = ref.Get(); t && !t->IsTemplate()) t->SetActive(false);
    }
}

void RecyclingListView::LateUpdate() {
    // Snapping comes first so that the cells are chosen for the offset it leaves.
    Snap();
    UpdateShownCells();
}

void RecyclingListView::OnDestroy() {
    // Releases whatever the callback captured; without a provider, UpdateShownCells requests no
    // more cells.
    provider_ = nullptr;
}

void RecyclingListView::Deserialize(const ComponentFields& fields) {
    fields.ReadRefList("cellTemplates", cellTemplates_);
    const std::string orientation = fields.GetString("orientation", "");
    // Any other name leaves the orientation as it is, and absent fields below keep their current
    // values.
    if (orientation == "Vertical") orientation_ = Orientation::Vertical;
    if (orientation == "Horizontal") orientation_ = Orientation::Horizontal;
    spacing_ = fields.GetFloat("spacing", spacing_);
    paddingStart_ = fields.GetFloat("paddingStart", paddingStart_);
    paddingEnd_ = fields.GetFloat("paddingEnd", paddingEnd_);
    defaultCellSize_ = fields.GetFloat("defaultCellSize", defaultCellSize_);
    snapViewportPoint_ = fields.GetFloat("snapViewportPoint", snapViewportPoint_);
    snapCellPoint_ = fields.GetFloat("snapCellPoint", snapCellPoint_);
    snap_ = fields.GetBool("snap", snap_);
}

// Only the templates are passed on, not the shown or pooled cells.
void RecyclingListView::VisitReferences(ReferenceVisitor& visitor) { visitor(cellTemplates_); }

}  // namespace engine
