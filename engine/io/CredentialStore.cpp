/*
 * Keeps secrets in a map in memory that mirrors one JSON file. The constructor tightens the file's
 * permissions and reads it; after that lookups use the map alone, and each change rewrites the
 * whole file under the same mutex.
 */
#include "engine/io/CredentialStore.h"

#include "engine/base/LogSink.h"
#include "engine/io/JsonObjectFile.h"
#include "engine/io/Paths.h"

#include <sys/stat.h>

#include <memory>

namespace engine {
namespace {

// Parse errors quote the text around the fault, which may be a secret.
const JsonObjectFile kFile{"Credential", false, FileAccess::Private};

}  // namespace

CredentialStore::CredentialStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

CredentialStore& CredentialStore::Default() {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<CredentialStore>> stores;
    const std::string file = Paths::PersistentDataPath() + "/credentials.json";
    std::lock_guard lock(mutex);
    // Stores are keyed by path and are not removed, so a reference obtained before the data folder
    // changed stays valid and still writes to the old file.
    auto& store = stores[file];
    if (!store) store = std::make_unique<CredentialStore>(file);
    return *store;
}

void CredentialStore::Load() {
    struct stat info {};
    // The mask 077 covers the group and other bits: mode 0644 leaves 044 and is tightened, 0600
    // leaves 0.
    if (::stat(file_.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
        // Someone widened it; close it again before reading secrets from it.
        ::chmod(file_.c_str(), 0600);
        LogSink::Write(LogSeverity::Warning,
                       "Credential file '" + file_.string() + "' was readable by others; now owner-only");
    }
    const json::JsonValue object = kFile.Load(file_);
    for (const auto& [key, value] : object.items()) {
        if (value.is_string()) {
            secrets_[key] = value.get<std::string>();
        } else {
            // The warning names the key but not the value. A skipped entry is not in the map, so
            // the next save drops it from the file.
            LogSink::Write(LogSeverity::Warning, "Credential '" + key + "' is not a text; ignored");
        }
    }
}

std::optional<std::string> CredentialStore::Get(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto it = secrets_.find(key);
    if (it == secrets_.end()) return std::nullopt;
    return it->second;
}

bool CredentialStore::Has(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return secrets_.find(key) != secrets_.end();
}

bool CredentialStore::Set(std::string_view key, std::string_view secret) {
    std::lock_guard lock(mutex_);
    secrets_.insert_or_assign(std::string(key), std::string(secret));
    return WriteLocked();
}

bool CredentialStore::Delete(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto it = secrets_.find(key);
    // Deleting an absent key succeeds without touching the file.
    if (it == secrets_.end()) return true;
    secrets_.erase(it);
    return WriteLocked();
}

// The caller must hold mutex_, since this walks the whole map.
bool CredentialStore::WriteLocked() const {
    json::JsonValue object = json::JsonValue::object();
    for (const auto& [key, secret] : secrets_) object[key] = secret;
    return kFile.Save(file_, object);
}

}  // namespace engine
