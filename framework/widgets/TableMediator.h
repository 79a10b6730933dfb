#pragma once
// Pairs a tab button with its view and tells the group when the button is
// pressed. Two mediators are equal when their buttons are (or this one has
// none) and their views are.
#include <functional>
#include <string>

#include "engine/core/object/Object.h"
#include "engine/core/object/Ref.h"
#include "framework/widgets/TableBtn.h"
#include "framework/widgets/TableView.h"

class TableMediator {
public:
    TableMediator(TableView* view, TableBtn* button) : View(view), tableBtn(button) {}
    virtual ~TableMediator() = default;
    TableMediator(const TableMediator&) = delete;
    TableMediator& operator=(const TableMediator&) = delete;

    engine::Ref<TableView> View;
    engine::Ref<TableBtn> tableBtn;
    std::function<void(TableMediator&)> OnClickCallback;
    std::string TypeName;

    // Initialises the view and wires the button; calls stop once owner is destroyed.
    void InitTable(const engine::Object* owner);
    // Takes the button's wiring off again.
    void Unwire();
    void OnTableClick();
    void SetTable(bool active);
    bool Equals(const TableMediator& other) const;

private:
    engine::Delegate<void()> ClickListener() const;
    const engine::Object* mOwner = nullptr;
};
