/*
 * Shows one purchasable item and starts its purchase. The item comes in with the data on showing
 * and is kept in _Data, which the buy button then passes to PurchaseRouting. The panel does not
 * wait for a result from that call; it closes when the BuyIAPSuccess event names the monthly card,
 * or when the back button is tapped.
 */
#include "screens/iap/BuyMonthlyPanel.h"

#include "core/audio/AudioManager.h"
#include "core/tables/DocModel.h"
#include "engine/core/data/ComponentFields.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/util/UGUIHelper.h"
#include "online/iap/IapAnswers.h"
#include "online/iap/PurchaseRouting.h"

using Listener = engine::Button::ClickListener;

void BuyMonthlyPanel::InitUI(const UIDataPtr& data) {
    (void)data;
    // Registered on set-up, so a success that is announced while the panel exists is heard even if
    // the purchase was begun elsewhere.
    RegisterEvent(GameSystemEvents::BuyIAPSuccess, OnEvent::Bind(this, &BuyMonthlyPanel::OnBuyIAPSuccess));
    UGUIHelper::AddOnClickEvent(buyBtn.Get(), Listener::Bind(this, &BuyMonthlyPanel::OnBuyClick));
    UGUIHelper::AddOnClickEvent(backBtn.Get(), Listener::Bind(this, &BuyMonthlyPanel::OnBackClick));
}

void BuyMonthlyPanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    // Data of another type, or none, leaves the earlier record in place, so showing the panel
    // again without data keeps the last item.
    if (auto record = DataAs<BuyMonthlyPanelData>(data)) _Data = record;
    // On a first showing without data an empty record stands in, so the lines below can read
    // iapItem without a null check.
    if (!_Data) _Data = std::make_shared<BuyMonthlyPanelData>();
    // The price field is used here as a document id: the text printed is the one found under that
    // id, not the number itself.
    if (engine::Text* text = desc.Get()) text->SetText(DocModel::Instance().GetDocFastById(_Data->iapItem.price));
    if (engine::Image* icon = item.Get()) {
        AtlasManager* atlases = AtlasManager::Instance();
        // Without an atlas manager the sprite is set to null, so an icon from an earlier item does
        // not stay on show.
        icon->SetSprite(atlases ? atlases->GetIconById(_Data->iapItem.icon) : nullptr);
    }
}

// Starting the purchase leaves the panel open, since it may still fail or be given up;
// OnBuyIAPSuccess does the closing.
void BuyMonthlyPanel::OnBuyClick() {
    // _Data is filled in OnShow, so before the first showing there is no item to buy.
    if (!_Data) return;
    Log::I("[ BuyMonthlyPanel:] buy " + _Data->iapItem.pay_addr);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayShot("Alt_14");
    PurchaseRouting::Buy(_Data->iapItem);
}

void BuyMonthlyPanel::OnBackClick() { UIMgr::ClosePanel<BuyMonthlyPanel>(); }

void BuyMonthlyPanel::OnBuyIAPSuccess(int key, const engine::Payload& param) {
    (void)key;
    const std::optional<int> innerId = engine::PayloadGet<int>(param, 0);
    // An empty optional never equals a number, so a payload without an id leaves the panel open,
    // as does the success of another product.
    if (innerId == IapAnswers::kMonthlyCardProduct) UIMgr::ClosePanel<BuyMonthlyPanel>();
}

// Removes the listeners added in InitUI, and has to do so before the button references are cleared
// below.
void BuyMonthlyPanel::ClearUIComponents() {
    if (engine::Button* button = buyBtn.Get()) {
        UGUIHelper::RemoveListener(button, Listener::Bind(this, &BuyMonthlyPanel::OnBuyClick));
    }
    if (engine::Button* button = backBtn.Get()) {
        UGUIHelper::RemoveListener(button, Listener::Bind(this, &BuyMonthlyPanel::OnBackClick));
    }
    backBtn = nullptr;
    title = nullptr;
    content = nullptr;
    item = nullptr;
    buyBtn = nullptr;
    desc = nullptr;
}

void BuyMonthlyPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E("[ BuyMonthlyPanel:] does not take messages: " + std::to_string(eventId));
}

void BuyMonthlyPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("backBtn", backBtn);
    fields.ReadRef("title", title);
    fields.ReadRef("content", content);
    fields.ReadRef("item", item);
    fields.ReadRef("buyBtn", buyBtn);
    fields.ReadRef("desc", desc);
}
