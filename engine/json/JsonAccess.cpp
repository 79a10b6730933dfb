/*
 * Reads single members of a JSON object by key without throwing for a missing or unfitting value.
 * The typed getters share the Get template, which looks the member up with Find and converts it
 * through detail::ReadValue.
 */
#include "engine/json/JsonAccess.h"

#include "engine/json/Record.h"

namespace engine::json {
namespace {

template <typename T>
std::optional<T> Get(const JsonValue& object, std::string_view key) {
    const JsonValue* member = Find(object, key);
    // An explicit null is treated the same as a missing key.
    if (member == nullptr || member->is_null()) return std::nullopt;
    try {
        T value{};
        detail::ReadValue(*member, value, nullptr);
        return value;
    } catch (const std::exception&) {
        // A value that ReadValue rejects by throwing becomes nothing, so callers have one case to
        // handle.
        return std::nullopt;
    }
}

}  // namespace

const JsonValue* Find(const JsonValue& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    // Points into the object itself, so it must not be used after the object is destroyed or the
    // member removed.
    return it == object.end() ? nullptr : &*it;
}

std::optional<std::int32_t> GetInt32(const JsonValue& object, std::string_view key) {
    return Get<std::int32_t>(object, key);
}

std::optional<std::int64_t> GetInt64(const JsonValue& object, std::string_view key) {
    return Get<std::int64_t>(object, key);
}

std::optional<double> GetDouble(const JsonValue& object, std::string_view key) { return Get<double>(object, key); }

std::optional<bool> GetBool(const JsonValue& object, std::string_view key) { return Get<bool>(object, key); }

std::optional<std::string> GetString(const JsonValue& object, std::string_view key) {
    return Get<std::string>(object, key);
}

}  // namespace engine::json
