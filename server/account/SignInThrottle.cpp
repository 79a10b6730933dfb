/*
 * Keeps a failure count and a wait per key, under one mutex. Callers ask BlockedUntil first, then
 * report the outcome through Failed or Succeeded.
 */
#include "server/account/SignInThrottle.h"

#include <algorithm>

namespace server {

namespace {

constexpr std::int64_t kForgetAfterSeconds = 3600;

}  // namespace

std::int64_t SignInThrottle::BlockedUntil(const std::string& key, std::int64_t now) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key);
    if (it == entries_.end() || it->second.blockedUntil <= now) return 0;
    return it->second.blockedUntil;
}

void SignInThrottle::Failed(const std::string& key, std::int64_t now) {
    std::lock_guard lock(mutex_);
    if (entries_.size() >= nextSweepSize_) ForgetOldLocked(now);
    Entry& entry = entries_[key];
    if (entry.lastFailure > 0 && now - entry.lastFailure > kForgetAfterSeconds) entry = {};
    ++entry.failures;
    entry.lastFailure = now;
    // The last free failure starts a wait of one second, each further one doubles it.
    if (entry.failures >= freeFailures_) {
        // With 5 free failures the 5th waits 1 second, the 6th 2, and the 15th 1024, cut to 900.
        // The limit of 20 keeps the shift in range.
        const int doublings = std::min(entry.failures - freeFailures_, 20);
        entry.blockedUntil = now + std::min<std::int64_t>(std::int64_t{1} << doublings, kLongestWaitSeconds);
    }
}

void SignInThrottle::Succeeded(const std::string& key) {
    std::lock_guard lock(mutex_);
    entries_.erase(key);
}

void SignInThrottle::ForgetOldLocked(std::int64_t now) {
    std::erase_if(entries_, [now](const auto& item) {
        return now - item.second.lastFailure > kForgetAfterSeconds && item.second.blockedUntil <= now;
    });
    // Doubling the remaining size keeps full scans rare while many keys are still fresh.
    nextSweepSize_ = std::max<std::size_t>(4096, entries_.size() * 2);
}

}  // namespace server
