#pragma once
#include "engine/core/object/GameObject.h"
#include "framework/widgets/ITableView.h"

// A tab's view: it shows its object while its tab is active. Views with
// content of their own derive from it.
class TableView : public engine::Component, public ITableView {
public:
    void InitTable() override {}
    void UpdateData(const std::any& data) override { (void)data; }
    void UpdateData(const std::any& data, const std::any& extra) override {
        (void)data;
        (void)extra;
    }
    void SetTable(bool active) override {
        if (engine::GameObject* object = gameObject()) object->SetActive(active);
    }
};
