// The desktop's test store on its own: its receipts, its pending purchases
// and a store without its key.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/crypto/MessageMac.h"
#include "engine/host/HostDialogs.h"
#include "engine/host/TestStore.h"

namespace iaptest {
namespace {

using namespace engine::host;

// Turns each store callback into one line of text, in arrival order, so a test can compare the
// whole history or just its last entry.
struct Listener : StoreListener {
    std::vector<std::string> heard;
    // Pending leaves a purchase open until ConfirmPendingPurchase is called, which the first test
    // depends on to see it refused and then reported again.
    PurchaseProcessingResult answer = PurchaseProcessingResult::Pending;
    std::string lastReceipt;
    void OnInitialized() override { heard.push_back("initialized"); }
    void OnInitializeFailed(InitializationFailureReason reason) override {
        heard.push_back(std::string("init failed ") + ReasonName(reason));
    }
    PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) override {
        heard.push_back("bought " + product.definition.id);
        lastReceipt = product.receipt;
        return answer;
    }
    void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) override {
        heard.push_back("failed " + product.definition.id + " " + ReasonName(reason));
    }
};

constexpr const char* kKey = "a store key of sixteen or more";

TEST(TestStoreTest, ReceiptsAreSignedAndPurchasesStayPendingUntilConfirmed) {
    auto dialogs = std::make_shared<ScriptedDialogs>();
    // The clock is a fixed value, so the receipt does not depend on when the test runs.
    TestStore store(kKey, dialogs, [] { return 1767225600LL; });
    Listener listener;
    store.Initialize({{"p.wood", ProductType::Consumable}}, &listener);
    // Answers are used in order, one for each dialog shown. The attempt refused as pending shows
    // no dialog, so Cancel is still there for the third attempt and Fail for the fourth.
    dialogs->purchases = {PurchaseChoice::Buy, PurchaseChoice::Cancel, PurchaseChoice::Fail};
    store.InitiatePurchase("p.wood");
    // The two entries are "initialized" from Initialize and then the purchase.
    ASSERT_EQ(2u, listener.heard.size());
    EXPECT_EQ("bought p.wood", listener.heard[1]);
    const nlohmann::json receipt = nlohmann::json::parse(listener.lastReceipt);
    const std::string payload = receipt["Payload"];
    // The signature covers the Payload string exactly as it stands in the receipt, so it is
    // checked on that text and not on a parsed and rewritten copy, whose bytes could differ.
    EXPECT_TRUE(engine::crypto::VerifyMacHex(kKey, payload, receipt["Signature"].get<std::string>()));
    EXPECT_EQ("p.wood", nlohmann::json::parse(payload)["productId"]);
    EXPECT_EQ(receipt["TransactionID"], nlohmann::json::parse(payload)["transactionId"]);

    // While it is pending the product cannot be bought again.
    store.InitiatePurchase("p.wood");
    EXPECT_EQ("failed p.wood ExistingPurchasePending", listener.heard.back());
    // Still one: the refusal came before the player was asked.
    EXPECT_EQ(1, dialogs->purchasesAsked);
    // The next start reports it again; confirmed, it is gone.
    store.Initialize({{"p.wood", ProductType::Consumable}}, &listener);
    EXPECT_EQ("bought p.wood", listener.heard.back());
    store.ConfirmPendingPurchase("p.wood");
    EXPECT_FALSE(store.IsPending("p.wood"));
    store.InitiatePurchase("p.wood");
    EXPECT_EQ("failed p.wood UserCancelled", listener.heard.back());
    store.InitiatePurchase("p.wood");
    EXPECT_EQ("failed p.wood PaymentDeclined", listener.heard.back());
}

TEST(TestStoreTest, WithoutItsKeyTheStoreStaysClosed) {
    auto dialogs = std::make_shared<ScriptedDialogs>();
    TestStore store("", dialogs);
    Listener listener;
    store.Initialize({{"p.wood", ProductType::Consumable}}, &listener);
    // Comparing the whole list also proves that "initialized" was not reported next to the
    // failure.
    EXPECT_EQ(std::vector<std::string>{"init failed AppNotKnown"}, listener.heard);
    EXPECT_EQ(nullptr, store.WithID("p.wood"));
}

}  // namespace
}  // namespace iaptest
