#pragma once
// "watchAd": the seven advertisement rewards. The server cannot see an
// advertisement; what bounds the rewards is the daily allowance.
#include "server/core/EnvelopeRoute.h"
#include "server/rules/GameRules.h"

namespace server {

EnvelopeRoutes AdRoutes(const std::shared_ptr<GameRules>& rules);

}  // namespace server
