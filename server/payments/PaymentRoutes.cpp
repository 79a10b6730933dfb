/*
 * Turns payments into granted goods along two paths. A store receipt is checked and granted within
 * one request. A provider payment takes three steps: an order is stored with the server's price, a
 * signed notice marks it paid, and a later request of the same player grants it. Both paths end in
 * GrantPurchase, with a claim naming the receipt's transaction or the order. The notice handler
 * itself grants nothing; it only changes the stored order, which is the state the steps share.
 */
#include "server/payments/PaymentRoutes.h"

#include <sodium.h>

#include <array>
#include <cstdio>

#include "engine/base/LogSink.h"
#include "server/core/Refusal.h"
#include "server/ledger/GameAnswers.h"
#include "server/ledger/GameCodes.h"
#include "server/payments/PaymentLimits.h"
#include "server/payments/PurchaseGrant.h"
#include "server/payments/SignedEnvelope.h"
#include "server/storage/StorageError.h"

namespace server {

namespace {

using nlohmann::ordered_json;

// "pay_method" of a store purchase's limit check: no order is made.
constexpr int kStoreCheck = -1;

void Log(const std::string& line) { engine::LogSink::Write(engine::LogSeverity::Info, "[server] " + line); }

// Sixteen random bytes become 32 hex digits; the 33rd character holds the terminating zero that
// sodium_bin2hex writes and the string constructor stops at.
std::string NewTransactionId() {
    std::array<unsigned char, 16> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    std::array<char, 33> hex{};
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    return std::string(hex.data());
}

// Works in whole numbers so no cent is lost to rounding. The remainder is padded to two digits:
// 1205 cents give "12.05", not "12.5".
std::string Amount(std::int32_t cents) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d", cents / 100, cents % 100);
    return text;
}

// Orders answer with status, errcode and msg instead of the result field the other endpoints use,
// so their refusals are built here. The reason goes both to the log and to the client, so it must
// hold nothing private.
ordered_json OrderRefusal(int status, int errcode, std::string_view reason) {
    Log("reqOrder refused: " + std::string(reason));
    ordered_json answer;
    answer["status"] = status;
    answer["errcode"] = errcode;
    answer["msg"] = reason;
    answer["data"] = ordered_json::object();
    return answer;
}

// Shared by both granting endpoints. The product field is spelled differently in each, "productId"
// for receipts and "product_id" for orders, hence the key as a parameter.
ordered_json GrantAnswer(const Granted& granted, const char* productKey, const std::string& productId) {
    ordered_json answer;
    answer["result"] = RET_SUCC;
    answer["num"] = granted.wood;
    answer["tarrowState"] = granted.tarrowState;
    answer[productKey] = productId;
    answer["itemList"] = ItemListJson(granted.bag);
    return answer;
}

// A missing key, a value that is not text and an empty text all count as absent, so callers need a
// single test and an empty transaction id can never become a claim.
std::optional<std::string> TextOf(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

ordered_json VerifyReceipt(const GameRules& rules, const EnvelopeRequest& request) {
    const std::int32_t uid = request.fields.Int("uid");
    request.fields.Int("payType");
    request.fields.Int("channel");
    const std::string productId = request.fields.Text("productId");
    const std::string receipt = request.fields.Text("receipt");
    request.fields.Text("imei");
    const std::string& storeKey = rules.Context().settings.payments.storeKey;
    // Checked before the receipt is opened, so an unset key never reaches the MAC check as a key.
    if (storeKey.empty()) return RefuseAction("verifyReceipt", kBadReceipt, "no store key is set");
    const std::optional<nlohmann::json> payload = OpenSignedEnvelope(receipt, "Payload", "Signature", storeKey);
    if (!payload) return RefuseAction("verifyReceipt", kBadReceipt, "receipt not signed by the store");
    const std::optional<std::string> paidFor = TextOf(*payload, "productId");
    const std::optional<std::string> transaction = TextOf(*payload, "transactionId");
    // The product the client names must equal the one inside the signed payload. Without this a
    // receipt for a cheap product could be presented for an expensive one.
    if (!paidFor || !transaction || *paidFor != productId) {
        return RefuseAction("verifyReceipt", kBadReceipt, "receipt for another product");
    }
    const IAP* product = rules.Tables().Product(productId);
    if (!product) return RefuseAction("verifyReceipt", kBadReceipt, "no such product");
    // The transaction id comes from the signed payload, not from the request's own fields, so
    // sending the same receipt again produces the same claim and is refused as already granted.
    auto granted = GrantPurchase(rules, "verifyReceipt", uid, request.now, *product, {"receipt", *transaction});
    if (auto* refusal = std::get_if<ordered_json>(&granted)) return std::move(*refusal);
    return GrantAnswer(std::get<Granted>(granted), "productId", productId);
}

ordered_json ReqOrder(const GameRules& rules, const EnvelopeRequest& request) {
    const std::int32_t uid = request.fields.Int("uid");
    request.fields.Text("open_id");
    request.fields.Int("pay_type");
    const std::int32_t payMethod = request.fields.Int("pay_method");
    const std::string productId = request.fields.Text("product_id");
    request.fields.Text("imei");
    const IAP* product = rules.Tables().Product(productId);
    if (!product) return OrderRefusal(0, RET_FAIL, "no such product");
    const PlayerGame game = LoadPlayerGame(rules, uid, request.now);
    // Refused here, before money is spent, since GrantPurchase would leave a present mate
    // unchanged and the player would have paid for nothing.
    if (product->innerId == kMateProduct && game.state.matePresent) {
        return OrderRefusal(0, kAlreadyHasMate, "the mate lives here already");
    }
    const ServerSettings& settings = rules.Context().settings;
    const std::int32_t price = PriceCents(*product);
    // Counts the purchases of the month that contains the request, in local time, so the monthly
    // limit starts afresh at local midnight on the first.
    const std::int64_t spent = rules.Store().PurchasedCents(uid, PaymentMonth(settings, request.now));
    if (const PaymentRefusal refusal = CheckPaymentLimits(settings, game.player, request.now, price, spent);
        refusal != kPaymentAllowed) {
        // Unlike the two refusals above, this one carries status 1; the errcode is the
        // PaymentRefusal value, for example 17 for a price above the single limit.
        return OrderRefusal(1, refusal, "payment limit " + std::to_string(refusal));
    }

    ordered_json data = ordered_json::object();
    // A store purchase only wanted the checks above. It gets the success answer with an empty data
    // object and leaves no order behind.
    if (payMethod != kStoreCheck) {
        PaymentOrder order;
        order.tranId = NewTransactionId();
        order.uid = uid;
        order.productId = productId;
        order.payMethod = payMethod;
        // The price is stored with the order, and the provider's notice is later compared with
        // this value, so a change of the product table in between does not affect an order already
        // made.
        order.priceCents = price;
        order.createdAt = request.now;
        rules.Store().CreateOrder(order);
        ordered_json info;
        info["out_trade_no"] = order.tranId;
        info["total_amount"] = Amount(price);
        info["subject"] = productId;
        data["tran_id"] = order.tranId;
        // order_info is sent as JSON inside a text, not as a nested object; total_cents beside it
        // repeats the price as a number.
        data["order_info"] = info.dump();
        data["product_id"] = productId;
        data["total_cents"] = price;
        // Only the first eight characters of the id are logged, enough to match lines without
        // writing the whole id.
        Log("order " + order.tranId.substr(0, 8) + "... of player " + std::to_string(uid) + " for " + productId);
    }
    ordered_json answer;
    answer["status"] = 1;
    answer["errcode"] = 0;
    answer["data"] = std::move(data);
    return answer;
}

ordered_json ReqPayResult(const GameRules& rules, const EnvelopeRequest& request) {
    const std::int32_t uid = request.fields.Int("uid");
    const std::string tranId = request.fields.Text("tran_id");
    request.fields.Text("imei");
    const std::optional<PaymentOrder> order = rules.Store().FindOrder(tranId);
    // Another player's order is answered as no order at all.
    if (!order || order->uid != uid) return RefuseAction("reqPayResult", RET_FAIL, "no such order of the player");
    // paidAt stays 0 until AcceptPaymentNotice has marked the order, so the client's word alone
    // never leads to a grant. A client that asks too early can ask again later.
    if (order->paidAt == 0) return RefuseAction("reqPayResult", kNotPaid, "the provider has not confirmed it");
    const IAP* product = rules.Tables().Product(order->productId);
    if (!product) return RefuseAction("reqPayResult", RET_FAIL, "the order's product is gone");
    // The order id is the claim, so asking again after a successful grant is refused instead of
    // paying out twice. The product is the one stored in the order, not one named by this request.
    auto granted = GrantPurchase(rules, "reqPayResult", uid, request.now, *product, {"order", tranId});
    if (auto* refusal = std::get_if<ordered_json>(&granted)) return std::move(*refusal);
    return GrantAnswer(std::get<Granted>(granted), "product_id", order->productId);
}

const HttpOutcome kBadNotice{400, "bad notice", "text/plain"};

}  // namespace

EnvelopeRoutes PaymentRoutes(const std::shared_ptr<GameRules>& rules) {
    // Each handler holds its own copy of the shared pointer, which keeps the rules alive for as
    // long as the routes exist.
    return {
        {"verifyReceipt", true, [rules](const EnvelopeRequest& r) { return VerifyReceipt(*rules, r); }},
        {"reqOrder", true, [rules](const EnvelopeRequest& r) { return ReqOrder(*rules, r); }},
        {"reqPayResult", true, [rules](const EnvelopeRequest& r) { return ReqPayResult(*rules, r); }},
    };
}

// Answers with plain HTTP codes: 400 for a notice that is unsigned, malformed or at odds with the
// order, 404 for an unknown order, 503 when the key is unset or storage fails, and 200 once the
// order is known to be paid.
HttpOutcome AcceptPaymentNotice(ServerContext& context, std::string_view body) {
    const std::string& key = context.settings.payments.providerKey;
    if (key.empty()) return {503, "no payment provider key is set", "text/plain"};
    const std::optional<nlohmann::json> notice = OpenSignedEnvelope(body, "notice", "signature", key);
    if (!notice) {
        Log("payNotice refused: not signed by the provider");
        return kBadNotice;
    }
    const std::optional<std::string> tranId = TextOf(*notice, "tran_id");
    const auto cents = notice->find("total_cents");
    const auto method = notice->find("pay_method");
    // The iterators are compared with end() before they are read, so the order of these tests
    // matters. Any trade_status other than "SUCCESS" is turned away here too and leaves the order
    // unpaid.
    if (!tranId || cents == notice->end() || !cents->is_number_integer() || method == notice->end() ||
        !method->is_number_integer() || TextOf(*notice, "trade_status") != std::optional<std::string>("SUCCESS")) {
        Log("payNotice refused: malformed");
        return kBadNotice;
    }
    try {
        const std::optional<PaymentOrder> order = context.storage.FindOrder(*tranId);
        if (!order) return {404, "no such order", "text/plain"};
        // Both numbers are compared as long long. Narrowing them to 32 bits first could make an
        // amount such as 4294967297 look like 1.
        if (cents->get<long long>() != order->priceCents || method->get<long long>() != order->payMethod) {
            Log("payNotice refused: amount or method differ from the order");
            return kBadNotice;
        }
        // A provider repeats its notice until it is acknowledged.
        if (context.storage.MarkOrderPaid(*tranId, context.clock())) {
            // Logged only when MarkOrderPaid returns true; either way the notice is answered with
            // success below.
            Log("order " + tranId->substr(0, 8) + "... paid");
        }
    } catch (const StorageError& e) {
        engine::LogSink::Write(engine::LogSeverity::Error, std::string("[server] storage: ") + e.what());
        return {503, "storage unavailable", "text/plain"};
    }
    return {200, "success", "text/plain"};
}

}  // namespace server
