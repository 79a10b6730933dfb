#pragma once
// The "req_time" of the requests that change the player's saved state: the
// UTC clock in ticks of 100 nanoseconds since 0001-01-01, except that it only
// ever grows. The server keeps the newest save it applied for each slot and
// refuses an older one as overtaken, so a clock that goes back (set back by
// the player or corrected by the system, or a run whose clock ran ahead of
// the next one's) would have every save refused until the clock caught up
// again, and two requests within one tick would refuse the second. The last
// value sent is kept in the preferences, so that it grows across runs too.
#include <cstdint>

class RequestClock {
public:
    // The next value: the clock's ticks, or one more than the last value
    // sent when the clock stands at or behind it.
    static std::int64_t NextTicks();

    static constexpr const char* kPreferenceKey = "lastReqTime";
};
