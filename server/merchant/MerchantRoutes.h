#pragma once
// "buyGood": goods of the merchant's current offer for their price in wood.
#include "server/core/EnvelopeRoute.h"
#include "server/rules/GameRules.h"

namespace server {

EnvelopeRoutes MerchantRoutes(const std::shared_ptr<GameRules>& rules);

}  // namespace server
