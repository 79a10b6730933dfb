#pragma once
// "getWoodState" and "getWood": the chopping block.
#include "server/core/EnvelopeRoute.h"
#include "server/rules/GameRules.h"

namespace server {

EnvelopeRoutes WoodRoutes(const std::shared_ptr<GameRules>& rules);

}  // namespace server
