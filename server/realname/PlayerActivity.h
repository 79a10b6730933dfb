#pragma once
// Loading a player and counting its play time, shared by the endpoints that
// the client calls while it plays (sign-in, clock, play-time check).
#include <cstdint>

#include "server/core/ServerContext.h"
#include "server/storage/StorageRecords.h"

namespace server {

// Throws StorageError when the player's row is missing: a session or account
// names a player the store no longer has.
PlayerRecord LoadPlayer(ServerContext& context, std::int32_t uid);

// LoadPlayer, then the request counted as activity and the new play time stored.
PlayerRecord TouchPlayer(ServerContext& context, std::int32_t uid, std::int64_t now);

}  // namespace server
