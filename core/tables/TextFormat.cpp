/*
 * Fills numbered placeholders in one pass from left to right and copies everything else. Inserted
 * values are not scanned again, so braces inside a value stay as they are.
 */
#include "core/tables/TextFormat.h"

#include <cctype>

std::string FormatText(std::string_view pattern, std::span<const std::string> values, bool* complete) {
    std::string out;
    out.reserve(pattern.size());
    bool allFilled = true;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // Doubled braces are tested first, so "{{0}}" gives "{0}" and is not taken for a
        // placeholder.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        const std::size_t close = pattern.find('}', i + 1);
        std::size_t digitsEnd = i + 1;
        while (digitsEnd < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[digitsEnd]))) ++digitsEnd;
        // At least one digit must follow the brace and lead straight to "}", ":" or ",": "{0:N}"
        // passes, "{}" and "{a}" do not.
        const bool wellFormed = close != std::string_view::npos && digitsEnd > i + 1 && digitsEnd <= close &&
                                (digitsEnd == close || pattern[digitsEnd] == ':' || pattern[digitsEnd] == ',');
        std::size_t index = 0;
        if (wellFormed) {
            const auto parsed = std::from_chars(pattern.data() + i + 1, pattern.data() + digitsEnd, index);
            if (parsed.ec == std::errc() && index < values.size()) {
                out += values[index];
                i = close + 1;
                continue;
            }
        }
        // Also reached when the index overflows its type or has no matching value.
        allFilled = false;
        out += c;
        ++i;
    }
    if (complete) *complete = allFilled;
    return out;
}
