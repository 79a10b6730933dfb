#pragma once
// The server clock: the server's Unix time as last received plus the real
// time that has passed since it arrived. Any 64-bit server time is taken as
// it is; the sum saturates instead of wrapping.
#include <cstdint>

class TimeUtil {
public:
    // The server's Unix time in seconds, as last received; 0 until then.
    static inline std::int64_t ServerTime = 0;
    // The engine's real time since start-up, in seconds, when ServerTime arrived.
    static inline double LastReceiveST = 0.0;

    // Whole seconds since 1970-01-01 UTC by the server's clock.
    static std::int64_t GetCurrentTime();

    // Takes a server time that has just arrived.
    static void Receive(std::int64_t serverTime);

    // Whether the server clock now and the given Unix time fall on the same
    // UTC calendar day (logged, as the monthly card shows it).
    static bool IsSameDay(std::int64_t unixSeconds);
};
