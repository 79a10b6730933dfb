#pragma once
// The gift-code answer.
#include <string>
#include <vector>

#include "core/records/Attachment.h"
#include "engine/json/Record.h"

struct CDKRewardData {
    int item_id = 0;
    int num = 0;
};
ENGINE_JSON_RECORD(CDKRewardData, item_id, num)

struct CommonData {
    int wood = 0;                   // wood count after redemption
    std::vector<Attachment> item;  // the bag after redemption
};
ENGINE_JSON_RECORD(CommonData, wood, item)

struct CDKeyRspData {
    int status = 0;  // 1 success
    std::string name;
    std::vector<CDKRewardData> item_list;
    CommonData data;
};
ENGINE_JSON_RECORD(CDKeyRspData, status, name, item_list, data)
