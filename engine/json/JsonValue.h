#pragma once
// The JSON object model. Members keep the order in which they were added, so a
// request goes out exactly in the order its builder wrote it.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

using JsonValue = nlohmann::ordered_json;

// Parses a whole text. Returns nothing on malformed input (including invalid
// UTF-8 inside strings) and puts a readable reason into *error when given.
// Never throws.
std::optional<JsonValue> Parse(std::string_view text, std::string* error = nullptr);

// Same, into the key-sorted model, for readers that only look keys up.
std::optional<nlohmann::json> ParseUnordered(std::string_view text, std::string* error = nullptr);

}  // namespace engine::json
