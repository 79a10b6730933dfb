#pragma once
// One product of the shop: name, description, price and icon; the buy
// button opens the monthly card's confirmation or routes the purchase. The
// mate, once she lives with the player, shows "Owned" and cannot be bought.
//
// Template fields: those of ItemDataView, "buyBtn", "itemName", "itemDesc",
// "itemPrice" (texts), "itemIcon" (image).
#include "core/tables/rows/IAP.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/widgets/ItemDataView.h"

class IapItem : public ItemDataView {
public:
    static constexpr int kOwnedDoc = 4;

    IAP iapItem;
    engine::Ref<engine::Button> buyBtn;
    engine::Ref<engine::Text> itemName;
    engine::Ref<engine::Text> itemDesc;
    engine::Ref<engine::Text> itemPrice;
    engine::Ref<engine::Image> itemIcon;

    // Data: an IAP row.
    void SetItemData(const std::any& data, int index, int curIdx) override;
    void OnBuylick();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};
