#pragma once
// The sign-in data answer as a whole; the item-changing answers are read
// through it too, for their item list.
#include <cstdint>
#include <string>
#include <vector>

#include "core/records/Attachment.h"
#include "engine/json/Record.h"

struct LoadAllData {
    std::vector<std::string> allData;  // index = slot number; "" = never written
    std::int64_t time = 0;             // server time, Unix seconds
    int wood = 0;
    int tarrowState = 0;  // the Tarrow's mate: 0 none, 1 present, 2 carrying wood
    std::vector<Attachment> itemList;
};
ENGINE_JSON_RECORD(LoadAllData, allData, time, wood, tarrowState, itemList)
