/*
 * Answers where the program's folders are, from a value that was set or else from the environment.
 * The getters go through Read and the setters through Store, both working on one mutex-guarded
 * Overrides object. Defaults are worked out again at each call, so a changed environment variable
 * or working folder shows up as long as no override is set.
 */
#include "engine/io/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace engine {
namespace {

// An empty string means not set, which is how storing an empty text brings the default back.
struct Overrides {
    std::mutex mutex;
    std::string persistent;
    std::string application;
    std::string dataRoot;
};

Overrides& State() {
    // Built on first use, so it is ready even when another static object's constructor asks for a
    // path.
    static Overrides state;
    return state;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// Turns "/data//" into "/data" but keeps a lone "/", which would otherwise become empty and read
// as not set.
std::string Normalise(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string UnderWorkingFolder(const char* name) {
    std::error_code error;
    const auto here = std::filesystem::current_path(error);
    // When the working folder cannot be determined, the bare relative name is the best answer
    // left.
    return error ? std::string(name) : (here / name).string();
}

std::string DefaultPersistent() {
    const std::string xdg = Environment("XDG_DATA_HOME");
    // A relative value is invalid by the XDG rules and ignored.
    if (!xdg.empty() && xdg.front() == '/') return Normalise(xdg) + "/woodcarver";
    const std::string home = Environment("HOME");
    if (!home.empty()) return Normalise(home) + "/.local/share/woodcarver";
    return UnderWorkingFolder("woodcarver-data");
}

// The member pointer picks which override to look at. The lock covers only the check and the copy;
// the fallback runs after it is released.
std::string Read(std::string Overrides::*member, std::string (*fallback)()) {
    auto& state = State();
    {
        std::lock_guard lock(state.mutex);
        if (!(state.*member).empty()) return state.*member;
    }
    return fallback();
}

void Store(std::string Overrides::*member, std::string path) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.*member = Normalise(std::move(path));
}

}  // namespace

std::string Paths::PersistentDataPath() { return Read(&Overrides::persistent, DefaultPersistent); }

void Paths::SetPersistentDataPath(std::string path) { Store(&Overrides::persistent, std::move(path)); }

std::string Paths::ApplicationDataPath() {
    return Read(&Overrides::application, [] {
        const std::string configured = Environment("WOODCARVER_APP_DATA");
        return configured.empty() ? UnderWorkingFolder("assets") : Normalise(configured);
    });
}

void Paths::SetApplicationDataPath(std::string path) { Store(&Overrides::application, std::move(path)); }

std::string Paths::DataRoot() {
    return Read(&Overrides::dataRoot, [] {
        const std::string configured = Environment("WOODCARVER_DATA_ROOT");
        return configured.empty() ? UnderWorkingFolder("data") : Normalise(configured);
    });
}

void Paths::SetDataRoot(std::string path) { Store(&Overrides::dataRoot, std::move(path)); }

}  // namespace engine
