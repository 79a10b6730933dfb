/*
 * Looks up an answer's header by name, comparing without regard to letter case.
 */
#include "engine/net/HttpResult.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::optional<std::string> HttpResult::Header(std::string_view name) const {
    const auto same = [name](const HttpHeader& header) {
        // The four-iterator form also compares lengths, so "Content" does not match
        // "Content-Type".
        return std::equal(header.name.begin(), header.name.end(), name.begin(), name.end(),
                          [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    };
    const auto it = std::find_if(headers.begin(), headers.end(), same);
    if (it == headers.end()) return std::nullopt;
    return it->value;
}

}  // namespace engine
