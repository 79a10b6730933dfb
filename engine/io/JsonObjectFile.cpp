/*
 * Turns a JSON object into a file and back. Load hands out a parsed object or, when the content
 * cannot be used, tries to move the file aside and starts empty; Save writes indented UTF-8 text
 * through the atomic FileSystem::WriteText.
 */
#include "engine/io/JsonObjectFile.h"

#include "engine/base/LogSink.h"
#include "engine/json/JsonWriter.h"

namespace engine {

json::JsonValue JsonObjectFile::Load(const std::filesystem::path& file) const {
    // Checked first so that a missing file, normal on a first run, is not treated as damaged.
    if (!FileSystem::Exists(file)) return json::JsonValue::object();
    const auto text = FileSystem::ReadText(file);
    std::string reason = "unreadable";
    if (text) {
        auto parsed = json::Parse(*text, &reason);
        if (parsed && parsed->is_object()) return std::move(*parsed);
        // Valid JSON of another kind, such as [1, 2], counts as damage too.
        if (parsed) reason = "not a JSON object";
    }
    std::filesystem::path aside = file;
    aside += ".damaged";
    const bool moved = FileSystem::Move(file, aside);
    std::string line = std::string(kind) + " file '" + file.string() + "' is damaged";
    if (quoteErrors) line += " (" + reason + ")";
    line += "; starting empty";
    if (moved) line += ", old file kept as '" + aside.string() + "'";
    LogSink::Write(LogSeverity::Error, line);
    return json::JsonValue::object();
}

bool JsonObjectFile::Save(const std::filesystem::path& file, const json::JsonValue& object) const {
    const std::string text = json::Write(object, json::WriteOptions{2, json::TextEncoding::Utf8});
    return FileSystem::WriteText(file, text, access);
}

}  // namespace engine
