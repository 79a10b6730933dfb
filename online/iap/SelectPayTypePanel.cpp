/*
 * Wires the four buttons to their click handlers, fills the sentence that names price and product,
 * and turns a click on a pay method into one order request. The product arrives with the data of
 * OnShow and stays in product_ until Pay hands its pay_addr to the Android bridge. Each click
 * handler ends by closing the panel. ClearUIComponents takes the listeners off again by binding
 * the same object and method a second time, so removal relies on two such binds being equal.
 */
#include "online/iap/SelectPayTypePanel.h"

#include "core/settings/GameInnerSetting.h"
#include "core/settings/LanguageType.h"
#include "core/tables/DocModel.h"
#include "core/tables/TextFormat.h"
#include "engine/core/data/ComponentFields.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/util/UGUIHelper.h"
#include "online/bridge/AndroidController.h"

namespace {

// Pay passes these values on unchanged as the first argument of ReqPayOrder, so renumbering them
// changes what the bridge receives.
constexpr int kAlipay = 0;
constexpr int kWechatPay = 1;
constexpr int kMyCardPay = 2;

using Listener = engine::Button::ClickListener;

}  // namespace

void SelectPayTypePanel::InitUI(const UIDataPtr& data) {
    (void)data;
    UGUIHelper::AddOnClickEvent(alipay.Get(), Listener::Bind(this, &SelectPayTypePanel::OnAlipayClick));
    UGUIHelper::AddOnClickEvent(wechatPay.Get(), Listener::Bind(this, &SelectPayTypePanel::OnWechatPayClick));
    UGUIHelper::AddOnClickEvent(myCardPay.Get(), Listener::Bind(this, &SelectPayTypePanel::OnMyCardPayClick));
    UGUIHelper::AddOnClickEvent(backBtn.Get(), Listener::Bind(this, &SelectPayTypePanel::OnBackClick));
}

void SelectPayTypePanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    // When DataAs yields nothing, product_ keeps its earlier value and the text below is built
    // from that.
    if (auto record = DataAs<SelectPayTypePanelData>(data)) product_ = record->IapItem;
    const int language = GameInnerSetting::Instance().Language();
    // Set both ways on every show, so a language changed between two shows takes effect at the
    // next one.
    if (engine::Button* button = myCardPay.Get()) {
        button->gameObject()->SetActive(language == static_cast<int>(LanguageType::ZH_HK));
    }
    const DocModel& docs = DocModel::Instance();
    // price and pay_name are text ids, not the texts. Their order here must match the pattern: {0}
    // takes the price, {1} the name. The price is looked up in ZH_CN whatever the current language
    // is, the name with the lookup's default.
    const std::string values[] = {docs.GetDocFastById(product_.price, static_cast<int>(LanguageType::ZH_CN)),
                                  docs.GetDocFastById(product_.pay_name)};
    if (engine::Text* text = content.Get()) text->SetText(FormatText(kContentPattern, values));
}

// The request goes out before the close, and nothing here waits for its outcome.
void SelectPayTypePanel::Pay(int payMethod) {
    const std::string productId = product_.pay_addr;
    if (AndroidController* bridge = AndroidController::instance()) bridge->ReqPayOrder(payMethod, productId);
    UIMgr::ClosePanel<SelectPayTypePanel>();
}

void SelectPayTypePanel::OnAlipayClick() { Pay(kAlipay); }
void SelectPayTypePanel::OnWechatPayClick() { Pay(kWechatPay); }
void SelectPayTypePanel::OnMyCardPayClick() { Pay(kMyCardPay); }
void SelectPayTypePanel::OnBackClick() { UIMgr::ClosePanel<SelectPayTypePanel>(); }

void SelectPayTypePanel::ClearUIComponents() {
    // These pairs must mirror InitUI: a button wired there needs a row here, or its listener stays
    // on after the panel has let go of it.
    const std::pair<engine::Ref<engine::Button>*, Listener> wired[] = {
        {&alipay, Listener::Bind(this, &SelectPayTypePanel::OnAlipayClick)},
        {&wechatPay, Listener::Bind(this, &SelectPayTypePanel::OnWechatPayClick)},
        {&myCardPay, Listener::Bind(this, &SelectPayTypePanel::OnMyCardPayClick)},
        {&backBtn, Listener::Bind(this, &SelectPayTypePanel::OnBackClick)},
    };
    for (const auto& [button, listener] : wired) {
        // The listener comes off while the reference still leads to the button; clearing the
        // reference first would leave nothing to remove it from.
        if (engine::Button* target = button->Get()) UGUIHelper::RemoveListener(target, listener);
        *button = nullptr;
    }
    content = nullptr;
}

void SelectPayTypePanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    // An event that reaches the panel is logged as an error and dropped.
    Log::E("SelectPayTypePanel does not take messages: " + std::to_string(eventId));
}

void SelectPayTypePanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("backBtn", backBtn);
    fields.ReadRef("alipay", alipay);
    fields.ReadRef("wechatPay", wechatPay);
    fields.ReadRef("myCardPay", myCardPay);
    fields.ReadRef("content", content);
}
