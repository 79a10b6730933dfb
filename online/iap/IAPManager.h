#pragma once
// The store side of purchases: registers every product of the IAP table with
// the platform's purchase service once per run, buys a product there, has
// the game server check each receipt and confirms the purchase to the
// service only after the server granted it (a purchase whose check failed
// stays pending and is reported again at the next initialisation).
//
// The service and its listener are the process's: they survive a restart of
// the game, while the component (in the main scene) does not.
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/host/PurchaseService.h"

class IAPManager : public engine::Component {
public:
    static IAPManager* instance() { return instance_.Get(); }

    // The purchase service once initialised; its extensions are the same
    // object on the desktop.
    static inline engine::host::PurchaseService* m_StoreController = nullptr;
    static inline engine::host::PurchaseService* m_StoreExtensionProvider = nullptr;
    // A service replaced since (a new desktop host) counts as not initialised.
    static bool IsInitialized() {
        return m_StoreController && m_StoreExtensionProvider &&
               m_StoreController == engine::host::PurchaseService::Current();
    }

    static constexpr int kOverlaySeconds = 30;

    void InitializePurchasing();
    void BuyProduct(const std::string& productId);
    // Restores earlier purchases where the platform keeps them (not on this one).
    void RestorePurchases();
    void CheckPurchases();

    // The purchase service's listener operations.
    void OnInitialized(engine::host::PurchaseService* controller);
    void OnInitializeFailed(engine::host::InitializationFailureReason reason);
    engine::host::PurchaseProcessingResult ProcessPurchase(const engine::host::StoreProduct& product);
    void OnPurchaseFailed(const engine::host::StoreProduct& product, engine::host::PurchaseFailureReason reason);

    // Drops the service's state (tests, a new process's state).
    static void ResetForTests();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BuyProductID(const std::string& productId);

    static inline engine::Ref<IAPManager> instance_;
};
