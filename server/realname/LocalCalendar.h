#pragma once
// Days, hours and ages in the local time the play-time rules are written for.
#include <cstdint>

namespace server {

class LocalCalendar {
public:
    explicit LocalCalendar(int utcOffsetMinutes) : offsetSeconds_(std::int64_t{utcOffsetMinutes} * 60) {}

    // Days since 1970-01-01 in local time.
    std::int32_t Day(std::int64_t unixSeconds) const;
    int Hour(std::int64_t unixSeconds) const;
    bool IsWeekend(std::int64_t unixSeconds) const;
    // YYYYMMDD of the local date.
    std::int32_t Date(std::int64_t unixSeconds) const;
    // Whole years from a YYYYMMDD birth date to the local date.
    static int AgeOn(std::int32_t birthDate, std::int32_t date);

private:
    std::int64_t offsetSeconds_;
};

}  // namespace server
