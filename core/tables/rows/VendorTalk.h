#pragma once
// A line of the merchant. The table record holds the rows in file order.
#include <vector>

#include "engine/json/Record.h"

struct VendorTalk {
    int num = 0;            // not read
    int id = 0;
    int type = 0;           // 1 greeting, 2 idle, 3 complaint, 4 after a purchase, 5 sold out
    int VendorLevel = 0;    // merchant level the line needs, -1 any
    int seasonCond = 0;     // -1 any
    int daynightCond = 0;   // -1 any
    int weatherCond = 0;    // -1 any
    int content = 0;        // text id
};
ENGINE_JSON_RECORD(VendorTalk, num, id, type, VendorLevel, seasonCond, daynightCond, weatherCond, content)

struct VendorTalkTable {
    static constexpr const char* Name = "VendorTalkTable";
    std::vector<VendorTalk> TableData;
};
ENGINE_JSON_RECORD(VendorTalkTable, TableData)
