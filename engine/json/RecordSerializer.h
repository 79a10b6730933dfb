#pragma once
// Reading and writing records (see Record.h) as JSON text. Nothing here throws:
// a failed read returns false with a reason and leaves the output untouched.
#include "engine/json/JsonWriter.h"
#include "engine/json/Record.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

namespace detail {

template <typename Json, typename T>
bool ReadInto(const Json& value, T& out, std::string* error) {
    try {
        T record{};
        ReadValue(value, record, nullptr);
        out = std::move(record);
        return true;
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = DescribeLibraryError(e);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    }
    return false;
}

}  // namespace detail

// A text that does not parse, or a value of the wrong type, is a failed read.
template <typename T>
bool ReadRecord(std::string_view text, T& out, std::string* error = nullptr) {
    std::string reason;
    auto document = ParseUnordered(text, &reason);
    if (!document) {
        if (error) *error = "not valid JSON: " + reason;
        return false;
    }
    return detail::ReadInto(*document, out, error);
}

// From a value of the object model, e.g. one member of a parsed answer.
template <typename T>
bool FromValue(const JsonValue& value, T& out, std::string* error = nullptr) {
    return detail::ReadInto(value, out, error);
}

template <typename T>
std::optional<T> ParseRecord(std::string_view text, std::string* error = nullptr) {
    T record{};
    if (!ReadRecord(text, record, error)) return std::nullopt;
    return record;
}

// The record as an object of the model, keys in field order, for embedding
// into a request or a report.
template <typename T>
JsonValue ToValue(const T& record) {
    JsonValue value = record;
    return value;
}

// Compact, keys in field order, text kept as UTF-8.
template <typename T>
std::string WriteRecord(const T& record) {
    return Write(ToValue(record), WriteOptions{-1, TextEncoding::Utf8});
}

// Four-space indentation, keys in field order, text kept as UTF-8.
template <typename T>
std::string WriteRecordIndented(const T& record) {
    return Write(ToValue(record), WriteOptions{4, TextEncoding::Utf8});
}

}  // namespace engine::json
