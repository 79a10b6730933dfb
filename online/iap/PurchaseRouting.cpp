/*
 * Chooses the way to pay from the settings' channelType and returns once a way is taken, so one
 * call starts at most one payment.
 */
#include "online/iap/PurchaseRouting.h"

#include <memory>

#include "core/settings/GameSetting.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "online/bridge/AndroidController.h"
#include "online/iap/IAPManager.h"
#include "online/iap/SelectPayTypePanel.h"

namespace PurchaseRouting {

namespace {

constexpr int kQuenwick = 0;
constexpr int kAppStore = 1;
constexpr int kGooglePlay = 2;
constexpr int kTapTap = 3;

}  // namespace

void Buy(const IAP& product) {
    const GameSetting* setting = GameSetting::Instance();
    // Without settings the channel counts as kQuenwick, so the player gets the pay-method panel.
    const int channel = setting ? setting->channelType : kQuenwick;
    if (channel == kAppStore || channel == kGooglePlay) {
        // On a store channel a missing manager is logged and the purchase dropped; it must not
        // fall through to the bridge's payments, which would receive 1 or 2 as the pay method.
        if (IAPManager* store = IAPManager::instance()) {
            store->BuyProduct(product.pay_addr);
        } else {
            Log::E("No store for " + product.pay_addr);
        }
        return;
    }
    if (channel == kQuenwick || channel == kTapTap) {
        auto data = std::make_shared<SelectPayTypePanelData>();
        data->IapItem = product;
        UIMgr::OpenPanel<SelectPayTypePanel>(UILevel::Level2, data);
        return;
    }
    // The payment methods 4 to 18 match the channels of the same number.
    if (AndroidController* bridge = AndroidController::instance()) bridge->ReqPayOrder(channel, product.pay_addr);
}

}  // namespace PurchaseRouting
