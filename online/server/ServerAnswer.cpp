#include "online/server/ServerAnswer.h"

#include "engine/json/JsonAccess.h"
#include "framework/log/Log.h"

bool ServerAnswer::IsEmpty(const std::string& text) {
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
    if (!answer->is_object()) {
        Log::E(std::string(endpoint) + " answer is not a JSON object");
        return std::nullopt;
    }
    return answer;
}

void ServerAnswer::LogAnswer(const std::string& text) { Log::I(text); }

bool ServerAnswer::Has(const engine::json::JsonValue& answer, std::string_view key) {
    const engine::json::JsonValue* member = engine::json::Find(answer, key);
    return member != nullptr && !member->is_null();
}

bool ServerAnswer::ReadOptionalInt(const engine::json::JsonValue& answer, std::string_view endpoint,
                                   std::string_view key, std::optional<std::int32_t>& out) {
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
