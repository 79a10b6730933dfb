#pragma once
// An owned item and the bag of them (save slot 7).
#include <vector>

#include "engine/json/Record.h"

struct Attachment {
    int itemid = 0;  // row of the item table
    int num = 0;
};
ENGINE_JSON_RECORD(Attachment, itemid, num)

struct AttachmentDetail {
    std::vector<Attachment> itemList;
};
ENGINE_JSON_RECORD(AttachmentDetail, itemList)
