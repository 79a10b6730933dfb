/*
 * Handles the one request that sells merchant goods for wood. The offer is looked up first, and a
 * refusal from it ends the request before any change is built. Otherwise price, goods and sold
 * mark go into one GameChange, and the answer is filled from the committed result.
 */
#include "server/merchant/MerchantRoutes.h"

#include "server/core/Refusal.h"
#include "server/ledger/GameAnswers.h"
#include "server/merchant/MerchantOffer.h"

namespace server {

namespace {

using nlohmann::ordered_json;

ordered_json BuyGood(const GameRules& rules, const EnvelopeRequest& request) {
    const std::int32_t uid = request.fields.Int("uid");
    const std::int32_t goodsId = request.fields.Int("goodsId");
    request.fields.Text("imei");
    auto found = FindOfferedGoods(rules, uid, goodsId, request.now, "buyGood");
    if (auto* refusal = std::get_if<ordered_json>(&found)) return *refusal;
    const OfferedGoods& goods = std::get<OfferedGoods>(found);

    GameChange change;
    change.uid = uid;
    change.now = request.now;
    change.reason = "buyGood";
    AddSale(change, goods, goods.row->consume);
    // Price, goods and sold mark travel in the same change. The item list below must come from
    // this result, because it has to show the bag after the sale.
    Committed committed = Commit(rules.Store(), "buyGood", change);
    if (auto* refusal = std::get_if<ordered_json>(&committed)) return *refusal;

    ordered_json answer;
    answer["result"] = RET_SUCC;
    answer["num"] = goods.row->consume;
    answer["itemList"] = ItemListJson(std::get<ChangeResult>(committed).bag);
    return answer;
}

}  // namespace

EnvelopeRoutes MerchantRoutes(const std::shared_ptr<GameRules>& rules) {
    return {
        {"buyGood", true, [rules](const EnvelopeRequest& r) { return BuyGood(*rules, r); }},
    };
}

}  // namespace server
