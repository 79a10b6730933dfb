/*
 * Supplies two scope guards with which tests change process-wide state for as long as an object
 * lives. Both remember the old value in the constructor and restore it in the destructor, so
 * nested guards unwind in reverse order. Copying is disabled, because a second destructor would
 * restore the old value at the wrong time.
 */
#pragma once
// A fresh folder per test, made the persistent data folder while it lives.
#include "engine/io/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace engine::testing_support {

class TemporaryFolder {
public:
    TemporaryFolder() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "woodcarver-io-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
        previous_ = Paths::PersistentDataPath();
        Paths::SetPersistentDataPath(path_.string());
    }
    ~TemporaryFolder() {
        Paths::SetPersistentDataPath(previous_);
        std::error_code error;
        // A test may have left the folder read-only, which would block the removal. Errors go into
        // the error code because a destructor must not throw.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, error);
        std::filesystem::remove_all(path_, error);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
    std::string previous_;
};

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
        // A null value removes the variable for the scope.
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (hadOld_) {
            ::setenv(name_.c_str(), old_.c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::string old_;
    // Tells a variable that was set to empty text from one that was not set; old_ is empty in both
    // cases.
    bool hadOld_ = false;
};

}  // namespace engine::testing_support
