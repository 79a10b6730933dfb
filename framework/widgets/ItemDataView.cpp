/*
 * Wires a list cell's button to a click report that carries the row index and the cell's click
 * data. InitItem connects the button, SetItemData records the index, and a later press goes
 * through OnClick to the callback. MultiDataItem passes the wiring on to several cells.
 */
#include "framework/widgets/ItemDataView.h"

#include "engine/core/data/ComponentFields.h"
#include "framework/util/UGUIHelper.h"

ItemDataView::ItemDataView(const ItemDataView& other)
    : engine::ListCell(other), ISetItemData(other), itemBtn(other.itemBtn), itemIdx(other.itemIdx) {}

void ItemDataView::InitItem() {
    if (engine::Button* button = itemBtn.Get()) {
        UGUIHelper::AddOnClickEvent(button, engine::Button::ClickListener::Bind(this, &ItemDataView::OnClick));
    }
}

void ItemDataView::SetItemData(const std::any& data, int index, int curIdx) {
    (void)data;
    (void)curIdx;
    itemIdx = index;
}

void ItemDataView::OnClick() {
    if (!onItemClick) return;
    // The local copy keeps the callable alive if the callback replaces onItemClick while it runs.
    const OnItemClick callback = onItemClick;
    callback(itemIdx, ClickData);
}

void ItemDataView::Deserialize(const engine::ComponentFields& fields) { fields.ReadRef("itemBtn", itemBtn); }

void MultiDataItem::InitItem() {
    for (auto& item : items) {
        if (ItemDataView* cell = item.Get()) cell->InitItem();
    }
}

void MultiDataItem::Deserialize(const engine::ComponentFields& fields) {
    ItemDataView::Deserialize(fields);
    fields.ReadRefList("items", items);
}

void MultiDataItem::VisitReferences(engine::ReferenceVisitor& visitor) {
    ItemDataView::VisitReferences(visitor);
    visitor(items);
}
