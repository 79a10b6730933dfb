#pragma once
// A carving level of one story season. The table record holds the rows in file order.
#include <vector>

#include "engine/json/Record.h"

struct Level {
    int id = 0;
    int season = 0;
    int level = 0;
    int mainCondition = 0;   // collected stories of the season needed for the next level
    int basicWeight = 0;
    int extCondition = 0;
    int bonusWeight = 0;
    int woodCondition = 0;   // not read
    int makeTime = 0;        // game-clock seconds the old man works
    int waitTime = 0;        // game-clock seconds the Tarrow stays away
    int slot = 0;            // regular goods the merchant offers at this level
};
ENGINE_JSON_RECORD(Level, id, season, level, mainCondition, basicWeight, extCondition, bonusWeight, woodCondition,
                   makeTime, waitTime, slot)

struct LevelTable {
    static constexpr const char* Name = "LevelTable";
    std::vector<Level> TableData;
};
ENGINE_JSON_RECORD(LevelTable, TableData)
