#pragma once
// The merchant's offer is rolled by the client and saved in its visitor
// record (save slot 3). Goods are sold only when that record shows the
// merchant in the yard with the goods for sale, and only once per offer:
// the server marks them sold until the client's record says so itself.
#include <nlohmann/json.hpp>

#include <string_view>
#include <variant>

#include "server/rules/GameRules.h"

namespace server {

struct OfferedGoods {
    const GoodsItem* row = nullptr;
    // The calendar slot the offer was rolled for.
    std::int32_t offerSlot = 0;
};

// The goods on the player's current offer, or the refusal.
std::variant<OfferedGoods, nlohmann::ordered_json> FindOfferedGoods(const GameRules& rules, std::int32_t uid,
                                                                    std::int32_t goodsId, std::int64_t now,
                                                                    std::string_view endpoint);

// Selling the goods for `price`: the wood, the items and the sold mark.
void AddSale(GameChange& change, const OfferedGoods& goods, std::int32_t price);

}  // namespace server
