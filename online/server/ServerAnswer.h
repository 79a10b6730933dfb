#pragma once
// Reading the text the transport hands an answer handler: "" after a key,
// cipher or status failure, "retry" after a network failure, otherwise the
// deciphered answer, which must be one JSON object.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/JsonValue.h"

class ServerAnswer {
public:
    static constexpr std::string_view kRetry = "retry";

    // True for "" and "retry", after logging "server callback empty msg".
    static bool IsEmpty(const std::string& text);
    // The answer as an object; nothing, with a logged reason, otherwise.
    static std::optional<engine::json::JsonValue> Parse(const std::string& text, std::string_view endpoint);
    // The diagnostic line a handler writes when it is done.
    static void LogAnswer(const std::string& text);

    // An optional integer member: false (logged) when it holds another type,
    // else true with out set, or empty when the answer lacks it.
    static bool ReadOptionalInt(const engine::json::JsonValue& answer, std::string_view endpoint,
                                std::string_view key, std::optional<std::int32_t>& out);
    // A member the answer must hold: nothing (logged) when it is missing or
    // of another type.
    static std::optional<std::int32_t> RequireInt(const engine::json::JsonValue& answer, std::string_view endpoint,
                                                  std::string_view key);
    static bool Has(const engine::json::JsonValue& answer, std::string_view key);
    static void LogMalformed(std::string_view endpoint, std::string_view key);
};
