#pragma once
// One offer of the backyard merchant, kept in the visitor record.
#include "engine/json/Record.h"

struct Goods {
    int goodsItemId = 0;  // row of the merchant's goods table
    int count = 0;        // pieces left
    int state = 0;        // 0 for sale, 1 sold
};
ENGINE_JSON_RECORD(Goods, goodsItemId, count, state)
