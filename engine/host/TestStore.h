#pragma once
// The desktop's test store: sells the registered products through the host's
// purchase sheet (buy, cancel, fail) and hands back a receipt signed with the
// test store's key, which the game server checks with the same key:
//   {"Store": "DesktopTestStore", "TransactionID": "<id>",
//    "Payload": "<{"productId", "transactionId", "purchaseTime"}>",
//    "Signature": "<HMAC-SHA-256 of Payload, hex>"}
// Without a key it does not initialise. Purchases stay pending until
// confirmed and are reported again at the next initialisation.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/host/HostDialogs.h"
#include "engine/host/PurchaseService.h"

namespace engine::host {

class TestStore : public PurchaseService {
public:
    // now: Unix seconds, for the receipts' purchase time.
    TestStore(std::string storeKey, std::shared_ptr<HostDialogs> dialogs, std::function<long long()> now = {});

    void Initialize(std::vector<ProductDefinition> products, StoreListener* listener) override;
    const StoreProduct* WithID(const std::string& productId) const override;
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const std::string& productId) override;

    bool IsPending(const std::string& productId) const { return pending_.contains(productId); }
    static constexpr const char* kStoreName = "DesktopTestStore";

private:
    std::string Receipt(const std::string& productId, const std::string& transaction) const;

    std::string key_;
    std::shared_ptr<HostDialogs> dialogs_;
    std::function<long long()> now_;
    StoreListener* listener_ = nullptr;
    std::map<std::string, StoreProduct> products_;
    std::set<std::string> pending_;
    bool asking_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine::host
