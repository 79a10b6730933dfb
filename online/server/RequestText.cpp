/*
 * Collects the members of a request in a JSON object through chained Add calls, then serialises
 * them in Text().
 */
#include "online/server/RequestText.h"

#include "engine/json/JsonWriter.h"

RequestText::RequestText() : object_(engine::json::JsonValue::object()) {}

RequestText& RequestText::Add(std::string_view key, int value) {
    // Adding a key a second time replaces its earlier value.
    object_[std::string(key)] = value;
    return *this;
}

RequestText& RequestText::Add(std::string_view key, std::int64_t value) {
    object_[std::string(key)] = value;
    return *this;
}

RequestText& RequestText::Add(std::string_view key, std::string_view value) {
    // The object keeps its own copy, so the viewed characters need not outlive the call.
    object_[std::string(key)] = std::string(value);
    return *this;
}

std::string RequestText::Text() const { return engine::json::WriteCompact(object_); }
