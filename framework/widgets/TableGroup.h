#pragma once
// A row of tabs, each a button paired with a view; exactly one pair is
// active at a time. Template fields: "tableBtns" and "views" (lists of
// references, pair by pair; a view may name a template, which is made under
// the group), "mediatorNames" (texts, not read).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "framework/widgets/TableBtn.h"
#include "framework/widgets/TableMediator.h"
#include "framework/widgets/TableView.h"

struct TableChilds {
    engine::Ref<TableBtn> tableBtn;
    engine::Ref<TableView> View;
    std::string MediatorName;
};

class TableGroup : public engine::Component {
public:
    TableGroup() = default;
    // A copy keeps the pairs; its mediators are made by its own InitChild.
    TableGroup(const TableGroup& other);
    ~TableGroup() override;

    std::vector<TableChilds> tableChilds;
    std::vector<std::unique_ptr<TableMediator>> childTable;
    bool Init = false;

    void InitChild(int defaultIndex, std::function<void(int)> callback);
    // An index outside the pairs leaves every pair inactive.
    void SetTable(int index);
    void SetTable(const TableMediator& mediator);
    void OnTableClick(TableMediator& mediator);
    void OnTableClick(int index);
    int GetActiveTable() const;
    int ActiveIndex() const { return _ActiveTable; }
    TableView* ViewAt(int index) const;

    void Deserialize(const engine::ComponentFields& fields) override;
    void VisitReferences(engine::ReferenceVisitor& visitor) override;

protected:
    void Awake() override;

private:
    void GatherPairs();
    void DropMediators();

    std::function<void(int)> _OnTableClick;
    int _ActiveTable = -1;
    std::vector<engine::Ref<TableBtn>> mTemplateBtns;
    std::vector<engine::Ref<TableView>> mTemplateViews;
    std::vector<std::string> mTemplateNames;
};
