#pragma once
// How an HTTP exchange ended. Redirects are not followed: a 302 is an answer
// like any other, with its Location header.
#include "engine/net/HttpRequest.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct HttpResult {
    long responseCode = 0;      // 0 when no answer came
    bool networkError = false;  // no complete answer: refused, cut, aborted, stopped by a reader
    bool aborted = false;
    std::string error;  // why, when networkError
    std::vector<std::uint8_t> body;
    HttpHeaders headers;  // of the final answer, names as the server wrote them

    bool IsHttpError() const { return responseCode >= 400; }
    std::string BodyText() const { return std::string(body.begin(), body.end()); }
    // Case-insensitive; the first header of that name.
    std::optional<std::string> Header(std::string_view name) const;
};

}  // namespace engine
