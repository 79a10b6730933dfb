/*
 * Decides whether a player can buy certain goods from the merchant and fills in the change that
 * records the sale. FindOfferedGoods looks at the tables, then the visitor in the player's saved
 * slot, then the store's sold marks, and stops at the first check that fails. Its result is the
 * input of AddSale, which commits nothing itself.
 */
#include "server/merchant/MerchantOffer.h"

#include "server/core/Refusal.h"
#include "server/ledger/GameAnswers.h"
#include "server/ledger/GameCodes.h"

namespace server {

namespace {

constexpr int kVisitorSlot = 3;
constexpr int kMerchant = 1;
// A calendar slot comes round again only after a game year, days of real
// time; a sold mark older than this belongs to an earlier offer.
constexpr std::int64_t kSoldMarkSeconds = 86400;

// A missing key and a value that is no integer both give nothing, which equals no number, so the
// comparisons below turn malformed data away without further checks.
std::optional<std::int64_t> IntOf(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
}

}  // namespace

std::variant<OfferedGoods, nlohmann::ordered_json> FindOfferedGoods(const GameRules& rules, std::int32_t uid,
                                                                    std::int32_t goodsId, std::int64_t now,
                                                                    std::string_view endpoint) {
    const GoodsItem* row = rules.Tables().Goods(goodsId);
    if (row == nullptr || rules.Tables().ItemRow(row->itemid) == nullptr) {
        return RefuseAction(endpoint, RET_FAIL, "unknown goods");
    }
    const nlohmann::json visitor = nlohmann::json::parse(rules.Store().LoadSlot(uid, kVisitorSlot), nullptr, false);
    if (visitor.is_discarded() || !visitor.is_object() || IntOf(visitor, "exsit") != 1 ||
        IntOf(visitor, "type") != kMerchant) {
        return RefuseAction(endpoint, kNotOnOffer, "no merchant in the yard");
    }
    const std::optional<std::int64_t> slot = IntOf(visitor, "totalDayIndex");
    const auto list = visitor.find("goodsList");
    if (!slot || list == visitor.end() || !list->is_array()) {
        return RefuseAction(endpoint, kNotOnOffer, "no merchant's offer");
    }
    bool forSale = false;
    for (const nlohmann::json& goods : *list) {
        if (goods.is_object() && IntOf(goods, "goodsItemId") == goodsId && IntOf(goods, "state") == 0) forSale = true;
    }
    if (!forSale) return RefuseAction(endpoint, kNotOnOffer, "goods not on the offer");
    OfferedGoods offered{row, static_cast<std::int32_t>(*slot)};
    // The state read above comes from the saved slot; the store's mark is separate, so goods
    // listed with state 0 can still be refused here.
    if (rules.Store().IsSold(uid, SoldGoods{offered.offerSlot, goodsId, kSoldMarkSeconds}, now)) {
        return RefuseAction(endpoint, kNotOnOffer, "goods sold already");
    }
    return offered;
}

// Sets ref, woodDelta and sold, but appends to the items already there. The price is given as a
// positive number: 50 becomes a woodDelta of -50.
void AddSale(GameChange& change, const OfferedGoods& goods, std::int32_t price) {
    change.ref = "goods " + std::to_string(goods.row->id);
    change.woodDelta = -price;
    change.items.push_back({goods.row->itemid, goods.row->counts});
    // Uses the same slot, goods id and age as the lookup in FindOfferedGoods, so both speak of the
    // same mark.
    change.sold = SoldGoods{goods.offerSlot, goods.row->id, kSoldMarkSeconds};
}

}  // namespace server
