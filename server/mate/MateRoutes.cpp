/*
 * Pays out the wood the mate has gathered. The handler takes the player's state at the request's
 * time, works out the wood, moves the mate's clock on, and commits the wood and the new state as
 * one change. Without a mate or a full load it refuses before anything is committed.
 */
#include "server/mate/MateRoutes.h"

#include "server/core/Refusal.h"
#include "server/ledger/GameAnswers.h"
#include "server/ledger/GameCodes.h"
#include "server/mate/MateRules.h"

namespace server {

namespace {

using nlohmann::ordered_json;

ordered_json GetTarrowWood(const GameRules& rules, const EnvelopeRequest& request) {
    const std::int32_t uid = request.fields.Int("uid");
    request.fields.Text("imei");
    GameChange change;
    change.uid = uid;
    change.now = request.now;
    change.reason = "getTarrowWood";
    change.state = rules.StateAt(uid, request.now);
    // A reference into the change, so what CollectMateWood alters below is what gets committed.
    GameState& state = *change.state;
    if (!state.matePresent) return RefuseAction("getTarrowWood", kNothingToCollect, "no mate");
    // Must be read before CollectMateWood, which moves mateSince on and leaves less than one load
    // to count.
    const std::int32_t wood = MateWood(rules.Settings(), state, request.now);
    if (wood <= 0) return RefuseAction("getTarrowWood", kNothingToCollect, "the mate carries no wood");
    CollectMateWood(rules.Settings(), state, request.now);
    change.woodDelta = wood;
    Committed committed = Commit(rules.Store(), "getTarrowWood", change);
    if (auto* refusal = std::get_if<ordered_json>(&committed)) return *refusal;

    ordered_json answer;
    answer["result"] = RET_SUCC;
    answer["woodNum"] = wood;
    answer["tarrowState"] = TarrowStateOf(rules.Settings(), state, request.now);
    return answer;
}

}  // namespace

EnvelopeRoutes MateRoutes(const std::shared_ptr<GameRules>& rules) {
    return {
        {"getTarrowWood", true, [rules](const EnvelopeRequest& r) { return GetTarrowWood(*rules, r); }},
    };
}

}  // namespace server
