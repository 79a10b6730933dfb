/*
 * Derives the game's clock from the server clock and the pause data of the state record, using
 * arithmetic that stops at the 64-bit limits.
 */
#include "core/world/GameClock.h"

#include <limits>

#include "core/records/GameSystemInfo.h"
#include "core/world/TimeUtil.h"

std::int64_t GameClock::SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // Addition can overflow only when both operands have the same sign, so the sign of b alone
        // tells which limit was crossed.
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

std::int64_t GameClock::SaturatingSub(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) {
        // Here the operands have opposite signs; taking away a negative b can only run past the
        // upper limit.
        return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return difference;
}

std::int64_t GameClock::Read(const GameSystemInfo& info, bool ignorePause) {
    if (info.GamePause && !ignorePause) return info.TarrowBackTime;
    return SaturatingSub(TimeUtil::GetCurrentTime(), info.GamePauseTime);
}
