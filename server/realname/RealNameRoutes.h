#pragma once
// "verifyIdName" and "getGameTimeState".
#include "server/core/EnvelopeRoute.h"
#include "server/core/ServerContext.h"

namespace server {

EnvelopeRoutes RealNameRoutes(ServerContext& context);

}  // namespace server
