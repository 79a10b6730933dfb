#pragma once
// A blank or a scent the player can order. The table record holds the rows in file order.
#include <vector>

#include "engine/json/Record.h"

struct WoodCarving {
    int id = 0;
    int season = 0;       // story season 1 or 2
    int type = 0;         // 1 blank, 2 scent
    int name = 0;         // text id
    int desc = 0;         // text id
    int icon = 0;         // icon id
    int level = 0;        // player level from which the row is offered
    int price = 0;        // wood
    int condition = 0;
    int consumeMin = 0;
    int consumeMax = 0;
    int makeTime = 0;     // not read: the level row gives the times
    int waitTime = 0;
};
ENGINE_JSON_RECORD(WoodCarving, id, season, type, name, desc, icon, level, price, condition, consumeMin, consumeMax,
                   makeTime, waitTime)

struct WoodCarvingTable {
    static constexpr const char* Name = "WoodCarvingTable";
    std::vector<WoodCarving> TableData;
};
ENGINE_JSON_RECORD(WoodCarvingTable, TableData)
