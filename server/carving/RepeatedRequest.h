#pragma once
// Requests that carry "req_time" are answered once: a repeat with the same
// time gets the first answer again and changes nothing.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/storage/Storage.h"

namespace server {

std::optional<nlohmann::ordered_json> EarlierAnswer(Storage& storage, std::int32_t uid, std::string_view endpoint,
                                                    std::int64_t reqTime);

}  // namespace server
