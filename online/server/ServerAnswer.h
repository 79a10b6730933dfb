#pragma once
// Reading the text the transport hands an answer handler: "" after a key,
// cipher or status failure, "retry" after a network failure, otherwise the
// deciphered answer, which must be one JSON object.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/json/JsonValue.h"

class ServerAnswer {
public:
    static constexpr std::string_view kRetry = "retry";

    // Server times an answer may carry: after 1970-01-01 and up to the last
    // second of 9999, so that the clock, its dates and its 100-ns ticks stay
    // far from overflowing however long the game runs.
    static constexpr std::int64_t kEarliestServerTime = 1;
    static constexpr std::int64_t kLatestServerTime = 253'402'300'799;

    // A deciphered answer as text: UTF-8, each byte that starts no well-formed
    // sequence replaced by U+FFFD, so that one stray byte cannot make the
    // whole answer unreadable.
    static std::string DecodeText(std::span<const std::uint8_t> bytes);

    // True for "" and "retry", after logging "server callback empty msg".
    static bool IsEmpty(const std::string& text);
    // The answer as an object; nothing, with a logged reason, otherwise. A
    // handler logs the text at its end either way (LogAnswer).
    static std::optional<engine::json::JsonValue> Parse(const std::string& text, std::string_view endpoint);
    // The diagnostic line a handler writes when it is done.
    static void LogAnswer(const std::string& text);

    // Writes that line when the handler returns, on every path, so that an
    // answer that does not parse or fails its test is still in the log.
    class LogAtEnd {
    public:
        explicit LogAtEnd(const std::string& text) : text_(text) {}
        ~LogAtEnd() { LogAnswer(text_); }
        LogAtEnd(const LogAtEnd&) = delete;
        LogAtEnd& operator=(const LogAtEnd&) = delete;

    private:
        const std::string& text_;
    };
    // False, with a logged reason, for a time outside the range above.
    static bool IsServerTime(std::int64_t unixSeconds, std::string_view endpoint);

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
