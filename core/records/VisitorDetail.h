#pragma once
// The backyard visitor rolled for one calendar slot (save slot 3).
#include <vector>

#include "core/records/Goods.h"
#include "engine/json/Record.h"

struct VisitorDetail {
    int totalDayIndex = 0;  // calendar row the visitor was rolled for
    int exsit = 0;          // 1 a visitor is there
    int type = 2;           // 1 merchant, 2 animal
    int AnimType = 0;       // which animal
    std::vector<Goods> goodsList;
    int exp = 0;  // purchases made from the merchant
};
ENGINE_JSON_RECORD(VisitorDetail, totalDayIndex, exsit, type, AnimType, goodsList, exp)
