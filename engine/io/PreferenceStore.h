#pragma once
// The preference store: 32-bit integers and texts by key, kept as one JSON
// file in the persistent data folder. Every change is written to the file at
// once (atomically), so a crash or a kill never loses a value that was set;
// Save() exists for callers that want to be explicit and does the same write.
// A damaged file is reported, kept aside, and read as empty.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PreferenceStore {
public:
    explicit PreferenceStore(std::filesystem::path file);

    // The process's store: "preferences.json" in Paths::PersistentDataPath().
    // When that folder is changed (tests do), the next call opens the file there.
    static PreferenceStore& Default();

    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool HasKey(std::string_view key) const;

    // Each returns false when the file could not be written; the value is then
    // still held for this run.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    bool Save();

    const std::filesystem::path& File() const { return file_; }

private:
    using Value = std::variant<std::int32_t, std::string>;

    void Load();
    bool WriteLocked() const;

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
