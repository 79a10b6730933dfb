/*
 * Plays a store whose purchases are decided in a dialog and then wait for the game's confirmation.
 * Initialize registers products and the listener; without a listener InitiatePurchase does
 * nothing. A bought product gets a transaction and a signed receipt, enters pending_ and goes to
 * the listener, which either completes it at once or leaves it for ConfirmPendingPurchase. Pending
 * ids live in this object's memory, so they are reported again only when the same store is
 * initialised again.
 */
#include "engine/host/TestStore.h"

#include <nlohmann/json.hpp>
#include <sodium.h>

#include <array>
#include <chrono>

#include "engine/base/LogSink.h"
#include "engine/crypto/MessageMac.h"
#include "engine/crypto/SodiumInit.h"

namespace engine::host {

namespace {

void Log(const std::string& line) { LogSink::Write(LogSeverity::Info, "[TestStore] " + line); }

std::string NewTransaction() {
    // libsodium has to be initialised before its random generator is used.
    engine::crypto::EnsureSodium();
    std::array<unsigned char, 12> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    // 12 bytes make 24 hex digits, and the 25th place holds the terminating zero that
    // sodium_bin2hex writes.
    std::array<char, 25> hex{};
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    return std::string("TS-") + hex.data();
}

long long SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

TestStore::TestStore(std::string storeKey, std::shared_ptr<HostDialogs> dialogs, std::function<long long()> now)
    : key_(std::move(storeKey)), dialogs_(std::move(dialogs)), now_(now ? std::move(now) : SystemSeconds) {}

void TestStore::Initialize(std::vector<ProductDefinition> products, StoreListener* listener) {
    listener_ = listener;
    if (!listener_) return;
    if (key_.empty()) {
        LogSink::Write(LogSeverity::Warning, "[TestStore] no storeKey in desktop-host.json: the store stays closed");
        listener_->OnInitializeFailed(InitializationFailureReason::AppNotKnown);
        return;
    }
    if (products.empty()) {
        listener_->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
        return;
    }
    for (ProductDefinition& definition : products) {
        // An id registered earlier keeps its entry, so its receipt and transaction survive for the
        // new report below. The id is read here before the definition is moved away in the next
        // statement.
        StoreProduct& product = products_[definition.id];
        product.definition = std::move(definition);
        product.availableToPurchase = true;
    }
    listener_->OnInitialized();
    // What was bought and never confirmed is reported again.
    for (const std::string& id : std::set<std::string>(pending_)) {
        const auto found = products_.find(id);
        if (found == products_.end()) continue;
        if (listener_->ProcessPurchase(found->second) == PurchaseProcessingResult::Complete) pending_.erase(id);
    }
}

const StoreProduct* TestStore::WithID(const std::string& productId) const {
    // The pointer stays valid while the store lives: map entries do not move when others are
    // added, and no product is ever removed.
    const auto found = products_.find(productId);
    return found == products_.end() ? nullptr : &found->second;
}

std::string TestStore::Receipt(const std::string& productId, const std::string& transaction) const {
    // The payload is kept as a finished string, so the signature covers exactly the characters
    // that the receipt carries.
    const std::string payload =
        nlohmann::json{{"productId", productId}, {"transactionId", transaction}, {"purchaseTime", now_()}}.dump();
    return nlohmann::json{{"Store", kStoreName},
                          {"TransactionID", transaction},
                          {"Payload", payload},
                          {"Signature", engine::crypto::MacHex(key_, payload)}}
        .dump();
}

void TestStore::InitiatePurchase(const std::string& productId) {
    const auto found = products_.find(productId);
    if (!listener_ || found == products_.end()) return;
    // One sheet may be open for the whole store, while a pending purchase blocks only its own
    // product.
    if (asking_ || pending_.contains(productId)) {
        listener_->OnPurchaseFailed(found->second, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    // Set before asking, because a dialog may answer before AskPurchase returns; set afterwards,
    // the flag would stay true and block every later purchase.
    asking_ = true;
    std::weak_ptr<bool> alive = alive_;
    dialogs_->AskPurchase(kStorePurchase, productId, [this, alive, productId](PurchaseChoice choice) {
        // The dialog can outlive the store. This check must come before any member is touched, as
        // `this` may be gone.
        if (alive.expired()) return;
        // Cleared before the listener hears anything, so it can start another purchase from its
        // callback.
        asking_ = false;
        const auto product = products_.find(productId);
        if (!listener_ || product == products_.end()) return;
        if (choice == PurchaseChoice::Cancel) {
            Log("purchase cancelled: " + productId);
            listener_->OnPurchaseFailed(product->second, PurchaseFailureReason::UserCancelled);
            return;
        }
        if (choice == PurchaseChoice::Fail) {
            Log("purchase declined: " + productId);
            listener_->OnPurchaseFailed(product->second, PurchaseFailureReason::PaymentDeclined);
            return;
        }
        product->second.transactionID = NewTransaction();
        product->second.receipt = Receipt(productId, product->second.transactionID);
        // Marked pending before the listener is called, so a ConfirmPendingPurchase made inside
        // ProcessPurchase finds it. The erase that follows Complete then does no harm.
        pending_.insert(productId);
        Log("purchased " + productId);
        if (listener_->ProcessPurchase(product->second) == PurchaseProcessingResult::Complete) {
            pending_.erase(productId);
        }
    });
}

void TestStore::ConfirmPendingPurchase(const std::string& productId) {
    // Confirming twice, or confirming something that is not pending, changes nothing and logs
    // nothing.
    if (pending_.erase(productId) != 0) Log("purchase confirmed: " + productId);
}

}  // namespace engine::host
