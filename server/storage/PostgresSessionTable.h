#pragma once
// Cipher sessions on the shared PostgreSQL database, so that a client's next
// request may reach any server process on it: the key (enciphered), whose
// player signed in with it, when it was last used, the request nonces it has
// spent and the newest save of each slot. What one process sees of a
// session, every other sees at once: a nonce spent on one is refused by all,
// and a session that ended on one has ended everywhere.
#include <atomic>
#include <cstdint>

#include "server/storage/PostgresConnection.h"
#include "server/storage/SessionKeySeal.h"
#include "server/transport/SessionTable.h"

namespace server {

class PostgresSessionTable final : public SessionTable {
public:
    // Throws StorageError when the database's sealed keys were written with
    // another secret than this one.
    PostgresSessionTable(PgPool& pool, const SessionKeySeal& seal, SessionPolicy policy);

    bool TryIssue(const CipherSession& session, const std::string& address, std::int64_t now) override;
    std::optional<CipherSession> FindLive(const engine::crypto::KeyId& keyId, std::int64_t now) override;
    Admission Admit(const engine::crypto::KeyId& keyId, std::uint64_t nonceTag, std::int64_t now) override;
    void SignedIn(const engine::crypto::KeyId& keyId, std::int32_t uid) override;
    void NoteSave(const engine::crypto::KeyId& keyId, int slot, std::int64_t reqTime) override;
    bool SavedNewer(const engine::crypto::KeyId& keyId, int slot, std::int64_t reqTime) override;

private:
    // The live condition's four numbers follow the statement's own.
    PgParams& AddPolicy(PgParams& params, std::int64_t now) const;
    void SweepNow(std::int64_t now);

    PgPool& pool_;
    const SessionKeySeal& seal_;
    SessionPolicy policy_;
    std::atomic<std::int64_t> lastSweep_{0};
};

}  // namespace server
