#pragma once
#include <string>

namespace server {

// What an endpoint answers, independent of the HTTP library.
struct HttpOutcome {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
};

}  // namespace server
