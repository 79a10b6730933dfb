#pragma once
// The protected credential store: secrets by key (the game keeps the typed
// account password under "Password"), in their own file readable by the owner
// only (0600) in the persistent data folder, never in the preference store.
// Values are never logged, not even in part.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class CredentialStore {
public:
    explicit CredentialStore(std::filesystem::path file);

    // The process's store: "credentials.json" in Paths::PersistentDataPath();
    // follows that folder when it changes.
    static CredentialStore& Default();

    std::optional<std::string> Get(std::string_view key) const;
    bool Has(std::string_view key) const;
    // False when the file could not be written; the value is then held only
    // for this run.
    bool Set(std::string_view key, std::string_view secret);
    bool Delete(std::string_view key);

    const std::filesystem::path& File() const { return file_; }

private:
    void Load();
    bool WriteLocked() const;

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> secrets_;
};

}  // namespace engine
