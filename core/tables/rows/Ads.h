#pragma once
// Advertisement limits; row 1001 is the wood advertisement. The table record holds the rows in file order.
#include <string>
#include <vector>

#include "engine/json/Record.h"

struct Ads {
    int id = 0;
    int chanceLimit = 0;   // grants of the advertisement
    int timeSection = 0;   // not read
    std::string desc;      // not read
};
ENGINE_JSON_RECORD(Ads, id, chanceLimit, timeSection, desc)

struct AdsTable {
    static constexpr const char* Name = "AdsTable";
    std::vector<Ads> TableData;
};
ENGINE_JSON_RECORD(AdsTable, TableData)
