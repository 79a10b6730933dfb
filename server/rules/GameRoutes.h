#pragma once
// Every game action's endpoint, sharing one set of rules and tables.
#include "server/core/EnvelopeRoute.h"
#include "server/core/ServerContext.h"

namespace server {

EnvelopeRoutes GameRoutes(ServerContext& context);

}  // namespace server
