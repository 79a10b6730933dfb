#pragma once
// The monthly card's confirmation: its price on the buy button's line, the
// purchase routed by channel, and the panel closed once the card is bought.
//
// Template fields (references): "backBtn", "title", "content", "item"
// (image), "buyBtn", "desc" (text).
#include <functional>
#include <string_view>

#include "core/tables/rows/IAP.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/panel/UIPanel.h"

class BuyMonthlyPanelData : public UIPanelData {
public:
    IAP iapItem;
    std::function<void()> callback;  // never run
};

class BuyMonthlyPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "BuyMonthlyPanel";

    engine::Ref<engine::Button> backBtn;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> content;
    engine::Ref<engine::Image> item;
    engine::Ref<engine::Button> buyBtn;
    engine::Ref<engine::Text> desc;

    void OnBuyClick();
    void OnBackClick();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void OnShow(const UIDataPtr& data) override;
    void ClearUIComponents() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;

private:
    void OnBuyIAPSuccess(int key, const engine::Payload& param);
    std::shared_ptr<BuyMonthlyPanelData> _Data;
};
