#pragma once
// What the storage keeps for purchases: the orders the server made for a
// payment provider, and one row per purchase granted, so that a receipt or
// an order grants its goods exactly once.
#include <cstdint>
#include <string>

namespace server {

struct PaymentOrder {
    // 32 hex digits, made by the server at random.
    std::string tranId;
    std::int32_t uid = 0;
    // The store product id of the table row ("pay_addr").
    std::string productId;
    std::int32_t payMethod = 0;
    // From the server's tables, never from the client.
    std::int32_t priceCents = 0;
    std::int64_t createdAt = 0;
    // When the provider's signed notice arrived; 0 while unpaid.
    std::int64_t paidAt = 0;
};

// A purchase to grant: "receipt" with the store's transaction id, or
// "order" with the server's transaction id.
struct PurchaseClaim {
    std::string source;
    std::string key;
    std::string productId;
    std::int32_t priceCents = 0;
    // YYYYMM of the local date, for the monthly limits.
    std::int32_t month = 0;
};

}  // namespace server
