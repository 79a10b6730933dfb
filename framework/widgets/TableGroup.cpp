/*
 * Builds the tabs of a group and keeps at most one of them active. The template's lists are joined
 * into pairs by position, InitChild makes a mediator for each pair, and a press travels from the
 * mediator through OnTableClick to SetTable and then to the caller's callback. Selection works on
 * the mediators, so it switches nothing until InitChild has run.
 */
#include "framework/widgets/TableGroup.h"

#include "engine/core/data/ComponentFields.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/ui/rect/RectTransform.h"
#include "framework/util/UGUIHelper.h"

TableGroup::TableGroup(const TableGroup& other)
    : engine::Component(other),
      tableChilds(other.tableChilds),
      mTemplateBtns(other.mTemplateBtns),
      mTemplateViews(other.mTemplateViews),
      mTemplateNames(other.mTemplateNames) {}

TableGroup::~TableGroup() { DropMediators(); }

void TableGroup::Deserialize(const engine::ComponentFields& fields) {
    fields.ReadRefList("tableBtns", mTemplateBtns);
    fields.ReadRefList("views", mTemplateViews);
    mTemplateNames = fields.GetStringList("mediatorNames");
}

void TableGroup::VisitReferences(engine::ReferenceVisitor& visitor) {
    visitor(mTemplateBtns);
    visitor(mTemplateViews);
    for (auto& pair : tableChilds) {
        visitor(pair.tableBtn);
        visitor(pair.View);
    }
}

void TableGroup::GatherPairs() {
    // Pairs that exist are kept, so the calls from Awake and InitChild do not add them twice.
    if (!tableChilds.empty()) return;
    // The longer list sets the count: 3 buttons and 2 views give 3 pairs, the last without a view.
    // Surplus names are ignored.
    const std::size_t count = std::max(mTemplateBtns.size(), mTemplateViews.size());
    for (std::size_t i = 0; i < count; ++i) {
        TableChilds pair;
        if (i < mTemplateBtns.size()) pair.tableBtn = mTemplateBtns[i];
        if (i < mTemplateViews.size()) pair.View = mTemplateViews[i];
        if (i < mTemplateNames.size()) pair.MediatorName = mTemplateNames[i];
        tableChilds.push_back(std::move(pair));
    }
}

void TableGroup::Awake() { GatherPairs(); }

void TableGroup::DropMediators() {
    // Unwire builds its listener from the mediator, so it has to run before the mediators are
    // destroyed.
    for (auto& mediator : childTable) mediator->Unwire();
    childTable.clear();
}

void TableGroup::InitChild(int defaultIndex, std::function<void(int)> callback) {
    GatherPairs();
    _OnTableClick = std::move(callback);
    DropMediators();
    for (auto& pair : tableChilds) {
        TableView* view = pair.View.Get();
        if (view && view->gameObject()->IsTemplate()) {
            // A view named by template is made under the group, filling its anchors.
            engine::GameObject* made = engine::Instantiate(view->gameObject(), transform(), false);
            UGUIHelper::SetParent(made ? made->transform() : nullptr, transform());
            if (auto* rect = made ? dynamic_cast<engine::RectTransform*>(made->transform()) : nullptr) {
                rect->SetSizeDelta({0.0f, 0.0f});
            }
            view = made ? made->GetComponent<TableView>() : nullptr;
            // The pair now refers to the made view instead of the template, so a repeated
            // InitChild starts from the instance.
            pair.View = view;
        }
        childTable.push_back(std::make_unique<TableMediator>(view, pair.tableBtn.Get()));
    }
    for (auto& mediator : childTable) {
        mediator->InitTable(this);
        mediator->OnClickCallback = [this](TableMediator& clicked) { OnTableClick(clicked); };
    }
    SetTable(defaultIndex);
    Init = true;
}

void TableGroup::SetTable(int index) {
    _ActiveTable = -1;
    for (std::size_t i = 0; i < childTable.size(); ++i) {
        if (static_cast<int>(i) == index) _ActiveTable = index;
        childTable[i]->SetTable(false);
    }
    // Activation follows once every tab is off. With 3 tabs, SetTable(1) switches all three off
    // and then tab 1 on, while SetTable(5) leaves _ActiveTable at -1 and all of them off.
    if (_ActiveTable != -1) childTable[static_cast<std::size_t>(_ActiveTable)]->SetTable(true);
}

void TableGroup::SetTable(const TableMediator& mediator) {
    for (std::size_t i = 0; i < childTable.size(); ++i) {
        if (childTable[i]->Equals(mediator)) {
            SetTable(static_cast<int>(i));
            return;
        }
    }
    SetTable(-1);
}

void TableGroup::OnTableClick(TableMediator& mediator) {
    SetTable(mediator);
    if (_OnTableClick) {
        const auto callback = _OnTableClick;
        // The selection has already changed here, so the callback gets the new index, or -1 when
        // no pair matched.
        callback(_ActiveTable);
    }
}

void TableGroup::OnTableClick(int index) {
    if (index >= 0 && index < static_cast<int>(childTable.size())) {
        // Takes the same path as a press, so the caller's callback runs too. The SetTable below
        // also covers an index outside the pairs.
        childTable[static_cast<std::size_t>(index)]->OnTableClick();
    }
    SetTable(index);
}

int TableGroup::GetActiveTable() const {
    for (std::size_t i = 0; i < childTable.size(); ++i) {
        const TableBtn* button = childTable[i]->tableBtn.Get();
        if (button && button->IsActive()) return static_cast<int>(i);
    }
    // Answers when no button reports itself active, as for a selected pair that has no button.
    return _ActiveTable;
}

TableView* TableGroup::ViewAt(int index) const {
    if (index < 0 || index >= static_cast<int>(childTable.size())) return nullptr;
    return childTable[static_cast<std::size_t>(index)]->View.Get();
}
