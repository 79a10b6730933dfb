/*
 * Carries a purchase from the buy request to the store and its receipt on to the game server.
 * BuyProduct goes straight to the store or first asks the server with a check order, whose
 * completion then starts the store purchase. The store reports through one process-wide listener
 * to the component alive at that moment, which sends the receipt off and confirms the purchase
 * from the server's answer. InitializePurchasing must have succeeded before a purchase can start;
 * the controller pointers are static and so outlast the component.
 */
#include "online/iap/IAPManager.h"

#include "core/game/GameManager.h"
#include "core/tables/DocModel.h"
#include "core/tables/models/IAPModel.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "online/iap/IapAnswers.h"
#include "online/server/ActionOverlay.h"
#include "online/server/ServerLoadingPanel.h"
#include "online/server/ServerLoadingPanelData.h"
#include "online/server/ServerManager.h"

namespace {

using engine::host::PurchaseService;

// Stands in the pay method's place when an order is requested only as a check; BuyProduct's
// completion ignores both the transaction id and the order it receives.
constexpr int kStoreCheck = -1;

int PayTypeOfPlatform() {
    // The desktop stands in for the Android build.
    return 1;
}

// The service holds a plain pointer to its listener: this one lives for the
// process and passes each report to the component alive at the time.
class Listener final : public engine::host::StoreListener {
public:
    void OnInitialized() override {
        if (IAPManager* manager = IAPManager::instance()) {
            manager->OnInitialized(PurchaseService::Current());
        } else {
            // With no component alive the statics are set directly, so that a later component
            // finds the store initialised and its InitializePurchasing returns at once.
            IAPManager::m_StoreController = PurchaseService::Current();
            IAPManager::m_StoreExtensionProvider = PurchaseService::Current();
        }
    }
    void OnInitializeFailed(engine::host::InitializationFailureReason reason) override {
        if (IAPManager* manager = IAPManager::instance()) manager->OnInitializeFailed(reason);
    }
    engine::host::PurchaseProcessingResult ProcessPurchase(const engine::host::StoreProduct& product) override {
        if (IAPManager* manager = IAPManager::instance()) return manager->ProcessPurchase(product);
        // Nobody can have the receipt checked at this moment, so the purchase stays unconfirmed.
        return engine::host::PurchaseProcessingResult::Pending;
    }
    void OnPurchaseFailed(const engine::host::StoreProduct& product,
                          engine::host::PurchaseFailureReason reason) override {
        if (IAPManager* manager = IAPManager::instance()) manager->OnPurchaseFailed(product, reason);
    }
};

Listener& TheListener() {
    static Listener listener;
    return listener;
}

void ShowAndLog(const std::string& text) {
    Log::I(text);
    MessageBox::Show(text);
}

}  // namespace

void IAPManager::Awake() { instance_ = this; }

void IAPManager::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

void IAPManager::ResetForTests() {
    m_StoreController = nullptr;
    m_StoreExtensionProvider = nullptr;
}

void IAPManager::InitializePurchasing() {
    // A repeated call ends here. After the service was replaced IsInitialized is false, and the
    // products are registered again with the new one.
    if (IsInitialized()) return;
    PurchaseService* service = PurchaseService::Current();
    if (!service) {
        OnInitializeFailed(engine::host::InitializationFailureReason::PurchasingUnavailable);
        return;
    }
    std::vector<engine::host::ProductDefinition> products;
    for (const IAP& row : IAPModel::Instance().GetIAPList()) {
        // The row's pay_addr becomes the store's product id, the same key that WithID looks up
        // later. The type is cast as it stands, so the table's numbers must match the values of
        // ProductType.
        products.push_back({row.pay_addr, static_cast<engine::host::ProductType>(row.type)});
    }
    service->Initialize(std::move(products), &TheListener());
}

void IAPManager::OnInitialized(PurchaseService* controller) {
    Log::I("OnInitialized: PASS");
    m_StoreController = controller;
    m_StoreExtensionProvider = controller;
}

void IAPManager::OnInitializeFailed(engine::host::InitializationFailureReason reason) {
    Log::I(std::string("OnInitializeFailed InitializationFailureReason:") + engine::host::ReasonName(reason));
}

void IAPManager::BuyProduct(const std::string& productId) {
    const GameManager* game = GameManager::Instance();
    // Only an id_verify_state of 1 skips the check order; with another value, or without a
    // GameManager, the server is asked first.
    if (game && game->id_verify_state == 1) {
        BuyProductID(productId);
        return;
    }
    // The server's payment limits may refuse the purchase before the store starts it.
    ServerManager* server = ServerManager::Instance();
    if (!server) return;
    // The answer may come after this component is gone, so the callback holds a Ref instead of a
    // bare this and does nothing once Get returns null.
    engine::Ref<IAPManager> self(this);
    server->ReqOrder(kStoreCheck, productId, [self, productId](const std::string&, const std::string&) {
        if (IAPManager* manager = self.Get()) manager->BuyProductID(productId);
    });
}

void IAPManager::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        ShowAndLog("BuyProductID FAIL. Not initialized.");
        return;
    }
    // Passing IsInitialized means that the controller is set and is the current service, so it
    // needs no null check here.
    const engine::host::StoreProduct* product = m_StoreController->WithID(productId);
    if (!product || !product->availableToPurchase) {
        ShowAndLog(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
        return;
    }
    // The overlay opens before the purchase is started, so it is already up when the store reports
    // a result.
    auto overlay = std::make_shared<ServerLoadingPanelData>();
    overlay->duration = kOverlaySeconds;
    UIMgr::OpenPanel<ServerLoadingPanel>(UILevel::AlwayTop, overlay);
    Log::I("Purchasing product asychronously: '" + productId + "'");
    m_StoreController->InitiatePurchase(productId);
}

engine::host::PurchaseProcessingResult IAPManager::ProcessPurchase(const engine::host::StoreProduct& product) {
    ServerManager* server = ServerManager::Instance();
    if (!server) return engine::host::PurchaseProcessingResult::Pending;
    // The callbacks can run after this call has returned, so they capture a copy of the id and not
    // the product reference.
    const std::string productId = product.definition.id;
    // The receipt pays for the product: it goes to the server and nowhere else.
    Log::I("ProcessPurchase: PASS. Product: '" + productId + "'");
    // The first callback runs on a grant: it confirms to the store, hides the overlay and
    // announces the purchase. The second runs for a receipt granted earlier and only confirms,
    // since the effect must not be applied twice. On other failures neither runs and the purchase
    // stays pending.
    server->ReqVerifyReceipt(
        PayTypeOfPlatform(), productId, product.receipt,
        [productId](int innerId) {
            if (PurchaseService* service = m_StoreController) service->ConfirmPendingPurchase(productId);
            ActionOverlay::Hide();
            KEventSystem::SendEvent(GameSystemEvents::BuyIAPSuccess, {innerId});
        },
        [productId] {
            if (PurchaseService* service = m_StoreController) service->ConfirmPendingPurchase(productId);
        });
    // The outcome arrives through the callbacks, so the store is told to wait for
    // ConfirmPendingPurchase.
    return engine::host::PurchaseProcessingResult::Pending;
}

void IAPManager::OnPurchaseFailed(const engine::host::StoreProduct& product,
                                  engine::host::PurchaseFailureReason reason) {
    ActionOverlay::Hide();
    Log::I("OnPurchaseFailed: FAIL. Product: '" + product.definition.id +
           "', PurchaseFailureReason: " + engine::host::ReasonName(reason));
    MessageBox::Show(DocModel::Instance().GetDocFastById(IapAnswers::kPurchaseFailedDoc));
}

void IAPManager::RestorePurchases() { Log::I("RestorePurchases FAIL. Not supported on this platform."); }

void IAPManager::CheckPurchases() { Log::I("CheckPurchases FAIL. Not supported on this platform."); }
