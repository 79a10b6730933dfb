#pragma once
// The game clock: the server clock less the accumulated pauses; while the
// record's GamePause is set (and the pause is not ignored) it stands at
// TarrowBackTime. GameManager::GetCurrentTime forwards here. The arithmetic
// saturates, so no server time or pause total can wrap it.
#include <cstdint>

struct GameSystemInfo;

class GameClock {
public:
    static std::int64_t Read(const GameSystemInfo& info, bool ignorePause);
    // a - b, clamped to the 64-bit range.
    static std::int64_t SaturatingSub(std::int64_t a, std::int64_t b);
    static std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b);
};
