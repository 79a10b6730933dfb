/*
 * Converts the game clock into game hours, days and years, and looks up season and time of day in
 * the EnvModel calendar. InitFrom copies the start time and the speed first, because each
 * conversion measures from that start and multiplies by that speed. The count getters ask
 * GameManager for the clock on each call, so they move on while the stored season and time of day
 * stay put. TestSetHour shifts the clock itself by changing the pause total in the shared state
 * record.
 */
#include "core/world/TimeSystem.h"

#include <cstdio>
#include <limits>

#include "core/game/GameManager.h"
#include "core/records/GameSystemInfo.h"
#include "core/tables/ConstDataModel.h"
#include "core/tables/models/EnvModel.h"
#include "core/world/GameClock.h"

namespace {

constexpr int kHoursPerRealDayConst = 1005;
constexpr int kDaysPerYearConst = 1006;

// speed * span / unit, truncated toward zero, without forming speed * span:
// span = q * unit + r with r of span's sign, so the result is
// speed * q + speed * r / unit, both parts of one sign. Saturates.
std::int64_t ScaledDiv(std::int64_t span, std::int64_t speed, std::int64_t unit) {
    // For span 5000, speed 4 and unit 3600, q is 1 and r is 1400, giving 4 + 5600 / 3600 = 5, the
    // same as 20000 / 3600 truncated.
    const std::int64_t q = span / unit;
    const std::int64_t r = span % unit;
    std::int64_t whole = 0;
    if (__builtin_mul_overflow(q, speed, &whole)) {
        // The product is out of range, so only its sign matters: operands of different sign
        // saturate at the minimum, others at the maximum.
        return (q < 0) != (speed < 0) ? std::numeric_limits<std::int64_t>::min()
                                      : std::numeric_limits<std::int64_t>::max();
    }
    return GameClock::SaturatingAdd(whole, speed * r / unit);
}

// a mod m for m > 0, keeping a's sign (as the calendar's truncating division does).
std::int64_t Mod(std::int64_t a, std::int64_t m) { return m > 0 ? a % m : a; }

}  // namespace

void TimeSystem::OnSingletonInit() {
    GameManager* manager = GameManager::Instance();
    if (manager && manager->GameInfo) {
        InitFrom(*manager->GameInfo);
    } else {
        // Without a state record the default-constructed one is used, so the constants and the
        // calendar values are still set.
        InitFrom(GameSystemInfo{});
    }
}

void TimeSystem::InitFrom(const GameSystemInfo& info) {
    _GameStartTime = info.GameStartTime;
    _GamePauseTime = info.GamePauseTime;
    const ConstDataModel& constants = ConstDataModel::Instance();
    H24InGameToRealWorld = constants.GetInt(kHoursPerRealDayConst);
    // Whole-number division drops the remainder: 96 gives 4, 100 also gives 4, and anything from 0
    // to 23 gives 0, which stops game time.
    H1InGameToRealWorldInt = H24InGameToRealWorld / 24;
    Y1InGameToRealWorld = constants.GetInt(kDaysPerYearConst);
    // Has to follow the assignments above, since TotalHour reads the start time and the speed. One
    // hour value serves both lookups, so season and time of day belong to the same moment.
    const std::int64_t hour = TotalHour();
    _SeasonType = EnvModel::Instance().GetSeason(hour);
    _TimeType = EnvModel::Instance().GetTime(hour);
}

std::int64_t TimeSystem::GameSecondsAt(std::int64_t t) const {
    const std::int64_t span = GameClock::SaturatingSub(t, _GameStartTime);
    // With a unit of 1 there is no remainder, so this is just a multiplication that saturates.
    return ScaledDiv(span, H1InGameToRealWorldInt, 1);
}

std::int64_t TimeSystem::GameSecondsNow() const {
    const GameManager* manager = GameManager::Instance();
    const std::int64_t now = manager ? manager->GetCurrentTime(false) : 0;
    return GameSecondsAt(now);
}

std::int64_t TimeSystem::HoursAt(std::int64_t t) const {
    // Divides by 3600 within the scaling instead of using GameSecondsAt, whose result may already
    // have been cut off at the 64-bit limit.
    return ScaledDiv(GameClock::SaturatingSub(t, _GameStartTime), H1InGameToRealWorldInt, 3600);
}

std::int64_t TimeSystem::TotalHour() const {
    const GameManager* manager = GameManager::Instance();
    return HoursAt(manager ? manager->GetCurrentTime(false) : 0);
}

int TimeSystem::Hour() const { return static_cast<int>(TotalHour() % 24); }

std::int64_t TimeSystem::TotalMinutes() const { return GameSecondsNow() / 60; }

int TimeSystem::Minutes() const { return static_cast<int>(TotalMinutes() % 60); }

int TimeSystem::Second() const { return static_cast<int>(GameSecondsNow() % 60); }

std::int64_t TimeSystem::TotalDay() const { return GameClock::SaturatingAdd(GameSecondsNow() / 86400, 1); }

// The day within the year, counted from 1: with 28 days a year, 30 full days elapsed give 30 % 28
// + 1 = 3. A year length of 0 leaves the day count unwrapped.
std::int64_t TimeSystem::Day() const { return Mod(GameSecondsNow() / 86400, Y1InGameToRealWorld) + 1; }

std::int64_t TimeSystem::Year() const {
    if (Y1InGameToRealWorld == 0) return 1;
    return TotalDay() / Y1InGameToRealWorld + 1;
}

std::string TimeSystem::GetCurrentGameTime() const {
    // Large enough for two ints of any value, the colon and the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", Hour(), Minutes());
    return text;
}

void TimeSystem::GetFutureTime(std::int64_t t, int& season, int& timeOfDay, int& weather) const {
    const std::int64_t hour = HoursAt(t);
    EnvModel& calendar = EnvModel::Instance();
    weather = calendar.GetWeather(hour).type;
    season = calendar.GetSeason(hour);
    timeOfDay = calendar.GetTime(hour);
}

std::int64_t TimeSystem::RealSecondsForGameHours(int hours) const {
    if (H1InGameToRealWorldInt <= 0) return 0;
    // Widened before multiplying, because a large hour count times 3600 does not fit in an int.
    const std::int64_t gameSeconds = static_cast<std::int64_t>(hours) * 3600;
    // At speed 7 one game hour takes (3600 + 6) / 7 = 515 real seconds; 514 would give only 3598
    // game seconds.
    const std::int64_t speed = H1InGameToRealWorldInt;
    // Rounded away from zero, so the skip covers at least that many hours.
    return gameSeconds >= 0 ? (gameSeconds + speed - 1) / speed : -((-gameSeconds + speed - 1) / speed);
}

std::int64_t TimeSystem::TestSetHour(int hours) {
    GameManager* manager = GameManager::Instance();
    if (!manager || !manager->GameInfo) return TotalHour();
    GameSystemInfo& info = *manager->GameInfo;
    std::int64_t advance = RealSecondsForGameHours(hours);
    const std::int64_t now = manager->GetCurrentTime(false);
    // The skip is cut to end at the return time: at clock 1000 with a return at 1500, an advance
    // of 900 becomes 500. A TarrowBackTime of 0 or less sets no limit.
    if (info.TarrowBackTime > 0 && GameClock::SaturatingAdd(now, advance) > info.TarrowBackTime) {
        advance = GameClock::SaturatingSub(info.TarrowBackTime, now);
    }
    // The running clock is server time less this total, so a smaller total moves the clock
    // forward. The total may become negative.
    info.GamePauseTime = GameClock::SaturatingSub(info.GamePauseTime, advance);
    manager->SaveGameInfo();
    return TotalHour();
}
