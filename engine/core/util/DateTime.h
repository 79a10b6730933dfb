#pragma once
// Wall-clock time: UTC now from the application's clock (so tests can set
// it), in Unix seconds and in 100-nanosecond ticks since 0001-01-01, and
// conversion to local calendar time.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct CalendarTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfWeek = 4;  // 0 Sunday .. 6 Saturday
};

class DateTime {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    // Ticks at 1970-01-01T00:00:00Z.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    static std::chrono::system_clock::time_point UtcNow();
    static std::int64_t UtcNowUnixSeconds();
    static std::int64_t UtcNowUnixMilliseconds();
    static std::int64_t UtcNowTicks();

    static std::int64_t UnixSecondsToTicks(std::int64_t seconds) { return kUnixEpochTicks + seconds * kTicksPerSecond; }
    // Whole seconds, rounded down.
    static std::int64_t TicksToUnixSeconds(std::int64_t ticks);

    static CalendarTime ToUtcCalendar(std::int64_t unixSeconds);
    static CalendarTime ToLocalCalendar(std::int64_t unixSeconds);
    static std::int64_t FromUtcCalendar(const CalendarTime& time);
    // Seconds east of UTC for the local zone at that moment.
    static std::int64_t LocalOffsetSeconds(std::int64_t unixSeconds);
    // Fixes the local zone's offset (tests); nothing restores the system zone.
    static void OverrideLocalOffset(std::optional<std::int64_t> secondsEastOfUtc);

    // Pattern letters: yyyy, MM, dd, HH, mm, ss (each zero-padded; M, d, H
    // without padding); anything else is copied. "yyyy-MM-dd HH:mm" -> "2024-03-05 07:09".
    static std::string Format(const CalendarTime& time, std::string_view pattern);
};

// Elapsed real time between Start and Stop, read from the application's clock.
class Stopwatch {
public:
    static Stopwatch StartNew();
    void Start();
    void Stop();
    void Reset();
    void Restart();
    bool IsRunning() const { return running_; }
    double ElapsedSeconds() const;
    std::int64_t ElapsedMilliseconds() const;

private:
    double accumulated_ = 0.0;
    double startedAt_ = 0.0;
    bool running_ = false;
};

}  // namespace engine
