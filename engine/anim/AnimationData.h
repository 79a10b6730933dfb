#pragma once
// Reads the records of animation data files from the unordered JSON model
// that templates and files are parsed into.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/json/RecordSerializer.h"

namespace engine {

template <class T>
bool ReadAnimationData(const nlohmann::json& value, T& out, std::string* error) {
    return json::FromValue(json::JsonValue(value), out, error);
}

}  // namespace engine
