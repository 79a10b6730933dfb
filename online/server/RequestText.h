#pragma once
// The body of a game request: one flat JSON object, members in the order
// they were added, written compactly and in plain ASCII (every character
// outside 0x20..0x7E as an upper-case \uXXXX escape), so that its length in
// characters is its length in bytes, which the cipher's framing counts.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/JsonValue.h"

class RequestText {
public:
    RequestText();

    RequestText& Add(std::string_view key, int value);
    RequestText& Add(std::string_view key, std::int64_t value);
    RequestText& Add(std::string_view key, std::string_view value);
    RequestText& Add(std::string_view key, const char* value) { return Add(key, std::string_view(value)); }
    RequestText& Add(std::string_view key, const std::string& value) { return Add(key, std::string_view(value)); }

    std::string Text() const;

private:
    engine::json::JsonValue object_;
};
