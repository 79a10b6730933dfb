#pragma once
// Which cipher sessions are live. A key that has not signed in within its
// limit is dropped, and so is a session left unused for its idle time; one
// client address may hold only so many keys that have not signed in; and a
// session accepts each request nonce once, so a captured request posted again
// is refused. The store decides where sessions live (Storage::OpenSessions):
// in this process's memory where one process is all there is, or in a
// database that several server processes share, so that a client may reach
// any of them with its key.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/crypto/CipherKey.h"
#include "server/storage/StorageRecords.h"

namespace server {

struct SessionPolicy {
    int idleSeconds = 3600;
    int unsignedSeconds = 300;
    int unsignedPerAddress = 64;
    // A session retires after this many requests, which bounds the nonces it
    // remembers; the client then fetches a new key.
    std::size_t requestsPerSession = 50000;
};

// Every call is safe from any thread; a shared table throws StorageError
// when its database fails.
class SessionTable {
public:
    virtual ~SessionTable() = default;

    // Registers a new session for an address; false when the address already
    // holds its share of keys that have not signed in.
    virtual bool TryIssue(const CipherSession& session, const std::string& address, std::int64_t now) = 0;
    // The session of a key while it lives; nothing for a key never issued or
    // one whose session ended.
    virtual std::optional<CipherSession> FindLive(const engine::crypto::KeyId& keyId, std::int64_t now) = 0;

    enum class Admission { Admitted, Unknown, Replayed };
    // Called once the request has been opened with the session's key, so
    // that only its holder can spend a nonce.
    virtual Admission Admit(const engine::crypto::KeyId& keyId, std::uint64_t nonceTag, std::int64_t now) = 0;
    // The session now belongs to the player; a key that signs in again as
    // another player is that player's from then on.
    virtual void SignedIn(const engine::crypto::KeyId& keyId, std::int32_t uid) = 0;

    // The newest "req_time" this session stored for a slot. A client sends its
    // saves of one slot over several connections, so an older one may arrive
    // after a newer one it sent itself: that older save has been overtaken,
    // not refused.
    virtual void NoteSave(const engine::crypto::KeyId& keyId, int slot, std::int64_t reqTime) = 0;
    virtual bool SavedNewer(const engine::crypto::KeyId& keyId, int slot, std::int64_t reqTime) = 0;
};

// Sessions in this process's memory: a restart ends them all, since the
// nonces they have seen are gone with the process.
class MemorySessionTable final : public SessionTable {
public:
    explicit MemorySessionTable(SessionPolicy policy) : policy_(policy) {}

    bool TryIssue(const CipherSession& session, const std::string& address, std::int64_t now) override;
    std::optional<CipherSession> FindLive(const engine::crypto::KeyId& keyId, std::int64_t now) override;
    Admission Admit(const engine::crypto::KeyId& keyId, std::uint64_t nonceTag, std::int64_t now) override;
    void SignedIn(const engine::crypto::KeyId& keyId, std::int32_t uid) override;
    void NoteSave(const engine::crypto::KeyId& keyId, int slot, std::int64_t reqTime) override;
    bool SavedNewer(const engine::crypto::KeyId& keyId, int slot, std::int64_t reqTime) override;

private:
    struct KeyHash {
        std::size_t operator()(const engine::crypto::KeyId& id) const;
    };
    struct Entry {
        CipherSession session;
        std::string address;
        std::int64_t lastUsed = 0;
        std::unordered_set<std::uint64_t> nonces;
        std::unordered_map<int, std::int64_t> savedSlots;
    };
    using Entries = std::unordered_map<engine::crypto::KeyId, Entry, KeyHash>;

    bool ExpiredLocked(const Entry& entry, std::int64_t now) const;
    void RemoveLocked(Entries::iterator it);
    void SweepLocked(std::int64_t now);

    SessionPolicy policy_;
    std::mutex mutex_;
    Entries entries_;
    std::unordered_map<std::string, int> unsignedByAddress_;
    std::int64_t lastSweep_ = 0;
};

}  // namespace server
