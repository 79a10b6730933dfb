/*
 * Keeps a running estimate of the server's Unix time between messages. Receive stores the server
 * time together with the local moment it arrived, and GetCurrentTime adds the real time elapsed
 * since then.
 */
#include "core/world/TimeUtil.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/world/GameClock.h"
#include "engine/core/app/Time.h"
#include "engine/core/util/DateTime.h"
#include "framework/log/Log.h"

namespace {

// Whole seconds of a real-time span, truncated toward zero and kept inside
// the 64-bit range (a clock that went backwards gives a negative span).
std::int64_t WholeSeconds(double seconds) {
    // NaN has to be caught first: it fails both comparisons below, and converting it to an integer
    // is undefined.
    if (std::isnan(seconds)) return 0;
    // Slightly below 2^63, about 9.223e18, so a value that passes both checks fits the cast.
    constexpr double kLimit = 9.2e18;
    if (seconds >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (seconds <= -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(seconds);
}

}  // namespace

std::int64_t TimeUtil::GetCurrentTime() {
    // A server time of 1000 received at 12.5 reads 1007 at 20.0, as the half second is dropped.
    const double elapsed = engine::Time::RealtimeSinceStartup() - LastReceiveST;
    return GameClock::SaturatingAdd(ServerTime, WholeSeconds(elapsed));
}

void TimeUtil::Receive(std::int64_t serverTime) {
    // Both fields must change together, since the elapsed time is only meaningful against the
    // server time it was stored with.
    ServerTime = serverTime;
    LastReceiveST = engine::Time::RealtimeSinceStartup();
}

// Compares calendar dates, not distance: 86399 and 86400 are one second apart but on different
// days.
bool TimeUtil::IsSameDay(std::int64_t unixSeconds) {
    const std::int64_t now = GetCurrentTime();
    const engine::CalendarTime a = engine::DateTime::ToUtcCalendar(now);
    const engine::CalendarTime b = engine::DateTime::ToUtcCalendar(unixSeconds);
    Log::I("{0} {1} --- {2} {3} {4} --- {5} {6} {7}", now, unixSeconds, a.year, a.month, a.day, b.year, b.month,
           b.day);
    return a.year == b.year && a.month == b.month && a.day == b.day;
}
