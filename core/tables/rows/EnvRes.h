#pragma once
// What the three places look like in one season, time of day and weather. The table record holds the rows in
// file order.
#include <string>
#include <vector>

#include "engine/json/Record.h"

struct EnvRes {
    int id = 0;                // season * 10000 + time of day * 100 + weather; 10000 is the fallback
    int season = 0;
    int daynight = 0;
    int weather = 0;
    std::string front;         // scene names
    std::string house;
    std::string backyard;
    std::string frontBGM;      // ambient clip names
    std::string houseBGM;
    std::string backyardBGM;
    bool houseFire = false;
    bool events = false;       // a visitor may come to the backyard
    int animal = 0;            // animal kind that visits
};
ENGINE_JSON_RECORD(EnvRes, id, season, daynight, weather, front, house, backyard, frontBGM, houseBGM, backyardBGM,
                   houseFire, events, animal)

struct EnvResTable {
    static constexpr const char* Name = "EnvResTable";
    std::vector<EnvRes> TableData;
};
ENGINE_JSON_RECORD(EnvResTable, TableData)
