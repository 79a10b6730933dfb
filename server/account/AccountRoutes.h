#pragma once
// "channelAuth" (sign-in by every kind) and "bindAccount".
#include "server/core/EnvelopeRoute.h"
#include "server/core/ServerContext.h"

namespace server {

EnvelopeRoutes AccountRoutes(ServerContext& context);

}  // namespace server
