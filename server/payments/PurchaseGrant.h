#pragma once
// Grants a store product once: the goods of its table row, the claim that
// keeps a receipt or an order from granting twice, and the ledger rows, all
// in one change.
#include <nlohmann/json.hpp>

#include <string>
#include <variant>

#include "core/tables/rows/IAP.h"
#include "server/rules/GameRules.h"

namespace server {

// Inner ids with an effect of their own; every other product is wood.
inline constexpr int kMateProduct = 1004;
inline constexpr int kMonthlyCardProduct = 1005;
inline constexpr int kItemPackProduct = 1006;

struct Granted {
    std::int32_t wood = 0;  // wood granted
    int tarrowState = 0;
    std::vector<ItemRecord> bag;
};

// The local month (YYYYMM) of a time, for the monthly limits.
std::int32_t PaymentMonth(const ServerSettings& settings, std::int64_t now);
std::int32_t PriceCents(const IAP& product);

// The grant, or the refusal answer (kAlreadyGranted when the claim was used).
std::variant<Granted, nlohmann::ordered_json> GrantPurchase(const GameRules& rules, std::string_view endpoint,
                                                            std::int32_t uid, std::int64_t now, const IAP& product,
                                                            PurchaseClaim claim);

}  // namespace server
