#pragma once
// The play-time rules held against every request of a signed-in player, not
// only at sign-in: a minor outside the allowed hours or over the day's time,
// or a guest whose trial is used up or who plays in the curfew, is refused
// until the rules allow play again. The client's own checks are a courtesy;
// this is the one that holds.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

#include "server/core/ServerContext.h"

namespace server {

// Answered under "result" and "errcode", with the player's "id_verify_state"
// and "game_time_state", so that the client can show the matching notice.
constexpr int kOutsidePlayTime = 1600;

// Nothing when uid may play now (or the rules are off); the refusal otherwise.
std::optional<nlohmann::ordered_json> PlayTimeRefusal(ServerContext& context, std::int32_t uid, std::int64_t now);

}  // namespace server
