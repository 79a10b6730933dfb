#pragma once
// Which cipher sessions are live. A key that has not signed in within its
// limit is dropped, and so is a session left unused for its idle time; one
// client address may hold only so many keys that have not signed in; and a
// session accepts each request nonce once, so a captured request posted again
// is refused. Sessions live in memory only: a restart ends them all, since
// the nonces they have seen are gone with the process.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/crypto/CipherKey.h"

namespace server {

struct SessionPolicy {
    int idleSeconds = 3600;
    int unsignedSeconds = 300;
    int unsignedPerAddress = 64;
    // A session retires after this many requests, which bounds the nonces it
    // remembers; the client then fetches a new key.
    std::size_t requestsPerSession = 50000;
};

class SessionTable {
public:
    explicit SessionTable(SessionPolicy policy) : policy_(policy) {}

    // Registers a new key for an address; false when the address already holds
    // its share of keys that have not signed in.
    bool TryIssue(const engine::crypto::KeyId& keyId, const std::string& address, std::int64_t now);
    bool IsLive(const engine::crypto::KeyId& keyId, std::int64_t now);

    enum class Admission { Admitted, Unknown, Replayed };
    // Called once the request has been opened with the session's key, so
    // that only its holder can spend a nonce.
    Admission Admit(const engine::crypto::KeyId& keyId, std::uint64_t nonceTag, std::int64_t now);
    void SignedIn(const engine::crypto::KeyId& keyId);

    // The newest "req_time" this session stored for a slot. A client sends its
    // saves of one slot over several connections, so an older one may arrive
    // after a newer one it sent itself: that older save has been overtaken,
    // not refused.
    void NoteSave(const engine::crypto::KeyId& keyId, int slot, std::int64_t reqTime);
    bool SavedNewer(const engine::crypto::KeyId& keyId, int slot, std::int64_t reqTime);

    // The sessions that expired since the last call, at most once per
    // sweep interval; the caller forgets their keys.
    std::vector<engine::crypto::KeyId> TakeExpired(std::int64_t now);

private:
    struct KeyHash {
        std::size_t operator()(const engine::crypto::KeyId& id) const;
    };
    struct Entry {
        std::string address;
        std::int64_t issuedAt = 0;
        std::int64_t lastUsed = 0;
        bool signedIn = false;
        std::unordered_set<std::uint64_t> nonces;
        std::unordered_map<int, std::int64_t> savedSlots;
    };

    bool ExpiredLocked(const Entry& entry, std::int64_t now) const;
    void RemoveLocked(std::unordered_map<engine::crypto::KeyId, Entry, KeyHash>::iterator it);
    void SweepLocked(std::int64_t now);

    SessionPolicy policy_;
    std::mutex mutex_;
    std::unordered_map<engine::crypto::KeyId, Entry, KeyHash> entries_;
    std::unordered_map<std::string, int> unsignedByAddress_;
    std::vector<engine::crypto::KeyId> expired_;
    std::int64_t lastSweep_ = 0;
};

}  // namespace server
