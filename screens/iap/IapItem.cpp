/*
 * Shows one IAP row in a list cell and starts its purchase. SetItemData copies the row into
 * iapItem and redraws the cell from it; a later click in OnBuylick acts on that copy, so what is
 * bought is the row last shown. The click listener lives from Awake to OnDestroy and thus outlasts
 * changes of row.
 */
#include "screens/iap/IapItem.h"

#include <memory>

#include "core/audio/AudioManager.h"
#include "core/game/GameManager.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/LanguageType.h"
#include "core/tables/DocModel.h"
#include "engine/core/data/ComponentFields.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/manager/UIMgr.h"
#include "framework/util/UGUIHelper.h"
#include "online/iap/IapAnswers.h"
#include "online/iap/PurchaseRouting.h"
#include "screens/iap/BuyMonthlyPanel.h"

namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* target = text.Get()) target->SetText(value);
}

// False as well while there is no GameManager or no game info, so the product then stays on sale.
bool HasMate() {
    const GameManager* game = GameManager::Instance();
    return game && game->GameInfo && game->GameInfo->HasWife;
}

}  // namespace

void IapItem::Awake() {
    ItemDataView::Awake();
    UGUIHelper::AddOnClickEvent(buyBtn.Get(), engine::Button::ClickListener::Bind(this, &IapItem::OnBuylick));
}

void IapItem::OnDestroy() {
    if (engine::Button* button = buyBtn.Get()) {
        // The listener is bound anew from the same object and method, so removal depends on those
        // two matching the pair used in Awake.
        UGUIHelper::RemoveListener(button, engine::Button::ClickListener::Bind(this, &IapItem::OnBuylick));
    }
    ItemDataView::OnDestroy();
}

void IapItem::SetItemData(const std::any& data, int index, int curIdx) {
    ItemDataView::SetItemData(data, index, curIdx);
    // The pointer form of any_cast gives null for another type instead of throwing; the cell then
    // keeps its former row.
    const IAP* row = std::any_cast<IAP>(&data);
    if (!row) return;
    iapItem = *row;
    const DocModel& docs = DocModel::Instance();
    const int language = GameInnerSetting::Instance().Language();
    SetText(itemName, docs.GetDocFastById(iapItem.pay_name));
    SetText(itemDesc, docs.GetDocFastById(iapItem.desc));
    // Under ZH_HK the price is taken from the EN_US text; other languages use their own.
    SetText(itemPrice, language == static_cast<int>(LanguageType::ZH_HK)
                           ? docs.GetDocFastById(iapItem.price, static_cast<int>(LanguageType::EN_US))
                           : docs.GetDocFastById(iapItem.price));
    if (engine::Image* icon = itemIcon.Get()) {
        AtlasManager* atlases = AtlasManager::Instance();
        icon->SetSprite(atlases ? atlases->GetIconById(iapItem.icon) : nullptr);
        icon->SetNativeSize();
    }
    engine::Button* button = buyBtn.Get();
    // The button is enabled first because a reused cell may still be disabled from showing the
    // owned mate; the check below then disables it again where needed.
    if (button) button->SetInteractable(true);
    if (iapItem.innerId == IapAnswers::kMateProduct && HasMate()) {
        if (button) button->SetInteractable(false);
        SetText(itemPrice, docs.GetDocFastById(kOwnedDoc));
    }
}

void IapItem::OnBuylick() {
    // The monthly card is not bought here: its row is handed to the confirmation panel, and the
    // return skips both the sound and the direct purchase.
    if (iapItem.innerId == IapAnswers::kMonthlyCardProduct) {
        auto data = std::make_shared<BuyMonthlyPanelData>();
        data->iapItem = iapItem;
        UIMgr::OpenPanel<BuyMonthlyPanel>(UILevel::Level2, data);
        return;
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayShot("Alt_14");
    PurchaseRouting::Buy(iapItem);
}

void IapItem::Deserialize(const engine::ComponentFields& fields) {
    ItemDataView::Deserialize(fields);
    fields.ReadRef("buyBtn", buyBtn);
    fields.ReadRef("itemName", itemName);
    fields.ReadRef("itemDesc", itemDesc);
    fields.ReadRef("itemPrice", itemPrice);
    fields.ReadRef("itemIcon", itemIcon);
}
