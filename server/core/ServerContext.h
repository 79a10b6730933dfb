#pragma once
// What every endpoint works with.
#include <cstdint>
#include <functional>

#include "server/core/PlayerLocks.h"
#include "server/core/ServerSettings.h"
#include "server/storage/Storage.h"
#include "server/transport/SessionTable.h"

namespace server {

// Unix seconds; real in service, set by tests that need another hour.
using Clock = std::function<std::int64_t()>;

struct ServerContext {
    const ServerSettings& settings;
    Storage& storage;
    PlayerLocks& locks;
    Clock clock;
    SessionTable& sessions;
};

}  // namespace server
