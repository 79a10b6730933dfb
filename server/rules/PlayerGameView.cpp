/*
 * Adds the game's fields to an answer the caller has begun, each time from a fresh GameRules and
 * the state it gives for `now`. That state is not written back, so a refill seen here is worked
 * out again by the next call.
 */
#include "server/rules/PlayerGameView.h"

#include "server/ads/AdRules.h"
#include "server/core/Refusal.h"
#include "server/mails/MailRoutes.h"
#include "server/mate/MateRules.h"
#include "server/rules/GameRules.h"

namespace server {

void AddSavedGameState(ServerContext& context, std::int32_t uid, std::int64_t now, nlohmann::ordered_json& answer) {
    const GameRules rules(context);
    const GameState state = rules.StateAt(uid, now);
    answer["tarrowState"] = TarrowStateOf(rules.Settings(), state, now);
    // Tables() throws StorageError when the tables could not be read, and by then "tarrowState" is
    // already in the answer.
    AddAdCounters(rules.Tables(), state, answer);
}

void AddClockGameState(ServerContext& context, std::int32_t uid, std::int64_t now, nlohmann::ordered_json& answer) {
    const GameRules rules(context);
    const GameState state = rules.StateAt(uid, now);
    answer["woodResult"] = RET_SUCC;
    answer["woodTimes"] = state.chopsLeft;
    answer["nexttime"] = state.nextRefill;
    answer["mailResult"] = RET_SUCC;
    answer["mailState"] = NewMailState(context.storage, uid, now);
}

int TarrowStateNow(ServerContext& context, std::int32_t uid, std::int64_t now) {
    const GameRules rules(context);
    return TarrowStateOf(rules.Settings(), rules.StateAt(uid, now), now);
}

}  // namespace server
