#pragma once
// The game state that the save and clock answers carry ("reqData",
// "reqTime", "getTarrowState"), as the rules see it at the moment.
#include <nlohmann/json.hpp>

#include <cstdint>

#include "server/core/ServerContext.h"

namespace server {

// "tarrowState" and the five advertisement counters.
void AddSavedGameState(ServerContext& context, std::int32_t uid, std::int64_t now, nlohmann::ordered_json& answer);

// "woodResult", "woodTimes", "nexttime", "mailResult" and "mailState".
void AddClockGameState(ServerContext& context, std::int32_t uid, std::int64_t now, nlohmann::ordered_json& answer);

int TarrowStateNow(ServerContext& context, std::int32_t uid, std::int64_t now);

}  // namespace server
