#pragma once
// Slows down guessing: after a few failed sign-ins in a row, a key (an
// account, a client address) must wait before its next attempt is taken,
// the wait doubling with each further failure up to a cap. A success clears
// the key. Keys left alone for an hour are forgotten, so memory stays small.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class SignInThrottle {
public:
    // freeFailures: failures in a row before the first wait.
    explicit SignInThrottle(int freeFailures) : freeFailures_(freeFailures) {}

    // Unix seconds from which the next attempt is taken; 0 when it is now.
    std::int64_t BlockedUntil(const std::string& key, std::int64_t now);
    void Failed(const std::string& key, std::int64_t now);
    void Succeeded(const std::string& key);

    static constexpr std::int64_t kLongestWaitSeconds = 900;

private:
    struct Entry {
        int failures = 0;
        std::int64_t blockedUntil = 0;
        std::int64_t lastFailure = 0;
    };
    void ForgetOldLocked(std::int64_t now);

    int freeFailures_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    std::size_t nextSweepSize_ = 4096;
};

}  // namespace server
