#pragma once
// "getMonthlyCard" (the card's state) and "getMonthlyCardReward" (today's
// reward). Both answer the code, the days left and the last collection.
#include "server/core/EnvelopeRoute.h"
#include "server/rules/GameRules.h"

namespace server {

EnvelopeRoutes CardRoutes(const std::shared_ptr<GameRules>& rules);

// A bought card: starts today or lengthens the running one, in one change
// with `reason` in the ledger. For the purchase of the card.
void GrantMonthlyCard(const GameRules& rules, std::int32_t uid, std::int64_t now, const std::string& reason);

}  // namespace server
