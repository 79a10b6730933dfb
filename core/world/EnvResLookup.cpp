/*
 * Finds the EnvRes row for a season, time of day and weather. The variants for the current state
 * take those values from the running TimeSystem and WeatherSystem; the others get them from the
 * caller. Each lookup ends in Exact, which packs the three values into one id, and the fallback
 * variants try one fixed row after a miss. A null result stays possible in both cases, so callers
 * have to check.
 */
#include "core/world/EnvResLookup.h"

#include <string>

#include "core/tables/models/EnvResModel.h"
#include "core/world/TimeSystem.h"
#include "core/world/WeatherSystem.h"
#include "framework/log/Log.h"

namespace {

struct Current {
    // These stand in for a system that does not exist yet; with neither running the id is 1 *
    // 10000 + 1 * 100 + 1 = 10101.
    int season = 1;
    int timeOfDay = 1;
    int weather = 1;
};

Current Read() {
    Current current;
    if (const TimeSystem* time = TimeSystem::Existing()) {
        current.season = time->SeasonType();
        current.timeOfDay = time->TimeType();
    }
    if (const WeatherSystem* weather = WeatherSystem::Existing()) current.weather = weather->WeatherType();
    return current;
}

}  // namespace

const EnvRes* EnvResLookup::Exact(int season, int timeOfDay, int weather) {
    return EnvResModel::Instance().GetEnvResById(IdOf(season, timeOfDay, weather));
}

const EnvRes* EnvResLookup::OrFallback(int season, int timeOfDay, int weather) {
    if (const EnvRes* row = Exact(season, timeOfDay, weather)) return row;
    const EnvRes* fallback = EnvResModel::Instance().GetEnvResById(kFallbackId);
    Log::W("No EnvRes row {0}; using row {1}", IdOf(season, timeOfDay, weather), kFallbackId);
    if (!fallback) Log::E("No EnvRes row " + std::to_string(kFallbackId) + " either");
    return fallback;
}

const EnvRes* EnvResLookup::CurrentOrFallback() {
    const Current current = Read();
    return OrFallback(current.season, current.timeOfDay, current.weather);
}

const EnvRes* EnvResLookup::CurrentExact() {
    const Current current = Read();
    return Exact(current.season, current.timeOfDay, current.weather);
}
