/*
 * Sells one item for wood: showing the panel fills in texts and price, and a tap on buy checks the
 * wood and sends a single request. The isSending flag ties the rest together, as it is set before
 * the request and cleared either by the grant or when the waiting overlay goes. Only a grant
 * closes the panel and announces BuyWife; a failed request leaves it open for another try.
 */
#include "screens/iap/BuyFetarrowPanel.h"

#include "core/game/GameManager.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/tables/ConstDataModel.h"
#include "core/tables/DocModel.h"
#include "engine/core/data/ComponentFields.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "framework/message/MessageTips.h"
#include "framework/util/UGUIHelper.h"

namespace {

using Listener = engine::Button::ClickListener;

constexpr engine::Color kTooDear{0.86f, 0.16f, 0.12f, 1.0f};
constexpr engine::Color kAffordable{0.18f, 0.6f, 0.22f, 1.0f};

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* target = text.Get()) target->SetText(value);
}

// A missing resources system counts as no wood, so with a price above 0 the purchase is refused.
int Wood() {
    ResourcesSystem* resources = ResourcesSystem::Instance();
    return resources ? resources->Wooden : 0;
}

}  // namespace

int BuyFetarrowPanel::Price() const { return ConstDataModel::Instance().GetInt(kPriceConstant); }

void BuyFetarrowPanel::InitUI(const UIDataPtr& data) {
    (void)data;
    // Each listener is bound to the same object and method again in ClearUIComponents, where it is
    // removed; the two places have to be changed together.
    UGUIHelper::AddOnClickEvent(buyBtn.Get(), Listener::Bind(this, &BuyFetarrowPanel::OnBuyClick));
    UGUIHelper::AddOnClickEvent(backBtn.Get(), Listener::Bind(this, &BuyFetarrowPanel::OnBackClick));
    // The request's overlay goes first thing in every answer and at its
    // time-out: a request still marked as sending then has failed.
    RegisterEvent(GameSystemEvents::OnPanelHide, OnEvent::Bind(this, &BuyFetarrowPanel::OnPanelGone));
    // The overlay may be hidden or closed, so both events lead to the same handler; clearing the
    // flag twice does no harm.
    RegisterEvent(GameSystemEvents::OnPanelClose, OnEvent::Bind(this, &BuyFetarrowPanel::OnPanelGone));
}

void BuyFetarrowPanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    const DocModel& docs = DocModel::Instance();
    SetText(itemname, docs.GetDocFastById(kNameDoc));
    SetText(itemdesc, docs.GetDocFastById(kDescDoc));
    const int price = Price();
    SetText(count, std::to_string(price));
    // Having exactly the price is enough: at a price of 100, 99 wood shows red and 100 green. The
    // colour is set only on showing, so it does not follow later changes in the wood.
    if (engine::Text* text = count.Get()) text->SetColor(Wood() < price ? kTooDear : kAffordable);
}

void BuyFetarrowPanel::OnBuyClick() {
    // Wood is read again here because it may have changed since the price was coloured.
    if (Wood() < Price()) {
        MessageBox::Show(DocModel::Instance().GetDocFastById(kNotEnoughWoodDoc));
        return;
    }
    if (isSending) return;
    GameManager* game = GameManager::Instance();
    if (!game) return;
    // Set before the request goes out. If it were set afterwards, a grant that came back at once
    // would clear it first and leave it stuck at true.
    isSending = true;
    Log::I("[ BuyFetarrowPanel:] asks for the mate");
    // The callback holds a Ref instead of a bare this and tests it, since the panel may be gone by
    // the time the answer comes.
    game->RequestGetFemaleTarrow([self = engine::Ref<BuyFetarrowPanel>(this)] {
        if (BuyFetarrowPanel* panel = self.Get()) panel->OnGranted();
    });
}

// Reached only through a grant. No wood is subtracted here; BuyWife tells the rest of the game
// about the purchase.
void BuyFetarrowPanel::OnGranted() {
    UIMgr::ClosePanel<BuyFetarrowPanel>();
    isSending = false;
    KEventSystem::SendEvent(GameSystemEvents::BuyWife);
    MessageTips::Show(kBoughtDoc);
}

// Hears of every panel that reports hiding or closing, so the name decides: "ServerLoadingPanel"
// frees the buy button, while another name or a payload without a string changes nothing.
void BuyFetarrowPanel::OnPanelGone(int key, const engine::Payload& param) {
    (void)key;
    const std::optional<std::string> name = engine::PayloadGet<std::string>(param, 0);
    // A grant's completion runs right after its overlay went and closes the
    // panel; without one the request failed and may be tried again.
    if (name && *name == kOverlayName) isSending = false;
}

void BuyFetarrowPanel::OnBackClick() { UIMgr::ClosePanel<BuyFetarrowPanel>(); }

// The listeners are removed while the references still lead to the buttons; once those are set to
// null there would be nothing to remove them from.
void BuyFetarrowPanel::ClearUIComponents() {
    if (engine::Button* button = buyBtn.Get()) {
        UGUIHelper::RemoveListener(button, Listener::Bind(this, &BuyFetarrowPanel::OnBuyClick));
    }
    if (engine::Button* button = backBtn.Get()) {
        UGUIHelper::RemoveListener(button, Listener::Bind(this, &BuyFetarrowPanel::OnBackClick));
    }
    backBtn = nullptr;
    desc = nullptr;
    itemname = nullptr;
    itemdesc = nullptr;
    count = nullptr;
    buyBtn = nullptr;
}

void BuyFetarrowPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E("[ BuyFetarrowPanel:] does not take messages: " + std::to_string(eventId));
}

void BuyFetarrowPanel::Deserialize(const engine::ComponentFields& fields) {
    // The base class reads its own fields first; the names below have to match the template's
    // field names exactly.
    UIPanel::Deserialize(fields);
    fields.ReadRef("backBtn", backBtn);
    fields.ReadRef("desc", desc);
    fields.ReadRef("itemname", itemname);
    fields.ReadRef("itemdesc", itemdesc);
    fields.ReadRef("count", count);
    fields.ReadRef("buyBtn", buyBtn);
}
