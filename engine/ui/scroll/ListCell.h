#pragma once
// One row of a recycling list view. The same object is reused for other
// rows as the list scrolls, so what a row shows is set by the list's
// provider each time; `initialized` survives reuse, which lets code wire a
// cell once on its first use.
#include <string>

#include "engine/core/object/GameObject.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

class RecyclingListView;

class ListCell : public Component {
public:
    // The row this cell shows; -1 while pooled.
    int itemIndex() const { return itemIndex_; }
    // The name of the cell template it was made from.
    const std::string& templateName() const { return templateName_; }
    bool initialized() const { return initialized_; }
    void SetInitialized(bool value = true) { initialized_ = value; }
    // Signed distance along the list from the viewport's snap point to this
    // cell's snap point (positive: the cell is above, or right of, the point),
    // as of the last RecyclingListView::UpdateSnapData.
    float distanceFromSnapCenter() const { return distanceFromSnapCenter_; }
    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
    // The list that handed the cell out; null while pooled or once the list is gone.
    RecyclingListView* listView() const;

private:
    friend class RecyclingListView;
    Ref<RecyclingListView> listView_;
    std::string templateName_;
    int itemIndex_ = -1;
    bool initialized_ = false;
    float distanceFromSnapCenter_ = 0.0f;
};

}  // namespace engine
