#pragma once
// "dhm": redeeming a gift code, once per player. The answer's "status": 0
// no such code, 1 granted, 2 used (by this player, or all its uses taken),
// 3 expired, 4 not for this distribution channel ("wrong version").
#include "server/core/EnvelopeRoute.h"
#include "server/rules/GameRules.h"

namespace server {

EnvelopeRoutes CodeRoutes(const std::shared_ptr<GameRules>& rules);

}  // namespace server
