#pragma once
// The clock answer as one record. The "reqTime" handler reads the answer key
// by key instead, so that a member of another type fails only that answer.
#include <cstdint>

#include "engine/json/Record.h"

struct ServerTime {
    std::int64_t time = 0;  // server time, Unix seconds
};
ENGINE_JSON_RECORD(ServerTime, time)
