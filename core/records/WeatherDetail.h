#pragma once
// The weather rolled for one calendar slot (save slot 1).
#include "engine/json/Record.h"

struct WeatherDetail {
    int GameWeatherId = -1;   // calendar row the weather was rolled for
    int GameWeatherType = 1;  // WeatherType 1 to 7
    int GameYear = 1;
    int GameDay = 1;
};
ENGINE_JSON_RECORD(WeatherDetail, GameWeatherId, GameWeatherType, GameYear, GameDay)
