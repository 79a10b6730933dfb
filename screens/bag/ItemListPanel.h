#pragma once
// An item picker: the owned items after a "nothing" row, one selected; the
// back button hands the selected item id (-1 for nothing) to the caller and
// hides the panel. Nothing in the game opens it.
//
// Template fields (references): "itemList" (recycling list view, cell
// template "LoopListItem"), "backBtn" (button).
#include <functional>
#include <string_view>
#include <vector>

#include "core/records/Attachment.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/scroll/RecyclingListView.h"
#include "framework/panel/UIPanel.h"

class ItemListPanelData : public UIPanelData {
public:
    std::vector<Attachment> itemList;
    int selected = -1;
    std::function<void(int)> callback;
};

class ItemListPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "ItemListPanel";
    static constexpr std::string_view kCellTemplate = "LoopListItem";

    engine::Ref<engine::RecyclingListView> itemList;
    engine::Ref<engine::Button> backBtn;

    int SelectedIndex() const { return mSelected; }
    const std::vector<Attachment>& Rows() const { return mRows; }

    void OnItemClick(int index, const std::any& clickData);
    void OnBackBtnClick();
    engine::ListCell* ProvideRow(engine::RecyclingListView& list, int index);

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void OnShow(const UIDataPtr& data) override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;
    void ClearUIComponents() override;

private:
    std::vector<Attachment> mRows;
    int mSelected = 0;
    std::function<void(int)> mCallback;
};
