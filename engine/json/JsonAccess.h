#pragma once
// Typed look-ups in a parsed answer. Each gives nothing when the key is
// missing or holds a value of another type, so a handler can refuse a
// malformed answer instead of guessing. Integers must be whole numbers within
// range; a fraction is not an integer.
#include "engine/json/JsonValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

std::optional<std::int32_t> GetInt32(const JsonValue& object, std::string_view key);
std::optional<std::int64_t> GetInt64(const JsonValue& object, std::string_view key);
std::optional<double> GetDouble(const JsonValue& object, std::string_view key);
std::optional<bool> GetBool(const JsonValue& object, std::string_view key);
std::optional<std::string> GetString(const JsonValue& object, std::string_view key);
// The member itself, or null when the object lacks it (or is no object).
const JsonValue* Find(const JsonValue& object, std::string_view key);

}  // namespace engine::json
