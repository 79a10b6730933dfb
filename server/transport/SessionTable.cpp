/*
 * Keeps the sessions in one map and, beside it, a count per address of those not yet signed in. A
 * session enters through TryIssue, is looked up by FindLive, spends nonces in Admit and gets its
 * player in SignedIn. The public methods each take the mutex; the helpers ending in Locked expect
 * it held, as it cannot be taken twice.
 */
#include "server/transport/SessionTable.h"

#include <cstring>
#include <iterator>

namespace server {

namespace {

// Expired sessions are looked for at most this often.
constexpr std::int64_t kSweepSeconds = 10;

}  // namespace

std::size_t MemorySessionTable::KeyHash::operator()(const engine::crypto::KeyId& id) const {
    // The key id is itself a hash of the key.
    std::size_t value = 0;
    std::memcpy(&value, id.data(), sizeof value);
    return value;
}

bool MemorySessionTable::ExpiredLocked(const Entry& entry, std::int64_t now) const {
    // An unsigned key ages from its creation, and use does not prolong it: with a limit of 300,
    // one created at 1000 still lives at 1300 and is gone at 1301.
    if (entry.session.uid <= 0) return now - entry.session.createdAt > policy_.unsignedSeconds;
    return now - entry.lastUsed > policy_.idleSeconds || entry.nonces.size() >= policy_.requestsPerSession;
}

void MemorySessionTable::RemoveLocked(Entries::iterator it) {
    // Only unsigned sessions are counted, so a signed one leaves the count alone. This must come
    // before the erase, which destroys the address.
    if (it->second.session.uid <= 0) {
        auto count = unsignedByAddress_.find(it->second.address);
        if (count != unsignedByAddress_.end() && --count->second <= 0) unsignedByAddress_.erase(count);
    }
    entries_.erase(it);
}

void MemorySessionTable::SweepLocked(std::int64_t now) {
    // A clock that has moved back sweeps at once; otherwise sweeps would stop until it caught up.
    // After a sweep at 100, 105 is skipped, while 110 and 95 both sweep.
    if (now - lastSweep_ < kSweepSeconds && now >= lastSweep_) return;
    lastSweep_ = now;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Taken before the removal, which invalidates the iterator to the erased entry.
        auto next = std::next(it);
        if (ExpiredLocked(it->second, now)) RemoveLocked(it);
        it = next;
    }
}

bool MemorySessionTable::TryIssue(const CipherSession& session, const std::string& address, std::int64_t now) {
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
            if (it->second.session.uid <= 0 && it->second.address == address && ExpiredLocked(it->second, now)) {
                RemoveLocked(it);
            }
            it = next;
        }
        if (unsignedCount() >= policy_.unsignedPerAddress) return false;
    }
    Entry entry;
    entry.session = session;
    // Whatever the caller passed, the entry starts unsigned, to agree with the count raised below.
    entry.session.uid = 0;
    entry.session.createdAt = now;
    entry.address = address;
    entry.lastUsed = now;
    entries_[session.keyId] = std::move(entry);
    ++unsignedByAddress_[address];
    return true;
}

std::optional<CipherSession> MemorySessionTable::FindLive(const engine::crypto::KeyId& keyId, std::int64_t now) {
    std::lock_guard lock(mutex_);
    SweepLocked(now);
    const auto it = entries_.find(keyId);
    if (it == entries_.end()) return std::nullopt;
    // Checked here as well, because an expired entry can outlast its limit until the next sweep.
    if (ExpiredLocked(it->second, now)) {
        RemoveLocked(it);
        return std::nullopt;
    }
    return it->second.session;
}

SessionTable::Admission MemorySessionTable::Admit(const engine::crypto::KeyId& keyId, std::uint64_t nonceTag,
                                                  std::int64_t now) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(keyId);
    if (it == entries_.end()) return Admission::Unknown;
    if (ExpiredLocked(it->second, now)) {
        RemoveLocked(it);
        return Admission::Unknown;
    }
    // A replay returns before lastUsed is touched, so repeating an old request does not keep the
    // session alive.
    if (!it->second.nonces.insert(nonceTag).second) return Admission::Replayed;
    // Requests may get here out of time order; lastUsed must not go back.
    if (now > it->second.lastUsed) it->second.lastUsed = now;
    return Admission::Admitted;
}

void MemorySessionTable::NoteSave(const engine::crypto::KeyId& keyId, int slot, std::int64_t reqTime) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(keyId);
    if (it == entries_.end()) return;
    std::int64_t& newest = it->second.savedSlots[slot];
    if (reqTime > newest) newest = reqTime;
}

bool MemorySessionTable::SavedNewer(const engine::crypto::KeyId& keyId, int slot, std::int64_t reqTime) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(keyId);
    if (it == entries_.end()) return false;
    const auto saved = it->second.savedSlots.find(slot);
    // An equal time counts too: after a save at 100, asking about 100 gives true and about 101
    // false.
    return saved != it->second.savedSlots.end() && saved->second >= reqTime;
}

void MemorySessionTable::SignedIn(const engine::crypto::KeyId& keyId, std::int32_t uid) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(keyId);
    if (it == entries_.end() || uid <= 0) return;
    // Only the first sign-in lowers the address's count; a later one just changes the player.
    if (it->second.session.uid <= 0) {
        auto count = unsignedByAddress_.find(it->second.address);
        if (count != unsignedByAddress_.end() && --count->second <= 0) unsignedByAddress_.erase(count);
    }
    it->second.session.uid = uid;
}

}  // namespace server
