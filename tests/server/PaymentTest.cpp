/*
 * Drives the server's payments through the client protocol, by the two ways a purchase can be
 * granted. A receipt signed with the store key is granted at once by verifyReceipt. An order made
 * by reqOrder waits until a payNotice signed with the provider key confirms it, and reqPayResult
 * then grants it. The helpers sign with the same keys the fixture puts in the settings, so a test
 * forges a text by passing another key. A derived fixture adds the limits by age.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "ProtocolClient.h"
#include "engine/crypto/MessageMac.h"

namespace servertest {
namespace {

constexpr const char* kStoreKey = "the test store's key of the tests";
constexpr const char* kProviderKey = "the payment provider's key of the tests";

constexpr const char* kSmallWood = "woodcarver.wood.small";  // 60 wood, 6.00
constexpr const char* kLargeWood = "woodcarver.wood.large";  // 1000 wood, 98.00
constexpr const char* kMediumWood = "woodcarver.wood.medium";  // 330 wood, 30.00
constexpr const char* kMate = "woodcarver.mate";
constexpr const char* kPack = "woodcarver.pack.farbank";
constexpr const char* kMonthly = "woodcarver.monthly";  // 300 wood, 25.00

// The payload is dumped to text first and goes into the receipt as a string, because the signature
// covers those exact bytes. Nested as an object it could be written out differently, and the MAC
// would no longer match.
std::string Receipt(const std::string& productId, const std::string& transaction, const std::string& key = kStoreKey) {
    const std::string payload =
        nlohmann::json{{"productId", productId}, {"transactionId", transaction}, {"purchaseTime", 1}}.dump();
    return nlohmann::json{{"Store", "DesktopTestStore"},
                          {"Payload", payload},
                          {"Signature", engine::crypto::MacHex(key, payload)}}
        .dump();
}

// Price and pay method are inside the signed text, so a test that wants a wrong one signs a new
// notice; the refusal then comes from the order it is compared with, not from the signature.
std::string Notice(const std::string& tranId, int cents, int method, const std::string& key = kProviderKey) {
    const std::string notice =
        nlohmann::json{{"tran_id", tranId}, {"pay_method", method}, {"total_cents", cents}, {"trade_status", "SUCCESS"}}
            .dump();
    return nlohmann::json{{"notice", notice}, {"signature", engine::crypto::MacHex(key, notice)}}.dump();
}

class PaymentTest : public GameFixture {
protected:
    void Configure(server::ServerSettings& settings) override {
        GameFixture::Configure(settings);
        settings.payments.storeKey = kStoreKey;
        settings.payments.providerKey = kProviderKey;
    }

    nlohmann::json Verify(ProtocolClient& c, const std::string& productId, const std::string& receipt) {
        return Act(c, "verifyReceipt",
                   {{"payType", 1}, {"channel", 2}, {"productId", productId}, {"receipt", receipt}});
    }
    nlohmann::json Order(ProtocolClient& c, const std::string& productId, int method = 1) {
        // Keeps the fields in the order they are assigned here, where nlohmann::json would sort
        // them by name.
        nlohmann::ordered_json request;
        request["uid"] = c.uid;
        request["open_id"] = "";
        request["pay_type"] = 0;
        request["pay_method"] = method;
        request["product_id"] = productId;
        request["imei"] = c.imei;
        return c.Call("reqOrder", request);
    }
    nlohmann::json PayResult(ProtocolClient& c, const std::string& tranId) {
        return Act(c, "reqPayResult", {{"tran_id", tranId}});
    }
    int PostNotice(ProtocolClient& c, const std::string& body) { return c.PostPlain("payNotice", body).status; }
    // An order made and confirmed by the provider; its transaction id.
    std::string PaidOrder(ProtocolClient& c, const std::string& productId, int cents, int method = 1) {
        const nlohmann::json order = Order(c, productId, method);
        const std::string tranId = order["data"]["tran_id"].get<std::string>();
        // EXPECT and not ASSERT, as the ASSERT macros do not compile in a function that returns a
        // value.
        EXPECT_EQ(200, PostNotice(c, Notice(tranId, cents, method)));
        return tranId;
    }
    // Writes the verified state straight to the store, without an identity check. birthDate is
    // YYYYMMDD; 0 makes a verified player of unknown age.
    void MakeMinor(ProtocolClient& c, int birthDate) {
        server::RealNameState state;
        state.verified = true;
        state.birthDate = birthDate;
        Store().SaveRealName(c.uid, state);
    }
};

TEST_F(PaymentTest, EveryProductGrantsItsGoodsOnceByReceiptAndByOrder) {
    struct Case {
        const char* product;
        int cents;
        int wood;
        bool mate;
        std::map<int, int> bag;
        int cardDays;
    };
    // cents matters to the order way alone, as a receipt names no price. Six rows in two ways make
    // twelve players: medium wood is device-3 by receipt and device-4 by order.
    const std::vector<Case> cases{
        {kSmallWood, 600, 60, false, {}, 0},
        {kMediumWood, 3000, 330, false, {}, 0},
        {kLargeWood, 9800, 1000, false, {}, 0},
        {kMate, 1800, 0, true, {}, 0},
        {kPack, 1200, 0, false, {{10007, 1}, {40001, 2}, {50001, 1}}, 0},
        {kMonthly, 2500, 300, false, {}, kFixtureCardDays},
    };
    int n = 0;
    for (const Case& c : cases) {
        for (const bool byStore : {true, false}) {
            SCOPED_TRACE(std::string(c.product) + (byStore ? " by receipt" : " by order"));
            // A new player for each run starts with untouched wood, bag and card. n also keeps the
            // receipts' transaction ids apart, since a used one would answer 1109.
            auto client = GuestClient("device-" + std::to_string(++n));
            nlohmann::json answer;
            std::string again;
            if (byStore) {
                answer = Verify(*client, c.product, Receipt(c.product, "T-" + std::to_string(n)));
                EXPECT_EQ(c.product, answer["productId"]);
            } else {
                again = PaidOrder(*client, c.product, c.cents);
                answer = PayResult(*client, again);
                EXPECT_EQ(c.product, answer["product_id"]);
            }
            ASSERT_EQ(0, answer["result"]) << answer.dump();
            EXPECT_EQ(c.wood, answer["num"]);
            EXPECT_EQ(kFixtureStartingWood + c.wood, Wood(*client));
            EXPECT_EQ(c.bag, Bag(*client));
            EXPECT_EQ(c.mate ? 1 : 0, answer["tarrowState"]);
            const nlohmann::json card = Act(*client, "getMonthlyCard");
            EXPECT_EQ(c.cardDays, card["left_days"]);

            // The same receipt or a second confirmation grants nothing.
            const nlohmann::json replay =
                byStore ? Verify(*client, c.product, Receipt(c.product, "T-" + std::to_string(n)))
                        : PayResult(*client, again);
            EXPECT_EQ(1109, replay["result"]) << replay.dump();
            EXPECT_EQ(kFixtureStartingWood + c.wood, Wood(*client));
            EXPECT_EQ(c.bag, Bag(*client));
        }
    }
}

TEST_F(PaymentTest, AGrantIsInTheLedgerUnderItsReceipt) {
    auto c = GuestClient("ledger");
    ASSERT_EQ(0, Verify(*c, kSmallWood, Receipt(kSmallWood, "L-1"))["result"]);
    const std::vector<server::LedgerRow> rows = Store().LoadLedger(c->uid, 5);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ("verifyReceipt", rows[0].reason);
    EXPECT_EQ("receipt L-1", rows[0].ref);
    EXPECT_EQ(60, rows[0].amount);
    EXPECT_EQ(kFixtureStartingWood + 60, rows[0].balanceAfter);
}

TEST_F(PaymentTest, ReceiptsTheStoreDidNotSignForThisProductAreRefused) {
    auto c = GuestClient("forger");
    const std::string good = Receipt(kSmallWood, "F-1");
    nlohmann::json tampered = nlohmann::json::parse(good);
    tampered["Payload"] = nlohmann::json{{"productId", kLargeWood}, {"transactionId", "F-1"}}.dump();
    // Every row answers 1111. The first two fail on the signature, as the tampered receipt keeps
    // the one made for its old payload. The third is well signed but names the small wood where
    // the request asks for the large, and the last is well signed for an unknown product.
    const std::vector<std::pair<std::string, std::string>> cases{
        {kSmallWood, Receipt(kSmallWood, "F-2", "another key of sixteen")},
        {kLargeWood, tampered.dump()},
        {kLargeWood, good},  // signed, but for another product
        {kSmallWood, "not a receipt"},
        {kSmallWood, ""},
        {"woodcarver.unknown", Receipt("woodcarver.unknown", "F-3")},
    };
    for (const auto& [product, receipt] : cases) {
        EXPECT_EQ(1111, Verify(*c, product, receipt)["result"]) << receipt;
    }
    // A refusal also leaves the transaction unused: F-1 was turned down above for the large wood
    // and is still granted below for the product it names.
    EXPECT_EQ(kFixtureStartingWood, Wood(*c));
    // Another player replaying someone's receipt gets nothing either.
    ASSERT_EQ(0, Verify(*c, kSmallWood, good)["result"]);
    auto other = GuestClient("replayer");
    // Used transactions are known across players, so F-1 answers 1109 here although this account
    // never redeemed it.
    EXPECT_EQ(1109, Verify(*other, kSmallWood, good)["result"]);
    EXPECT_EQ(kFixtureStartingWood, Wood(*other));
}

TEST_F(PaymentTest, AnOrderCountsOnlyOnceItsProviderConfirmedItsPrice) {
    auto c = GuestClient("buyer");
    const nlohmann::json order = Order(*c, kMediumWood, 1);
    ASSERT_EQ(1, order["status"]) << order.dump();
    EXPECT_EQ(0, order["errcode"]);
    const std::string tranId = order["data"]["tran_id"];
    EXPECT_EQ(32u, tranId.size());
    EXPECT_EQ(3000, order["data"]["total_cents"]);
    // order_info is JSON packed in a string and needs a parse of its own. It states the price as
    // decimal text, so 3000 cents must read 30.00.
    const nlohmann::json info = nlohmann::json::parse(order["data"]["order_info"].get<std::string>());
    EXPECT_EQ(tranId, info["out_trade_no"]);
    EXPECT_EQ("30.00", info["total_amount"]);

    // 1110 is the answer for an order that awaits its confirmation; it changes to 0 once a notice
    // is accepted, and to 1109 after the grant.
    EXPECT_EQ(1110, PayResult(*c, tranId)["result"]);
    EXPECT_EQ(400, PostNotice(*c, Notice(tranId, 3000, 1, "a key that is not the provider's")));
    EXPECT_EQ(400, PostNotice(*c, Notice(tranId, 600, 1)));  // paid less than the price
    EXPECT_EQ(400, PostNotice(*c, Notice(tranId, 3000, 0)));  // another method
    EXPECT_EQ(404, PostNotice(*c, Notice("0123456789abcdef0123456789abcdef", 3000, 1)));
    EXPECT_EQ(400, PostNotice(*c, "{}"));
    EXPECT_EQ(1110, PayResult(*c, tranId)["result"]);

    EXPECT_EQ(200, PostNotice(*c, Notice(tranId, 3000, 1)));
    EXPECT_EQ(200, PostNotice(*c, Notice(tranId, 3000, 1)));  // the provider repeats itself
    auto thief = GuestClient("thief");
    // Another player asking for a paid order gets 1, the same answer as for an id that does not
    // exist, and does not use the order up: its owner is still granted it below.
    EXPECT_EQ(1, PayResult(*thief, tranId)["result"]);
    EXPECT_EQ(kFixtureStartingWood, Wood(*thief));
    ASSERT_EQ(0, PayResult(*c, tranId)["result"]);
    EXPECT_EQ(1109, PayResult(*c, tranId)["result"]);
    EXPECT_EQ(kFixtureStartingWood + 330, Wood(*c));
}

TEST_F(PaymentTest, OrdersTheServerCannotMake) {
    auto c = GuestClient("nothing");
    EXPECT_EQ(0, Order(*c, "woodcarver.unknown")["status"]);
    // The mate is granted by receipt first, so that the order after it meets the rule against
    // owning it twice.
    ASSERT_EQ(0, Verify(*c, kMate, Receipt(kMate, "M-1"))["result"]);
    const nlohmann::json mate = Order(*c, kMate);
    EXPECT_EQ(0, mate["status"]);
    EXPECT_EQ(1107, mate["errcode"]);
    EXPECT_EQ(1, PayResult(*c, "no such order")["result"]);
}

class PaymentLimitTest : public PaymentTest {
protected:
    void Configure(server::ServerSettings& settings) override {
        PaymentTest::Configure(settings);
        settings.playTime.realNameRequired = true;
        settings.playTime.utcOffsetMinutes = 0;
    }
    // Noon, outside the minors' and guests' curfew, so that the play-time
    // rules let every player ask and only the payment limits answer.
    void SetUp() override {
        PaymentTest::SetUp();
        SetNow(kMidnight + 12 * 3600);
    }
};

TEST_F(PaymentLimitTest, MinorsPayWithinTheLimitsOfTheirAge) {
    // The clock stands at 2026-01-01 12:00.
    struct Case {
        const char* name;
        int birthDate;  // 0: not verified
        std::vector<const char*> products;
        int lastErrcode;
    };
    // On 2026-01-01 the birth dates give ages 7, 10, 16 and 46. In the full month the first eight
    // purchases come to 6 x 30.00 + 2 x 6.00 = 192.00 and must pass; the ninth would make 222.00
    // and answers 18. A single 98.00 is too much at ten, 17, but passes at sixteen.
    const std::vector<Case> cases{
        {"unverified", -1, {kSmallWood}, 19},
        {"seven", 20180601, {kSmallWood}, 16},
        {"age unknown", 0, {kSmallWood}, 16},
        {"ten, one large", 20150601, {kLargeWood}, 17},
        {"ten, within", 20150601, {kMediumWood}, 0},
        {"ten, month full", 20150601, {kMediumWood, kMediumWood, kMediumWood, kMediumWood, kMediumWood,
                                       kMediumWood, kSmallWood, kSmallWood, kMediumWood}, 18},
        {"sixteen, one large", 20090601, {kLargeWood}, 0},
        {"adult", 19800101, {kLargeWood}, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto client = GuestClient("minor-" + std::to_string(++n));
        // -1 leaves the player unverified. 0 is written as a verified state without a birth date
        // and is refused like the seven-year-old, with 16.
        if (c.birthDate >= 0) MakeMinor(*client, c.birthDate);
        nlohmann::json answer;
        for (std::size_t i = 0; i < c.products.size(); ++i) {
            // Store purchases are checked with method -1 and are granted by receipt.
            answer = Order(*client, c.products[i], -1);
            // Every product but the last is bought for real, since the granted receipts are what
            // fills the month; the last is just asked about, and its answer is judged after the
            // loop.
            if (i + 1 < c.products.size()) {
                ASSERT_EQ(0, answer["errcode"]) << i << answer.dump();
                ASSERT_EQ(0, Verify(*client, c.products[i], Receipt(c.products[i], c.name + std::to_string(i)))["result"]);
            }
        }
        // Status stays 1 even for a purchase the limits refuse; the reason is in errcode.
        EXPECT_EQ(1, answer["status"]) << answer.dump();
        EXPECT_EQ(c.lastErrcode, answer["errcode"]) << answer.dump();
        // A refused host order is not made at all.
        if (c.lastErrcode != 0) {
            // Method 1 asks for a real order, and no id may be handed out. contains also gives
            // false when data is missing or null.
            EXPECT_FALSE(Order(*client, c.products.back(), 1)["data"].contains("tran_id"));
        }
    }
}

TEST_F(PaymentTest, WithoutKeysNothingIsGranted) {
    settings_.payments.storeKey.clear();
    settings_.payments.providerKey.clear();
    RestartServer();
    auto c = GuestClient("keyless");
    EXPECT_EQ(1111, Verify(*c, kSmallWood, Receipt(kSmallWood, "K-1"))["result"]);
    const std::string tranId = Order(*c, kSmallWood)["data"]["tran_id"];
    // An order can still be made without the keys, but its notice cannot be checked: 503 tells
    // this apart from the 400 of a bad notice.
    EXPECT_EQ(503, PostNotice(*c, Notice(tranId, 600, 1)));
    EXPECT_EQ(kFixtureStartingWood, Wood(*c));
}

}  // namespace
}  // namespace servertest

namespace servertest {
namespace {

TEST(PaymentSettingsTest, TheKeysAndLimitsAreReadAndTheirMistakesNamed) {
    // The text stops right after the payments key, so each case supplies the value and the closing
    // brace.
    const std::string base = R"({"keyRequestNonce":"AbcdefghijKlmnopq","signingSecret":"0123456789abcdef","payments":)";
    const server::SettingsResult good = server::ParseSettings(
        base + R"({"storeKey":"0123456789abcdef0","minimumAge":10,"bands":[{"fromAge":10,"singleCents":1,"monthlyCents":2}],"itemPack":[{"itemid":7,"num":3}]}})",
        "/srv");
    ASSERT_TRUE(good.settings) << good.error;
    const server::PaymentSettings& p = good.settings->payments;
    EXPECT_EQ("0123456789abcdef0", p.storeKey);
    EXPECT_EQ("", p.providerKey);
    EXPECT_EQ(10, p.minimumAge);
    ASSERT_EQ(1u, p.bands.size());
    EXPECT_EQ(2, p.bands[0].monthlyCents);
    ASSERT_EQ(1u, p.itemPack.size());
    EXPECT_EQ(7, p.itemPack[0].itemid);

    // Each text breaks one rule, such as bands whose ages do not rise or an item count of 0. The
    // error must name the setting, and a misspelt name is reported, not skipped.
    const std::vector<std::pair<std::string, std::string>> mistakes{
        {R"({"storeKey":"short"})", "payments.storeKey"},
        {R"({"providerKey":5})", "payments.providerKey"},
        {R"({"storekey":"0123456789abcdef0"})", "payments.storekey"},
        {R"({"bands":[{"fromAge":16,"singleCents":1,"monthlyCents":2},{"fromAge":8,"singleCents":1,"monthlyCents":2}]})",
         "payments.bands"},
        {R"({"itemPack":[{"itemid":7,"num":0}]})", "payments.itemPack"},
        {R"({"minimumAge":-1})", "payments.minimumAge"},
    };
    for (const auto& [payments, mentions] : mistakes) {
        const server::SettingsResult bad = server::ParseSettings(base + payments + "}", "/srv");
        EXPECT_FALSE(bad.settings) << payments;
        EXPECT_NE(std::string::npos, bad.error.find(mentions)) << payments << " -> " << bad.error;
    }
}

}  // namespace
}  // namespace servertest
