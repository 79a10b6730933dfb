/*
 * Takes an answer from raw bytes to text, from text to a JSON object, and from the object to
 * checked integers, logging a reason where a check fails. It holds no state of its own. Handlers
 * call IsEmpty first, then create a LogAtEnd, then Parse, and use the member readers only on the
 * object that Parse returned.
 */
#include "online/server/ServerAnswer.h"

#include "engine/json/JsonAccess.h"
#include "engine/ui/text/Utf8.h"
#include "framework/log/Log.h"

std::string ServerAnswer::DecodeText(std::span<const std::uint8_t> bytes) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Decoding and encoding again is what puts the replacement characters in; well-formed text
    // comes back unchanged.
    return engine::Utf8::Encode(engine::Utf8::Decode(raw));
}

bool ServerAnswer::IsEmpty(const std::string& text) {
    // The retry marker is not JSON, so it has to be caught here before a handler parses the text.
    if (!text.empty() && text != kRetry) return false;
    Log::E("server callback empty msg");
    return true;
}

std::optional<engine::json::JsonValue> ServerAnswer::Parse(const std::string& text, std::string_view endpoint) {
    std::string error;
    std::optional<engine::json::JsonValue> answer = engine::json::Parse(text, &error);
    if (!answer) {
        Log::E(std::string(endpoint) + " answer is not JSON: " + error);
        return std::nullopt;
    }
    // A bare number or an array is valid JSON but has no members to look up by key, so it stops
    // here.
    if (!answer->is_object()) {
        Log::E(std::string(endpoint) + " answer is not a JSON object");
        return std::nullopt;
    }
    return answer;
}

void ServerAnswer::LogAnswer(const std::string& text) { Log::I(text); }

bool ServerAnswer::IsServerTime(std::int64_t unixSeconds, std::string_view endpoint) {
    // Both ends are allowed: 1 passes, while 0 is refused and logged.
    if (unixSeconds >= kEarliestServerTime && unixSeconds <= kLatestServerTime) return true;
    Log::E(std::string(endpoint) + " answer holds a server time out of range: " + std::to_string(unixSeconds));
    return false;
}

bool ServerAnswer::Has(const engine::json::JsonValue& answer, std::string_view key) {
    const engine::json::JsonValue* member = engine::json::Find(answer, key);
    // A null member counts as missing, so ReadOptionalInt accepts it and leaves its result empty.
    return member != nullptr && !member->is_null();
}

bool ServerAnswer::ReadOptionalInt(const engine::json::JsonValue& answer, std::string_view endpoint,
                                   std::string_view key, std::optional<std::int32_t>& out) {
    // Cleared first so that a value from an earlier read cannot pass for this member when the
    // answer lacks it.
    out.reset();
    if (!Has(answer, key)) return true;
    out = engine::json::GetInt32(answer, key);
    if (!out) LogMalformed(endpoint, key);
    return out.has_value();
}

std::optional<std::int32_t> ServerAnswer::RequireInt(const engine::json::JsonValue& answer,
                                                     std::string_view endpoint, std::string_view key) {
    std::optional<std::int32_t> value = engine::json::GetInt32(answer, key);
    if (!value) LogMalformed(endpoint, key);
    return value;
}

void ServerAnswer::LogMalformed(std::string_view endpoint, std::string_view key) {
    Log::E(std::string(endpoint) + " answer lacks \"" + std::string(key) + "\" or holds another type there");
}
