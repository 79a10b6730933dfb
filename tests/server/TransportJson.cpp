#include "TransportJson.h"

#include <cstdint>
#include <cstdio>

namespace servertest {

namespace {

void AppendUnit(std::string& out, std::uint32_t unit) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04X", unit);
    out += buffer;
}

}  // namespace

std::string EscapeTransportString(std::string_view s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::uint32_t code = c;
        std::size_t length = 1;
        if (c >= 0xF0) {
            code = c & 0x07u;
            length = 4;
        } else if (c >= 0xE0) {
            code = c & 0x0Fu;
            length = 3;
        } else if (c >= 0xC0) {
            code = c & 0x1Fu;
            length = 2;
        }
        // The bound on i + k keeps a sequence cut off at the end of the text from reading past it.
        for (std::size_t k = 1; k < length && i + k < s.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
        }
        // Advancing before the switch matters, because its cases continue straight to the next
        // character.
        i += length;
        switch (code) {
            case '"': out += "\\\""; continue;
            case '\\': out += "\\\\"; continue;
            case '\b': out += "\\b"; continue;
            case '\t': out += "\\t"; continue;
            case '\n': out += "\\n"; continue;
            case '\f': out += "\\f"; continue;
            case '\r': out += "\\r"; continue;
            default: break;
        }
        if (code >= 0x20 && code <= 0x7E) {
            out.push_back(static_cast<char>(code));
        } else if (code >= 0x10000) {
            // Code points above FFFF need a surrogate pair: 1F600 less 10000 is F600, which gives
            // D83D and DE00.
            code -= 0x10000;
            AppendUnit(out, 0xD800 + (code >> 10));
            AppendUnit(out, 0xDC00 + (code & 0x3FF));
        } else {
            AppendUnit(out, code);
        }
    }
    out += "\"";
    return out;
}

std::string WriteTransportJson(const nlohmann::ordered_json& flatObject) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : flatObject.items()) {
        if (!first) out += ",";
        first = false;
        out += EscapeTransportString(key) + ":";
        if (value.is_string()) {
            out += EscapeTransportString(value.get<std::string>());
        } else {
            out += value.dump();
        }
    }
    return out + "}";
}

}  // namespace servertest
