#pragma once
// A story season (chapter). The table record holds the rows in file order.
#include <vector>

#include "engine/json/Record.h"

struct Season {
    int id = 0;
    int name = 0;              // text id
    int unlockCondition = 0;   // story whose collection opens the season
};
ENGINE_JSON_RECORD(Season, id, name, unlockCondition)

struct SeasonTable {
    static constexpr const char* Name = "SeasonTable";
    std::vector<Season> TableData;
};
ENGINE_JSON_RECORD(SeasonTable, TableData)
