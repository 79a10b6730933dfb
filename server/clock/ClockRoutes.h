#pragma once
// "reqTime" (the client's heartbeat) and "getTarrowState".
#include "server/core/EnvelopeRoute.h"
#include "server/core/ServerContext.h"

namespace server {

EnvelopeRoutes ClockRoutes(ServerContext& context);

}  // namespace server
