#pragma once
// "saveData" (one slot) and "reqData" (every slot with the server's own state).
#include "server/core/EnvelopeRoute.h"
#include "server/core/ServerContext.h"

namespace server {

EnvelopeRoutes SaveRoutes(ServerContext& context);

}  // namespace server
