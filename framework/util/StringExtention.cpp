/*
 * Returns what follows the last mark: "a/b/c" with "/" gives "c".
 */
#include "framework/util/StringExtention.h"

std::string StringExtention::FindLastIndexOfAfter(std::string_view text, std::string_view mark) {
    // An empty mark would match at the end and give an empty string.
    if (mark.empty()) return std::string(text);
    const std::size_t at = text.rfind(mark);
    if (at == std::string_view::npos) return std::string(text);
    return std::string(text.substr(at + mark.size()));
}
