#pragma once
// Serialises the requests of one player: every handler that reads and then
// changes a player's state holds its lock for the whole exchange. Players
// share a fixed set of stripes, so memory does not grow with them.
#include <array>
#include <cstdint>
#include <mutex>

namespace server {

class PlayerLocks {
public:
    std::unique_lock<std::mutex> Lock(std::int32_t uid) {
        return std::unique_lock<std::mutex>(stripes_[static_cast<std::uint32_t>(uid) % stripes_.size()]);
    }

private:
    std::array<std::mutex, 64> stripes_;
};

}  // namespace server
