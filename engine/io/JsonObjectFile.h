#pragma once
// A small store kept as one JSON object in one file (preferences, credentials).
// A damaged file is never fatal and never silently overwritten: it is moved
// aside as "<name>.damaged" so nothing in it is lost, and the store starts empty.
#include "engine/io/FileSystem.h"
#include "engine/json/JsonValue.h"

#include <filesystem>

namespace engine {

struct JsonObjectFile {
    // Which store the file is, for the log lines ("Preference", "Credential").
    const char* kind;
    // Whether a parse error may be quoted in the log; it can echo file content.
    bool quoteErrors;
    FileAccess access;

    // The file's object; an empty object when the file is missing or damaged.
    json::JsonValue Load(const std::filesystem::path& file) const;
    bool Save(const std::filesystem::path& file, const json::JsonValue& object) const;
};

}  // namespace engine
