/*
 * Looks keys up in a request's JSON object and converts them to C++ types, throwing BadRequest
 * with the key's name when a value does not fit. The optional reads test for the key and then
 * reuse the strict ones, so a key that is present but wrong still throws.
 */
#include "server/core/RequestFields.h"

#include <limits>

#include "server/core/BadRequest.h"

namespace server {

namespace {

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// Parsed integers without a minus sign are held unsigned, and are compared as such because a value
// above the signed 64-bit maximum would turn negative if cast first. That branch does not look at
// min, so min must not be above zero. Through Int, 3000000000 exceeds 2147483647 and is out of
// range; 2.0 is a floating-point number and is refused as not an integer.
std::int64_t ReadInteger(const nlohmann::json& value, std::string_view key, std::int64_t min, std::int64_t max) {
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
            throw BadRequest("key " + Quoted(key) + " is out of range");
        }
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }
    if (!value.is_number_integer()) throw BadRequest("key " + Quoted(key) + " must be an integer");
    const std::int64_t v = value.get<std::int64_t>();
    if (v < min || v > max) throw BadRequest("key " + Quoted(key) + " is out of range");
    return v;
}

}  // namespace

const nlohmann::json* RequestFields::Find(std::string_view key) const {
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

std::int32_t RequestFields::Int(std::string_view key) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) throw BadRequest("missing key " + Quoted(key));
    return static_cast<std::int32_t>(ReadInteger(*value, key, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

std::int64_t RequestFields::Long(std::string_view key) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) throw BadRequest("missing key " + Quoted(key));
    return ReadInteger(*value, key, std::numeric_limits<std::int64_t>::min(),
                       std::numeric_limits<std::int64_t>::max());
}

std::string RequestFields::Text(std::string_view key) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) throw BadRequest("missing key " + Quoted(key));
    if (value->is_null()) return {};
    if (!value->is_string()) throw BadRequest("key " + Quoted(key) + " must be a text");
    return value->get<std::string>();
}

std::optional<std::int32_t> RequestFields::OptionalInt(std::string_view key) const {
    if (Find(key) == nullptr) return std::nullopt;
    return Int(key);
}

// A null value gives an empty string here, not nullopt.
std::optional<std::string> RequestFields::OptionalText(std::string_view key) const {
    if (Find(key) == nullptr) return std::nullopt;
    return Text(key);
}

}  // namespace server
