#pragma once
#include <stdexcept>
#include <string>

namespace server {

// A request that can be read but not served: a missing or mistyped key, a
// value out of range. Answered with a refusal naming the problem.
class BadRequest : public std::runtime_error {
public:
    explicit BadRequest(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace server
