#pragma once
// The base of every cell of the game's lists. A cell shows the data of one
// row (its index and the list's selected index come with it) and, when it
// has a button, reports clicks with its index and its click data.
// Template fields: "itemBtn" (a reference).
#include <any>
#include <functional>

#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/scroll/ListCell.h"
#include "framework/widgets/ISetItemData.h"

using OnItemClick = std::function<void(int index, const std::any& clickData)>;

class ItemDataView : public engine::ListCell, public ISetItemData {
public:
    ItemDataView() = default;
    // A copy keeps its references; the click callback belongs to the code that set it.
    ItemDataView(const ItemDataView& other);

    engine::Ref<engine::Button> itemBtn;
    int itemIdx = 0;
    OnItemClick onItemClick;
    std::any ClickData;

    void InitItem() override;
    void SetItemData(const std::any& data, int index, int curIdx) override;
    void OnClick();

    void Deserialize(const engine::ComponentFields& fields) override;
};

// A row made of several cells.
class MultiDataItem : public ItemDataView {
public:
    std::vector<engine::Ref<ItemDataView>> items;

    // Initialises each contained cell; the row's own button stays unwired.
    void InitItem() override;

    void Deserialize(const engine::ComponentFields& fields) override;
    void VisitReferences(engine::ReferenceVisitor& visitor) override;
};
