#pragma once
// A bag item. The table record holds the rows in file order.
#include <string>
#include <vector>

#include "engine/json/Record.h"

struct Item {
    int id = 0;
    int type = 0;             // kinds 2, 3 and 5 change the story pick
    bool isUseful = false;    // can be used from the bag
    int name = 0;             // text id
    int icon = 0;             // icon id
    int desc = 0;             // text id
    std::string descServer;   // not read
};
ENGINE_JSON_RECORD(Item, id, type, isUseful, name, icon, desc, descServer)

struct ItemTable {
    static constexpr const char* Name = "ItemTable";
    std::vector<Item> TableData;
};
ENGINE_JSON_RECORD(ItemTable, TableData)
