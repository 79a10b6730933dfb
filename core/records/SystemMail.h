#pragma once
// The server's system mails, as the mail answer carries them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/records/Attachment.h"
#include "engine/json/Record.h"

struct SystemMailDetail {
    std::int32_t id = 0;
    std::string title;
    std::string content;
    std::int64_t validTime = 0;  // Unix seconds
    std::int32_t state = 0;      // 0 unread or unclaimed, 1 read and claimed
    std::int32_t wood = 0;
    std::vector<Attachment> itemList;
};
ENGINE_JSON_RECORD(SystemMailDetail, id, title, content, validTime, state, wood, itemList)

struct SystemMail {
    std::vector<SystemMailDetail> mailList;
};
ENGINE_JSON_RECORD(SystemMail, mailList)
