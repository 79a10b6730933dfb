#pragma once
// The desktop's test payment provider: what it reads from the order text the
// game hands its host's "pay", and the notice it signs for the game server
// once the player paid, as a real provider confirms a payment to the
// merchant's server:
//   {"notice": "<text>", "signature": "<HMAC-SHA-256 of the text, hex>"}
// with the text {"tran_id", "pay_method", "total_cents", "trade_status"}.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::host {

struct PaymentOrderText {
    std::string tranId;
    std::int64_t totalCents = 0;
    std::string productId;
};

// Reads the order in any of the shapes the game hands over: the order's own
// object ("tran_id", "total_cents", "product_id"), its payment string
// ("out_trade_no", "total_amount" as "6.00", "subject"), or a whole answer
// holding the order under "data". Nothing without a transaction id.
std::optional<PaymentOrderText> ReadPaymentOrder(std::string_view order);

std::string SignedPaymentNotice(std::string_view providerKey, const PaymentOrderText& order, int payMethod);

}  // namespace engine::host
