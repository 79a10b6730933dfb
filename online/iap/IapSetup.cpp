/*
 * Links the purchase code to the engine's component registry and to the bridge's two static
 * callbacks, so it must run before scenes that name these components are loaded.
 */
#include "online/iap/IapSetup.h"

#include "engine/core/data/ComponentRegistry.h"
#include "online/bridge/AndroidController.h"
#include "online/iap/IAPManager.h"
#include "online/iap/PayResults.h"
#include "online/iap/SelectPayTypePanel.h"
#include "online/server/ServerManager.h"

void InstallIapHooks() {
    engine::ComponentRegistry::Register<IAPManager>("IAPManager");
    engine::ComponentRegistry::Register<SelectPayTypePanel>("SelectPayTypePanel");
    engine::ComponentRegistry::Register<PayTypeBtn>("PayTypeBtn");
    // The server is looked up at each request and not captured at start-up; without one the
    // request is dropped and done is not run.
    AndroidController::orderRequester = [](int payMethod, const std::string& productId,
                                           ServerManager::OrderDone done) {
        if (ServerManager* server = ServerManager::Instance()) server->ReqOrder(payMethod, productId, std::move(done));
    };
    AndroidController::payResultHandler = PayResults::Handle;
}
