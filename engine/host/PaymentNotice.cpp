/*
 * Turns the game's order text into a small order record and later turns that record into a signed
 * notice. Reading tries one JSON object after another and takes the first that yields a
 * transaction id; values of the wrong type count as absent, so bad input gives no order instead of
 * an exception. Signing uses the id and the amount of the record, but not its product.
 */
#include "engine/host/PaymentNotice.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/crypto/MessageMac.h"

namespace engine::host {

namespace {

std::string Text(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// An integer total_cents wins and is taken as it stands. Otherwise the decimal text is converted,
// and text that is no number, is negative or exceeds 1e9 gives 0.
std::int64_t Cents(const nlohmann::json& object) {
    const auto cents = object.find("total_cents");
    if (cents != object.end() && cents->is_number_integer()) return cents->get<std::int64_t>();
    const std::string amount = Text(object, "total_amount");
    if (amount.empty()) return 0;
    char* end = nullptr;
    const double value = std::strtod(amount.c_str(), &end);
    if (end == amount.c_str() || !std::isfinite(value) || value < 0 || value > 1e9) return 0;
    // Rounding is needed because decimal fractions are inexact in a double: "0.29" times 100 gives
    // 28.999..., which a plain cast would cut to 28.
    return static_cast<std::int64_t>(std::llround(value * 100));
}

std::optional<PaymentOrderText> FromObject(const nlohmann::json& object) {
    if (!object.is_object()) return std::nullopt;
    PaymentOrderText order;
    order.tranId = Text(object, "tran_id");
    if (order.tranId.empty()) order.tranId = Text(object, "out_trade_no");
    order.productId = Text(object, "product_id");
    if (order.productId.empty()) order.productId = Text(object, "subject");
    order.totalCents = Cents(object);
    if (order.tranId.empty()) return std::nullopt;
    return order;
}

}  // namespace

std::optional<PaymentOrderText> ReadPaymentOrder(std::string_view order) {
    // With exceptions turned off, malformed text parses to a discarded value, which the object
    // check then rejects.
    const nlohmann::json object = nlohmann::json::parse(order, nullptr, false);
    if (!object.is_object()) return std::nullopt;
    if (const auto data = object.find("data"); data != object.end() && data->is_object()) {
        // A "data" object without a transaction id is not final: the outer object gets its turn.
        if (std::optional<PaymentOrderText> inner = FromObject(*data)) return inner;
    }
    return FromObject(object);
}

std::string SignedPaymentNotice(std::string_view providerKey, const PaymentOrderText& order, int payMethod) {
    nlohmann::json notice;
    notice["tran_id"] = order.tranId;
    notice["pay_method"] = payMethod;
    notice["total_cents"] = order.totalCents;
    notice["trade_status"] = "SUCCESS";
    // The notice is serialised once, and this same string is both signed and embedded. Serialising
    // it again for either use could break the match between text and signature.
    const std::string text = notice.dump();
    return nlohmann::json{{"notice", text}, {"signature", engine::crypto::MacHex(providerKey, text)}}.dump();
}

}  // namespace engine::host
