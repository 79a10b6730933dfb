#pragma once
// Our own JSON writer. The transport's framing counts characters as bytes, so
// request texts must be plain ASCII: everything outside 0x20..0x7E becomes
// \uXXXX with upper-case digits, one escape per UTF-16 code unit. Records and
// files that people read (settings, dumps) may keep their UTF-8 as it is.
//
// Input strings are taken as UTF-8. A byte that does not begin a well-formed
// UTF-8 sequence (stray continuation byte, overlong form, encoded surrogate,
// code point above U+10FFFF, sequence cut short) is written as one U+FFFD
// REPLACEMENT CHARACTER per byte, and writing goes on with the next byte: the
// output is always valid JSON and nothing throws.
#include "engine/json/JsonValue.h"

#include <string>
#include <string_view>

namespace engine::json {

enum class TextEncoding {
    Ascii,  // every code unit outside 0x20..0x7E escaped (the transport's form)
    Utf8,   // only what JSON requires escaped; other text copied as UTF-8
};

struct WriteOptions {
    int indent = -1;  // below 0: compact, no white space at all
    TextEncoding encoding = TextEncoding::Ascii;
};

std::string Write(const JsonValue& value, const WriteOptions& options = {});
std::string Write(const nlohmann::json& value, const WriteOptions& options = {});

// The request form: compact and ASCII.
std::string WriteCompact(const JsonValue& value);
// Four-space indentation, same escaping as the request form.
std::string WriteIndented(const JsonValue& value);

// Appends text as a quoted JSON string.
void AppendQuoted(std::string& out, std::string_view text, TextEncoding encoding);

}  // namespace engine::json
