#pragma once
// Wood of the n-th wood advertisement, row 1001 for the first. The table record holds the rows in file order.
#include <string>
#include <vector>

#include "engine/json/Record.h"

struct WoodReward {
    int id = 0;
    int woodReward = 0;   // wood granted
    std::string desc;     // not read
};
ENGINE_JSON_RECORD(WoodReward, id, woodReward, desc)

struct WoodRewardTable {
    static constexpr const char* Name = "WoodRewardTable";
    std::vector<WoodReward> TableData;
};
ENGINE_JSON_RECORD(WoodRewardTable, TableData)
