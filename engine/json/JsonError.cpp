/*
 * Cuts the library's bracketed tag off an exception message, through the first "] "; a message
 * that does not start that way is returned whole.
 */
#include "engine/json/JsonError.h"

#include <string_view>

namespace engine::json {

std::string DescribeLibraryError(const nlohmann::json::exception& error) {
    std::string_view text = error.what();
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find("] ");
        if (close != std::string_view::npos) text.remove_prefix(close + 2);
    }
    return std::string(text);
}

}  // namespace engine::json
