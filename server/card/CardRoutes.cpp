/*
 * Shows a player's monthly card, pays out the day's wood and grants bought cards. The routes and
 * the grant work on the state from StateAt and leave the day arithmetic to the card rules; a claim
 * or a grant changes that copy and hands it to the storage inside one GameChange, so the card and
 * the ledger entry move together.
 */
#include "server/card/CardRoutes.h"

#include "server/card/MonthlyCardRules.h"
#include "server/ledger/GameAnswers.h"

namespace server {

namespace {

using nlohmann::ordered_json;

ordered_json CardAnswer(const CardStatus& status) {
    ordered_json answer;
    answer["result"] = status.code;
    answer["left_days"] = status.leftDays;
    answer["last_got_dt"] = status.lastGot;
    return answer;
}

ordered_json GetMonthlyCard(const GameRules& rules, const EnvelopeRequest& request) {
    const std::int32_t uid = request.fields.Int("uid");
    request.fields.Text("imei");
    return CardAnswer(CardStatusOf(rules.StateAt(uid, request.now), rules.Day(request.now)));
}

ordered_json GetMonthlyCardReward(const GameRules& rules, const EnvelopeRequest& request) {
    const std::int32_t uid = request.fields.Int("uid");
    request.fields.Text("imei");
    const std::int32_t today = rules.Day(request.now);
    GameChange change;
    change.uid = uid;
    change.now = request.now;
    change.reason = "getMonthlyCardReward";
    change.state = rules.StateAt(uid, request.now);
    const CardStatus before = CardStatusOf(*change.state, today);
    // Without a reward to collect the answer is the plain status, and nothing is committed. This
    // is also what stops a second claim on the same day.
    if (before.code != kCardRewardWaiting) return CardAnswer(before);

    // The claim is marked before the commit so that it is stored in the same change as the wood.
    ClaimCardReward(*change.state, today, request.now);
    change.woodDelta = rules.Settings().monthlyCardDailyWood;
    Committed committed = Commit(rules.Store(), "getMonthlyCardReward", change);
    if (auto* refusal = std::get_if<ordered_json>(&committed)) return *refusal;
    ordered_json answer = CardAnswer(CardStatusOf(*change.state, today));
    // After the claim the status reads "claimed today", or "expired" on the last day. The client
    // needs the success code 0 here, while left_days already excludes the reward just paid.
    answer["result"] = kCardRewardWaiting;
    answer["num"] = change.woodDelta;
    return answer;
}

}  // namespace

void GrantMonthlyCard(const GameRules& rules, std::int32_t uid, std::int64_t now, const std::string& reason) {
    GameChange change;
    change.uid = uid;
    change.now = now;
    change.reason = reason;
    change.ref = "monthly card";
    change.state = rules.StateAt(uid, now);
    AddCardDays(*change.state, rules.Day(now), rules.Settings().monthlyCardDays);
    rules.Store().CommitGameChange(change);
}

EnvelopeRoutes CardRoutes(const std::shared_ptr<GameRules>& rules) {
    return {
        {"getMonthlyCard", true, [rules](const EnvelopeRequest& r) { return GetMonthlyCard(*rules, r); }},
        {"getMonthlyCardReward", true, [rules](const EnvelopeRequest& r) { return GetMonthlyCardReward(*rules, r); }},
    };
}

}  // namespace server
