#pragma once
// A friendship level of the merchant. The table record holds the rows in file order.
#include <vector>

#include "engine/json/Record.h"

struct VendorLevel {
    int id = 0;
    int level = 0;   // not read
    int exp = 0;     // experience up to which the level holds
};
ENGINE_JSON_RECORD(VendorLevel, id, level, exp)

struct VendorLevelTable {
    static constexpr const char* Name = "VendorLevelTable";
    std::vector<VendorLevel> TableData;
};
ENGINE_JSON_RECORD(VendorLevelTable, TableData)
