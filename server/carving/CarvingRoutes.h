#pragma once
// "makeWood" (ordering a carving) and "useItem" (using an item from the
// bag): both store the state record the client sends as save slot 0, and
// a repeat with the same "req_time" is answered from the first answer.
#include "server/core/EnvelopeRoute.h"
#include "server/rules/GameRules.h"

namespace server {

EnvelopeRoutes CarvingRoutes(const std::shared_ptr<GameRules>& rules);

}  // namespace server
