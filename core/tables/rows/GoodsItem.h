#pragma once
// Goods the backyard merchant may offer. The table record holds the rows in file order.
#include <vector>

#include "engine/json/Record.h"

struct GoodsItem {
    int id = 0;
    int season = 0;
    int type = 0;        // 2 the weighted extra offer, other values regular goods
    int itemid = 0;      // the Item sold
    int counts = 0;      // how many are offered
    int level = 0;       // player level from which it is offered
    int weight = 0;      // weight of the extra offer
    int name = 0;        // text id
    int icon = 0;        // icon id
    int consume = 0;     // price in wood
    int adConsume = 0;   // wood needed to buy it through an advertisement
    int desc = 0;        // text id
};
ENGINE_JSON_RECORD(GoodsItem, id, season, type, itemid, counts, level, weight, name, icon, consume, adConsume, desc)

struct GoodsItemTable {
    static constexpr const char* Name = "GoodsItemTable";
    std::vector<GoodsItem> TableData;
};
ENGINE_JSON_RECORD(GoodsItemTable, TableData)
