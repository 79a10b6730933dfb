#pragma once
// The pay-method choice: Alipay, WeChat Pay and, in traditional Chinese,
// MyCard, each ordering the product at the game server and handing the
// order to the host's payment; the back button closes it.
//
// Template fields (references): "backBtn", "alipay", "wechatPay",
// "myCardPay" (buttons), "content" (text).
#include <string_view>

#include "core/tables/rows/IAP.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Text.h"
#include "framework/panel/UIElement.h"
#include "framework/panel/UIPanel.h"

class SelectPayTypePanelData : public UIPanelData {
public:
    IAP IapItem;
};

class SelectPayTypePanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "SelectPayTypePanel";
    static constexpr const char* kContentPattern = "您将花费{0}购买{1}";

    engine::Ref<engine::Button> backBtn;
    engine::Ref<engine::Button> alipay;
    engine::Ref<engine::Button> wechatPay;
    engine::Ref<engine::Button> myCardPay;
    engine::Ref<engine::Text> content;

    void OnAlipayClick();
    void OnWechatPayClick();
    void OnMyCardPayClick();
    void OnBackClick();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void OnShow(const UIDataPtr& data) override;
    void ClearUIComponents() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;

private:
    void Pay(int payMethod);
    IAP product_;
};

// A pay-method button; the panel wires it.
class PayTypeBtn : public UIElement {
public:
    std::string ComponentName() const override { return "PayTypeBtn"; }
};
