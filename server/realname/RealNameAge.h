#pragma once
// What rules by age (the purchase limits) go by: whether the server's own
// check verified the player, and the age on the players' local date. Read it
// from the stored player: RealNameAgeOf(settings.playTime,
// storage.FindPlayer(uid)->realName, now).
#include <cstdint>

#include "server/core/ServerSettings.h"
#include "server/storage/StorageRecords.h"

namespace server {

struct RealNameAge {
    bool verified = false;
    // Whole years; 0 when not known.
    int age = 0;
};

// With the real-name rules off every player counts as a verified adult.
RealNameAge RealNameAgeOf(const PlayTimeSettings& settings, const RealNameState& realName, std::int64_t now);

}  // namespace server
