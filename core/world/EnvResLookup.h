#pragma once
// The EnvRes row of a season, time of day and weather (id season * 10000 +
// time * 100 + weather), and the fallback row 10000 for a missing one.
#include "core/tables/rows/EnvRes.h"

class EnvResLookup {
public:
    static constexpr int kFallbackId = 10000;

    static int IdOf(int season, int timeOfDay, int weather) { return season * 10000 + timeOfDay * 100 + weather; }
    // The row itself, or null.
    static const EnvRes* Exact(int season, int timeOfDay, int weather);
    // The row, else row 10000 (logged), else null.
    static const EnvRes* OrFallback(int season, int timeOfDay, int weather);
    // For the season, time of day and weather of this start.
    static const EnvRes* CurrentOrFallback();
    static const EnvRes* CurrentExact();
};
