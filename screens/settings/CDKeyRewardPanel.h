#pragma once
// What a gift code brought: its name and up to four of its items, each in a
// bag cell; cells without an item are hidden. OK closes the panel.
//
// Template fields (references): "title", "oK", "bagListItem1" ..
// "bagListItem4" (the bag's cells, shown with an Attachment each).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/Attachment.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Text.h"
#include "framework/panel/UIPanel.h"
#include "framework/widgets/ItemDataView.h"

class CDKeyRewardPanelData : public UIPanelData {
public:
    std::string title;
    std::vector<Attachment> items;
};

class CDKeyRewardPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "CDKeyRewardPanel";
    static constexpr int kCellCount = 4;

    std::vector<engine::Ref<ItemDataView>> itemList;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Button> oK;
    engine::Ref<ItemDataView> bagListItem1;
    engine::Ref<ItemDataView> bagListItem2;
    engine::Ref<ItemDataView> bagListItem3;
    engine::Ref<ItemDataView> bagListItem4;

    std::shared_ptr<CDKeyRewardPanelData> _Data;

    void OnOKBtnClick();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void OnShow(const UIDataPtr& data) override;
    void ClearUIComponents() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;
};
