/*
 * Keeps preferences in a map in memory and mirrors them to a JSON file. The constructor loads the
 * file once; after that reads are answered from the map, and a change updates the map and then
 * rewrites the whole file through WriteLocked. One mutex covers both steps, so the file is written
 * in the same order as the changes were made.
 */
#include "engine/io/PreferenceStore.h"

#include "engine/base/LogSink.h"
#include "engine/io/JsonObjectFile.h"
#include "engine/io/Paths.h"
#include "engine/json/JsonAccess.h"

#include <memory>

namespace engine {
namespace {

const JsonObjectFile kFile{"Preference", true, FileAccess::Shared};

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

PreferenceStore& PreferenceStore::Default() {
    static std::mutex mutex;
    // Older stores are kept alive, not freed: a caller may still hold a
    // reference from before the folder changed.
    static std::map<std::string, std::unique_ptr<PreferenceStore>> stores;
    const std::string file = Paths::PersistentDataPath() + "/preferences.json";
    std::lock_guard lock(mutex);
    // One store per file path, so callers share the same map instead of overwriting each other's
    // file. Going back to an earlier folder returns the store already opened there.
    auto& store = stores[file];
    if (!store) store = std::make_unique<PreferenceStore>(file);
    return *store;
}

// Takes no lock because only the constructor calls it, before another thread can know the object.
void PreferenceStore::Load() {
    const json::JsonValue object = kFile.Load(file_);
    for (const auto& [key, value] : object.items()) {
        if (value.is_string()) {
            values_[key] = value.get<std::string>();
        } else if (auto number = json::GetInt32(object, key)) {
            values_[key] = *number;
        } else {
            // An ignored entry is not held in the map, so the next write leaves it out of the
            // file.
            LogSink::Write(LogSeverity::Warning, "Preference '" + key + "' in '" + file_.string() +
                                                     "' is neither a 32-bit integer nor a text; ignored");
        }
    }
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t fallback) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* number = std::get_if<std::int32_t>(&it->second);
    // A key holding a text gives the fallback; "12" is not converted to 12.
    return number != nullptr ? *number : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const auto* text = std::get_if<std::string>(&it->second);
    return text != nullptr ? *text : std::string(fallback);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    // Looks at the key alone, so it can be true while GetInt returns its fallback for a text.
    return values_.find(key) != values_.end();
}

bool PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    std::lock_guard lock(mutex_);
    // Also replaces a text held under the key, since a key has one value of either type.
    values_.insert_or_assign(std::string(key), value);
    return WriteLocked();
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::string(value));
    return WriteLocked();
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    // Nothing changed, so the file is not rewritten and the call counts as a success.
    if (it == values_.end()) return true;
    values_.erase(it);
    return WriteLocked();
}

bool PreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
    return WriteLocked();
}

bool PreferenceStore::Save() {
    std::lock_guard lock(mutex_);
    return WriteLocked();
}

// The caller must hold mutex_. The setters call this rather than Save(), which would lock the same
// non-recursive mutex again.
bool PreferenceStore::WriteLocked() const {
    json::JsonValue object = json::JsonValue::object();
    for (const auto& [key, value] : values_) {
        std::visit([&](const auto& v) { object[key] = v; }, value);
    }
    return kFile.Save(file_, object);
}

}  // namespace engine
