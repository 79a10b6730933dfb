#pragma once
// Visitors' letters (save slot 8).
#include <cstdint>
#include <vector>

#include "engine/json/Record.h"

struct VisitorMailDetail {
    int id = 0;                  // ending id of a story, also the letter's row
    std::int64_t validTime = 0;  // game-clock time from which the letter shows
    int status = 0;              // 0 unread, 1 opened; 2 removes the letter
};
ENGINE_JSON_RECORD(VisitorMailDetail, id, validTime, status)

struct VisitorMail {
    std::vector<VisitorMailDetail> mails;
};
ENGINE_JSON_RECORD(VisitorMail, mails)
