/*
 * Serves the chopping block's two requests. GetWoodState only reports the player's pile, while
 * GetWood takes a chop from it and commits the new pile and the earned wood as one GameChange.
 */
#include "server/wood/WoodRoutes.h"

#include "server/core/Refusal.h"
#include "server/ledger/GameAnswers.h"
#include "server/ledger/GameCodes.h"
#include "server/wood/ChopRules.h"

namespace server {

namespace {

using nlohmann::ordered_json;

ordered_json GetWoodState(const GameRules& rules, const EnvelopeRequest& request) {
    const std::int32_t uid = request.fields.Int("uid");
    request.fields.Text("imei");
    const GameState state = rules.StateAt(uid, request.now);
    ordered_json answer;
    answer["result"] = RET_SUCC;
    answer["woodTimes"] = state.chopsLeft;
    answer["nexttime"] = state.nextRefill;
    return answer;
}

ordered_json GetWood(const GameRules& rules, const EnvelopeRequest& request) {
    const std::int32_t uid = request.fields.Int("uid");
    const std::int32_t judgement = request.fields.Int("judgeResult");
    request.fields.Text("imei");
    // The judgement is settled before the player's state is read, so an unknown value costs no
    // chop.
    const std::optional<std::int32_t> wood = WoodOfJudgement(rules.Settings(), judgement);
    if (!wood) return RefuseAction("getWood", RET_FAIL, "judgeResult must be 1, 2 or 3");

    GameChange change;
    change.uid = uid;
    change.now = request.now;
    change.state = rules.StateAt(uid, request.now);
    if (change.state->chopsLeft <= 0) return RefuseAction("getWood", kLimitReached, "no chop left");
    // This alters only the copy inside the change, and TakeChop does not check for an empty pile
    // itself, so the test above must come first.
    TakeChop(rules.Settings(), *change.state, request.now);
    change.reason = "getWood";
    change.ref = "judgement " + std::to_string(judgement);
    change.woodDelta = *wood;
    Committed committed = Commit(rules.Store(), "getWood", change);
    // On a refusal the client gets that answer alone, without the wood or the new pile.
    if (auto* refusal = std::get_if<ordered_json>(&committed)) return *refusal;

    ordered_json answer;
    answer["result"] = RET_SUCC;
    answer["num"] = *wood;
    answer["woodTimes"] = change.state->chopsLeft;
    answer["nexttime"] = change.state->nextRefill;
    return answer;
}

}  // namespace

EnvelopeRoutes WoodRoutes(const std::shared_ptr<GameRules>& rules) {
    // Each handler holds its own shared_ptr, so the rules live as long as the routes do.
    return {
        {"getWoodState", true, [rules](const EnvelopeRequest& r) { return GetWoodState(*rules, r); }},
        {"getWood", true, [rules](const EnvelopeRequest& r) { return GetWood(*rules, r); }},
    };
}

}  // namespace server
