#pragma once
// Errors of the record reader. They stay inside engine/json: every public entry
// point catches them and hands back a text instead.
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace engine::json {

class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The library's message without its "[json.exception.parse_error.101] " tag,
// which means nothing to whoever reads our logs.
std::string DescribeLibraryError(const nlohmann::json::exception& error);

}  // namespace engine::json
