/*
 * Turns clock readings into Unix seconds, milliseconds or ticks and converts between those counts
 * and calendar fields. Calendar work goes through two inverse day-count helpers, and local time is
 * UTC shifted by an offset before the same conversion. The current time and the stopwatch read the
 * application's clock while an application exists and a standard clock otherwise. A process-wide
 * override, when set, takes the place of the system zone in every local conversion here.
 */
#include "engine/core/util/DateTime.h"

#include <ctime>

#include "engine/core/app/Application.h"

namespace engine {
namespace {

// Shared by the setter and LocalOffsetSeconds without a lock, so set it before other threads
// convert local times.
std::optional<std::int64_t>& OffsetOverride() {
    static std::optional<std::int64_t> offset;
    return offset;
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last and keeps month lengths regular.
    // 1970-01-01 becomes year 1969, day 306, which is 719468 days into the count, so the result is
    // 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CalendarTime CivilFromSeconds(std::int64_t seconds) {
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // Division truncates toward zero, so times before 1970 need a borrow: -1 becomes day -1 with
    // 86399 seconds left, or 23:59:59 on 1969-12-31.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing. The last term matters only on the final day of a
    // 400-year era: for 146096 it gives year 399, where 400 would come out without it.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    CalendarTime t;
    t.year = static_cast<int>(y + (m <= 2));
    t.month = static_cast<int>(m);
    t.day = static_cast<int>(d);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>((rest % 3600) / 60);
    t.second = static_cast<int>(rest % 60);
    // The remainder can be as low as -6, so 7 is added before the final modulo: day -1 gives 3, a
    // Wednesday.
    const std::int64_t weekday = (days % 7 + 7 + 4) % 7;  // 1970-01-01 was a Thursday
    t.dayOfWeek = static_cast<int>(weekday);
    return t;
}

double WatchNow() {
    if (Application* application = Application::TryCurrent()) return application->clock().Now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Pads to at least width digits; a longer number is kept whole.
void AppendNumber(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    while (static_cast<int>(digits.size()) < width) digits.insert(digits.begin(), '0');
    out += digits;
}

}  // namespace

std::chrono::system_clock::time_point DateTime::UtcNow() {
    if (Application* application = Application::TryCurrent()) return application->clock().UtcNow();
    return std::chrono::system_clock::now();
}

std::int64_t DateTime::UtcNowUnixSeconds() {
    // Floor rather than a cast, so half a second before 1970 gives -1 and not 0.
    return std::chrono::floor<std::chrono::seconds>(UtcNow().time_since_epoch()).count();
}

std::int64_t DateTime::UtcNowUnixMilliseconds() {
    return std::chrono::floor<std::chrono::milliseconds>(UtcNow().time_since_epoch()).count();
}

std::int64_t DateTime::UtcNowTicks() {
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(UtcNow().time_since_epoch()).count();
    // Rounds down on both sides of 1970: -1 nanosecond counts as one tick before the epoch.
    const std::int64_t hundreds = since >= 0 ? since / 100 : (since - 99) / 100;
    return kUnixEpochTicks + hundreds;
}

std::int64_t DateTime::TicksToUnixSeconds(std::int64_t ticks) {
    const std::int64_t relative = ticks - kUnixEpochTicks;
    return relative >= 0 ? relative / kTicksPerSecond : (relative - (kTicksPerSecond - 1)) / kTicksPerSecond;
}

CalendarTime DateTime::ToUtcCalendar(std::int64_t unixSeconds) { return CivilFromSeconds(unixSeconds); }

CalendarTime DateTime::ToLocalCalendar(std::int64_t unixSeconds) {
    // The shifted value is no longer a real Unix time; it only makes the UTC conversion yield
    // local fields.
    return CivilFromSeconds(unixSeconds + LocalOffsetSeconds(unixSeconds));
}

// Ignores dayOfWeek. Hours, minutes and seconds are simply added, so hour 24 gives midnight of the
// next day; the month must be 1 to 12.
std::int64_t DateTime::FromUtcCalendar(const CalendarTime& time) {
    return DaysFromCivil(time.year, static_cast<unsigned>(time.month), static_cast<unsigned>(time.day)) * 86400 +
           time.hour * 3600 + time.minute * 60 + time.second;
}

std::int64_t DateTime::LocalOffsetSeconds(std::int64_t unixSeconds) {
    if (OffsetOverride()) return *OffsetOverride();
    const std::time_t when = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // A moment the system cannot convert is treated as UTC.
    if (!localtime_r(&when, &local)) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff);
}

void DateTime::OverrideLocalOffset(std::optional<std::int64_t> secondsEastOfUtc) { OffsetOverride() = secondsEastOfUtc; }

std::string DateTime::Format(const CalendarTime& time, std::string_view pattern) {
    std::string out;
    std::size_t i = 0;
    // Length of the run of c at i, at least 1 here, so the loop below always advances.
    auto run = [&](char c) {
        std::size_t n = 0;
        while (i + n < pattern.size() && pattern[i + n] == c) ++n;
        return n;
    };
    while (i < pattern.size()) {
        const char c = pattern[i];
        const std::size_t n = run(c);
        switch (c) {
            // One or two letters give the last two digits, 2024 as "24"; longer runs give the full
            // year padded to the run's length.
            case 'y': AppendNumber(out, n <= 2 ? time.year % 100 : time.year, n <= 2 ? 2 : static_cast<int>(n)); break;
            case 'M': AppendNumber(out, time.month, n >= 2 ? 2 : 1); break;
            case 'd': AppendNumber(out, time.day, n >= 2 ? 2 : 1); break;
            case 'H': AppendNumber(out, time.hour, n >= 2 ? 2 : 1); break;
            case 'm': AppendNumber(out, time.minute, n >= 2 ? 2 : 1); break;
            case 's': AppendNumber(out, time.second, n >= 2 ? 2 : 1); break;
            default: out.append(n, c); break;
        }
        i += n;
    }
    return out;
}

Stopwatch Stopwatch::StartNew() {
    Stopwatch watch;
    watch.Start();
    return watch;
}

void Stopwatch::Start() {
    // A second Start must not move startedAt_, or the time already running would be lost.
    if (running_) return;
    running_ = true;
    startedAt_ = WatchNow();
}

void Stopwatch::Stop() {
    if (!running_) return;
    // Adds to earlier runs: 2 seconds, a stop, then 3 more give 5.
    accumulated_ += WatchNow() - startedAt_;
    running_ = false;
}

void Stopwatch::Reset() {
    accumulated_ = 0.0;
    running_ = false;
}

void Stopwatch::Restart() {
    // Reset has to come first, because Start does nothing while the watch is running.
    Reset();
    Start();
}

double Stopwatch::ElapsedSeconds() const {
    return accumulated_ + (running_ ? WatchNow() - startedAt_ : 0.0);
}

// Truncates: 1.2349 seconds gives 1234.
std::int64_t Stopwatch::ElapsedMilliseconds() const { return static_cast<std::int64_t>(ElapsedSeconds() * 1000.0); }

}  // namespace engine
