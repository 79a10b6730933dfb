// The clock and calendar as the rest of the game reads them through the game manager.
#include "core/game/GameManager.h"
#include "core/world/GameClock.h"
#include "core/world/TimeSystem.h"
#include "core/world/TimeUtil.h"
#include "core/world/WeatherSystem.h"

// Each read here answers even when its source does not exist yet. Without a state record the time
// is the plain TimeUtil time, otherwise GameClock works it out from the record. Without a
// TimeSystem or WeatherSystem, season, time of day and weather all read as 1. Nothing is kept
// between calls.
std::int64_t GameManager::GetCurrentTime(bool ignorePause) const {
    if (!GameInfo) return TimeUtil::GetCurrentTime();
    return GameClock::Read(*GameInfo, ignorePause);
}

int GameManager::GetSeason() const {
    const TimeSystem* time = TimeSystem::Existing();
    return time ? time->SeasonType() : 1;
}

int GameManager::GetTime() const {
    const TimeSystem* time = TimeSystem::Existing();
    return time ? time->TimeType() : 1;
}

int GameManager::GetWeather() const {
    const WeatherSystem* weather = WeatherSystem::Existing();
    return weather ? weather->WeatherType() : 1;
}

// The outputs are filled with 1 before the calendar is asked, so a caller's uninitialised
// variables still get a value when there is no TimeSystem.
void GameManager::GetFutureTime(std::int64_t time, int& season, int& timeType, int& weather) const {
    season = 1;
    timeType = 1;
    weather = 1;
    if (const TimeSystem* calendar = TimeSystem::Existing()) calendar->GetFutureTime(time, season, timeType, weather);
}

std::int64_t GameManager::TestSetHour(int hours) {
    TimeSystem* calendar = TimeSystem::Existing();
    return calendar ? calendar->TestSetHour(hours) : 0;
}

void GameManager::TestSetWeather() {
    if (WeatherSystem* weather = WeatherSystem::Existing()) weather->TestSetWeather();
}
