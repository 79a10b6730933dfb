#pragma once
// "getTarrowWood": collecting the wood the Tarrow's mate brought.
#include "server/core/EnvelopeRoute.h"
#include "server/rules/GameRules.h"

namespace server {

EnvelopeRoutes MateRoutes(const std::shared_ptr<GameRules>& rules);

}  // namespace server
