#pragma once
// The Tarrow's mate for wood (constant 1056): her price, red while the wood
// does not reach it; the buy button asks the server through the mate's
// "watchAd" and, once granted, closes with BuyWife and a toast. A request
// runs at most once at a time; when it fails or times out (the waiting
// overlay goes without the grant) the button works again.
//
// Template fields (references): "backBtn", "desc", "itemname", "itemdesc",
// "count" (texts), "buyBtn".
#include <string_view>

#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Text.h"
#include "framework/panel/UIPanel.h"

class BuyFetarrowPanelData : public UIPanelData {};

class BuyFetarrowPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "BuyFetarrowPanel";
    static constexpr int kPriceConstant = 1056;
    static constexpr int kNameDoc = 401004;
    static constexpr int kDescDoc = 402004;
    static constexpr int kNotEnoughWoodDoc = 611;
    static constexpr int kBoughtDoc = 571;
    static constexpr std::string_view kOverlayName = "ServerLoadingPanel";

    bool isSending = false;
    engine::Ref<engine::Button> backBtn;
    engine::Ref<engine::Text> desc;
    engine::Ref<engine::Text> itemname;
    engine::Ref<engine::Text> itemdesc;
    engine::Ref<engine::Text> count;
    engine::Ref<engine::Button> buyBtn;

    void OnBuyClick();
    void OnBackClick();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void OnShow(const UIDataPtr& data) override;
    void ClearUIComponents() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;

private:
    void OnGranted();
    void OnPanelGone(int key, const engine::Payload& param);
    int Price() const;
};
