/*
 * Refuses a player's request outside the allowed play time, and lets it through with an empty
 * result when real names are not required, no player is named or found, or the evaluated state is
 * 0.
 */
#include "server/realname/PlayTimeGate.h"

#include "server/core/Refusal.h"
#include "server/realname/PlayTimeRules.h"

namespace server {

std::optional<nlohmann::ordered_json> PlayTimeRefusal(ServerContext& context, std::int32_t uid, std::int64_t now) {
    if (!context.settings.playTime.realNameRequired || uid <= 0) return std::nullopt;
    const std::optional<PlayerRecord> player = context.storage.FindPlayer(uid);
    // A session naming a missing player is the endpoint's to report.
    if (!player) return std::nullopt;
    const PlayTimeState state = EvaluatePlayTime(context.settings.playTime, player->realName, player->playTime, now);
    if (state.gameTimeState == 0) return std::nullopt;
    nlohmann::ordered_json answer = Refusal(kOutsidePlayTime, "outside the allowed play time");
    // Both states go along with the refusal, telling the client which rule state applied.
    answer["id_verify_state"] = state.idVerifyState;
    answer["game_time_state"] = state.gameTimeState;
    return answer;
}

}  // namespace server
