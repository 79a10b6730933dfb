#include "server/transport/SessionTable.h"

#include <cstring>
#include <iterator>
#include <utility>

namespace server {

namespace {

// Expired sessions are looked for at most this often.
constexpr std::int64_t kSweepSeconds = 10;

}  // namespace

std::size_t SessionTable::KeyHash::operator()(const engine::crypto::KeyId& id) const {
    // The key id is itself a hash of the key.
    std::size_t value = 0;
    std::memcpy(&value, id.data(), sizeof value);
    return value;
}

bool SessionTable::ExpiredLocked(const Entry& entry, std::int64_t now) const {
    if (!entry.signedIn) return now - entry.issuedAt > policy_.unsignedSeconds;
    return now - entry.lastUsed > policy_.idleSeconds || entry.nonces.size() >= policy_.requestsPerSession;
}

void SessionTable::RemoveLocked(std::unordered_map<engine::crypto::KeyId, Entry, KeyHash>::iterator it) {
    if (!it->second.signedIn) {
        auto count = unsignedByAddress_.find(it->second.address);
        if (count != unsignedByAddress_.end() && --count->second <= 0) unsignedByAddress_.erase(count);
    }
    expired_.push_back(it->first);
    entries_.erase(it);
}

void SessionTable::SweepLocked(std::int64_t now) {
    if (now - lastSweep_ < kSweepSeconds && now >= lastSweep_) return;
    lastSweep_ = now;
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        if (ExpiredLocked(it->second, now)) RemoveLocked(it);
        it = next;
    }
}

bool SessionTable::TryIssue(const engine::crypto::KeyId& keyId, const std::string& address, std::int64_t now) {
    std::lock_guard lock(mutex_);
    SweepLocked(now);
    const auto unsignedCount = [&] {
        const auto found = unsignedByAddress_.find(address);
        return found == unsignedByAddress_.end() ? 0 : found->second;
    };
    if (unsignedCount() >= policy_.unsignedPerAddress) {
        // Some may have expired since the last sweep.
        for (auto it = entries_.begin(); it != entries_.end();) {
            auto next = std::next(it);
            if (!it->second.signedIn && it->second.address == address && ExpiredLocked(it->second, now)) {
                RemoveLocked(it);
            }
            it = next;
        }
        if (unsignedCount() >= policy_.unsignedPerAddress) return false;
    }
    Entry entry;
    entry.address = address;
    entry.issuedAt = now;
    entry.lastUsed = now;
    entries_[keyId] = std::move(entry);
    ++unsignedByAddress_[address];
    return true;
}

bool SessionTable::IsLive(const engine::crypto::KeyId& keyId, std::int64_t now) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(keyId);
    if (it == entries_.end()) return false;
    if (ExpiredLocked(it->second, now)) {
        RemoveLocked(it);
        return false;
    }
    return true;
}

SessionTable::Admission SessionTable::Admit(const engine::crypto::KeyId& keyId, std::uint64_t nonceTag,
                                            std::int64_t now) {
    std::lock_guard lock(mutex_);
    SweepLocked(now);
    const auto it = entries_.find(keyId);
    if (it == entries_.end()) return Admission::Unknown;
    if (ExpiredLocked(it->second, now)) {
        RemoveLocked(it);
        return Admission::Unknown;
    }
    if (!it->second.nonces.insert(nonceTag).second) return Admission::Replayed;
    if (now > it->second.lastUsed) it->second.lastUsed = now;
    return Admission::Admitted;
}

void SessionTable::NoteSave(const engine::crypto::KeyId& keyId, int slot, std::int64_t reqTime) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(keyId);
    if (it == entries_.end()) return;
    std::int64_t& newest = it->second.savedSlots[slot];
    if (reqTime > newest) newest = reqTime;
}

bool SessionTable::SavedNewer(const engine::crypto::KeyId& keyId, int slot, std::int64_t reqTime) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(keyId);
    if (it == entries_.end()) return false;
    const auto saved = it->second.savedSlots.find(slot);
    return saved != it->second.savedSlots.end() && saved->second >= reqTime;
}

void SessionTable::SignedIn(const engine::crypto::KeyId& keyId) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(keyId);
    if (it == entries_.end() || it->second.signedIn) return;
    it->second.signedIn = true;
    auto count = unsignedByAddress_.find(it->second.address);
    if (count != unsignedByAddress_.end() && --count->second <= 0) unsignedByAddress_.erase(count);
}

std::vector<engine::crypto::KeyId> SessionTable::TakeExpired(std::int64_t now) {
    std::lock_guard lock(mutex_);
    SweepLocked(now);
    return std::exchange(expired_, {});
}

}  // namespace server
