#pragma once
// A slot of the game year's calendar. The table record holds the rows in file order.
#include <vector>

#include "engine/json/Record.h"

struct Env {
    int id = 0;
    int duration = 0;          // game hours
    int seasonType = 0;
    int timeType = 0;
    int sunWeight = 0;
    int fogWeight = 0;
    int lightRainWeight = 0;
    int stormWeight = 0;
    int windWeight = 0;
    int LightSnowWeight = 0;
    int heavySnowWeight = 0;
};
ENGINE_JSON_RECORD(Env, id, duration, seasonType, timeType, sunWeight, fogWeight, lightRainWeight, stormWeight,
                   windWeight, LightSnowWeight, heavySnowWeight)

struct EnvTable {
    static constexpr const char* Name = "EnvTable";
    std::vector<Env> TableData;
};
ENGINE_JSON_RECORD(EnvTable, TableData)

// Result of the weather roll on a calendar slot.
struct EnvEx {
    const Env* env = nullptr;  // the slot's row (held by the table for the process); null when no slot was found
    int type = 1;            // the WeatherType rolled
};
