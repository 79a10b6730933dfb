#pragma once
// The platform's in-app purchase service: products registered by id and
// kind, initialisation with a listener, a purchase started by product id,
// the product's receipt, and a purchase reported as pending until the game
// confirms it after its server's check. A purchase left pending is reported
// again when the service is next initialised. Restore exists on the phone
// platforms and is not offered here.
//
// One service is installed for the process (the desktop's test store, or
// none); its listener outlives restarts of the game, as the platform's does.
#include <memory>
#include <string>
#include <vector>

namespace engine::host {

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

struct StoreProduct {
    ProductDefinition definition;
    bool availableToPurchase = true;
    // The last purchase's receipt and transaction; empty when none.
    std::string receipt;
    std::string transactionID;
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
enum class PurchaseProcessingResult { Complete, Pending };

const char* ReasonName(InitializationFailureReason reason);
const char* ReasonName(PurchaseFailureReason reason);

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
};

class PurchaseService {
public:
    virtual ~PurchaseService() = default;

    // Answers on the listener, which must outlive the service's use.
    virtual void Initialize(std::vector<ProductDefinition> products, StoreListener* listener) = 0;
    // Null for a product that is not registered.
    virtual const StoreProduct* WithID(const std::string& productId) const = 0;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    virtual void ConfirmPendingPurchase(const std::string& productId) = 0;

    static void Install(std::shared_ptr<PurchaseService> service);
    // Null when this platform has no store.
    static PurchaseService* Current();
};

}  // namespace engine::host
