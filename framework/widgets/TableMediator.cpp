/*
 * Joins a tab's button and view so that the group switches both with one call and hears of presses
 * through OnClickCallback.
 */
#include "framework/widgets/TableMediator.h"

#include "framework/util/UGUIHelper.h"

engine::Delegate<void()> TableMediator::ClickListener() const {
    auto* self = const_cast<TableMediator*>(this);
    // Unwire removes by a freshly built delegate, so target, method and owner must match those
    // InitTable used.
    return engine::Delegate<void()>::Bind(self, &TableMediator::OnTableClick).GuardedBy(mOwner);
}

void TableMediator::InitTable(const engine::Object* owner) {
    mOwner = owner;
    if (TableView* view = View.Get()) view->InitTable();
    if (TableBtn* button = tableBtn.Get()) UGUIHelper::AddOnClickEvent(button->button.Get(), ClickListener());
}

void TableMediator::Unwire() {
    if (TableBtn* button = tableBtn.Get()) UGUIHelper::RemoveListener(button->button.Get(), ClickListener());
}

void TableMediator::OnTableClick() {
    if (OnClickCallback) {
        const auto callback = OnClickCallback;
        callback(*this);
    }
}

void TableMediator::SetTable(bool active) {
    if (TableBtn* button = tableBtn.Get()) button->SetTable(active);
    if (TableView* view = View.Get()) view->SetTable(active);
}

bool TableMediator::Equals(const TableMediator& other) const {
    // The test is one-sided: without a button this mediator can equal one that has a button and
    // the same view, but not the other way round.
    const bool buttonsMatch = !tableBtn || tableBtn == other.tableBtn;
    return buttonsMatch && View == other.View;
}
