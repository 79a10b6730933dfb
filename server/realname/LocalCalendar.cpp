/*
 * Converts Unix seconds to local days, hours and dates by adding a fixed offset, so there is no
 * daylight saving. Day is the base for the weekday and the date.
 */
#include "server/realname/LocalCalendar.h"

#include <chrono>

namespace server {

namespace {

// Rounds down where plain division rounds toward zero, so -1 second falls on day -1, not day 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

std::int32_t LocalCalendar::Day(std::int64_t unixSeconds) const {
    return static_cast<std::int32_t>(FloorDiv(unixSeconds + offsetSeconds_, 86400));
}

int LocalCalendar::Hour(std::int64_t unixSeconds) const {
    const std::int64_t local = unixSeconds + offsetSeconds_;
    // Local second -3600 belongs to day -1, leaving 82800 seconds, hour 23.
    return static_cast<int>((local - FloorDiv(local, 86400) * 86400) / 3600);
}

bool LocalCalendar::IsWeekend(std::int64_t unixSeconds) const {
    const std::chrono::weekday weekday{std::chrono::sys_days{std::chrono::days{Day(unixSeconds)}}};
    return weekday == std::chrono::Saturday || weekday == std::chrono::Sunday;
}

std::int32_t LocalCalendar::Date(std::int64_t unixSeconds) const {
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{Day(unixSeconds)}}};
    return static_cast<int>(ymd.year()) * 10000 + static_cast<int>(static_cast<unsigned>(ymd.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(ymd.day()));
}

// Born 20100620, on 20240619: 14 years, less one because 619 is below 620, gives 13.
int LocalCalendar::AgeOn(std::int32_t birthDate, std::int32_t date) {
    int age = date / 10000 - birthDate / 10000;
    if (date % 10000 < birthDate % 10000) --age;
    return age;
}

}  // namespace server
