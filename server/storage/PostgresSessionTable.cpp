#include "server/storage/PostgresSessionTable.h"

#include <bit>

#include "engine/base/LogSink.h"

namespace server {

namespace {

// Expired sessions are deleted by each process at most this often.
constexpr std::int64_t kSweepSeconds = 10;

// A session lives while it has signed in within its limit, or, signed in,
// while it is used often enough and has not spent its requests. The four
// numbers are the time now, the unsigned limit, the idle limit and the
// requests a session may serve.
#define WOODCARVER_SESSION_LIVE(now, waiting, idle, requests)                                            \
    "((uid = 0 AND issued_at >= " now "::bigint - " waiting "::bigint) OR (uid <> 0 AND last_used >= " now \
    "::bigint - " idle "::bigint AND requests < " requests "::integer))"

// Two processes never count one address's waiting keys at once.
constexpr PgStatement kLockAddress{"session_lock_address", "SELECT pg_advisory_xact_lock(7310429, hashtext($1))"};
constexpr PgStatement kCountWaiting{"session_count_waiting",
                                    "SELECT COUNT(*) FROM cipher_sessions WHERE address = $1 AND uid = 0 "
                                    "AND issued_at >= $2::bigint - $3::bigint"};
constexpr PgStatement kInsertSession{"session_insert",
                                     "INSERT INTO cipher_sessions (key_id, sealed_key, address, issued_at, last_used) "
                                     "VALUES ($1, $2, $3, $4, $4)"};
constexpr PgStatement kFindLive{"session_find_live",
                                "SELECT sealed_key, uid, issued_at FROM cipher_sessions WHERE key_id = $1 AND " WOODCARVER_SESSION_LIVE(
                                    "$2", "$3", "$4", "$5")};
// The session's row stays locked until the nonce is in, so that a sweep
// cannot take the session away between the two.
constexpr PgStatement kAdmit{
    "session_admit",
    "WITH s AS (UPDATE cipher_sessions SET last_used = GREATEST(last_used, $2::bigint), requests = requests + 1 "
    "WHERE key_id = $1 AND " WOODCARVER_SESSION_LIVE("$2", "$3", "$4", "$5") " RETURNING key_id), "
    "n AS (INSERT INTO cipher_nonces (key_id, nonce) SELECT key_id, $6::bigint FROM s ON CONFLICT DO NOTHING "
    "RETURNING 1) "
    "SELECT (SELECT COUNT(*) FROM s), (SELECT COUNT(*) FROM n)"};
constexpr PgStatement kSignedIn{"session_signed_in", "UPDATE cipher_sessions SET uid = $2 WHERE key_id = $1"};
constexpr PgStatement kNoteSave{"session_note_save",
                                "INSERT INTO cipher_session_saves (key_id, slot, req_time) "
                                "SELECT $1::bytea, $2::integer, $3::bigint WHERE EXISTS (SELECT 1 FROM cipher_sessions WHERE key_id = $1) "
                                "ON CONFLICT (key_id, slot) DO UPDATE SET "
                                "req_time = GREATEST(cipher_session_saves.req_time, excluded.req_time)"};
constexpr PgStatement kSavedNewer{"session_saved_newer",
                                  "SELECT 1 FROM cipher_session_saves WHERE key_id = $1 AND slot = $2 "
                                  "AND req_time >= $3"};
constexpr PgStatement kSweep{"session_sweep",
                             "DELETE FROM cipher_sessions WHERE NOT " WOODCARVER_SESSION_LIVE("$1", "$2", "$3", "$4")};
// One row that every server seals with its secret: a server whose secret
// differs cannot open it, and refuses to start rather than every other
// server's sessions.
constexpr PgStatement kPutSealCheck{"session_put_seal_check",
                                    "INSERT INTO session_key_check (id, sealed) VALUES (1, $1) ON CONFLICT DO NOTHING"};
constexpr PgStatement kReadSealCheck{"session_read_seal_check", "SELECT sealed FROM session_key_check WHERE id = 1"};

#undef WOODCARVER_SESSION_LIVE

std::string_view Bytes(const engine::crypto::KeyId& keyId) {
    return {reinterpret_cast<const char*>(keyId.data()), keyId.size()};
}

}  // namespace

PostgresSessionTable::PostgresSessionTable(PgPool& pool, const SessionKeySeal& seal, SessionPolicy policy)
    : pool_(pool), seal_(seal), policy_(policy) {
    const engine::crypto::CipherKey checkKey{};
    const engine::crypto::KeyId checkId{};
    PgPool::Lease db = pool_.Take();
    db->Run(kPutSealCheck, PgParams().AddBytes(seal_.Seal(checkKey, checkId)));
    const PgResult stored = db->Run(kReadSealCheck);
    if (stored.Rows() != 1 || !seal_.Open(stored.Bytes(0, 0), checkId)) {
        throw StorageError(
            "the setting \"sessionKeySecret\" differs from the one the other servers on this database use");
    }
}

PgParams& PostgresSessionTable::AddPolicy(PgParams& params, std::int64_t now) const {
    return params.Add(now)
        .Add(static_cast<std::int64_t>(policy_.unsignedSeconds))
        .Add(static_cast<std::int64_t>(policy_.idleSeconds))
        .Add(static_cast<std::int64_t>(policy_.requestsPerSession));
}

void PostgresSessionTable::SweepNow(std::int64_t now) {
    std::int64_t last = lastSweep_.load();
    if ((now - last < kSweepSeconds && now >= last) || !lastSweep_.compare_exchange_strong(last, now)) return;
    PgParams params;
    PgPool::Lease db = pool_.Take();
    db->Run(kSweep, AddPolicy(params, now));
}

bool PostgresSessionTable::TryIssue(const CipherSession& session, const std::string& address, std::int64_t now) {
    SweepNow(now);
    PgPool::Lease db = pool_.Take();
    PgTransaction transaction(*db);
    db->Run(kLockAddress, PgParams().Add(address));
    const PgResult waiting = db->Run(
        kCountWaiting, PgParams().Add(address).Add(now).Add(static_cast<std::int64_t>(policy_.unsignedSeconds)));
    if (waiting.Int(0, 0) >= policy_.unsignedPerAddress) return false;
    db->Run(kInsertSession, PgParams()
                                .AddBytes(Bytes(session.keyId))
                                .AddBytes(seal_.Seal(session.key, session.keyId))
                                .Add(address)
                                .Add(now));
    transaction.Commit();
    return true;
}

std::optional<CipherSession> PostgresSessionTable::FindLive(const engine::crypto::KeyId& keyId, std::int64_t now) {
    SweepNow(now);
    PgParams params;
    params.AddBytes(Bytes(keyId));
    PgPool::Lease db = pool_.Take();
    const PgResult r = db->Run(kFindLive, AddPolicy(params, now));
    if (r.Rows() == 0) return std::nullopt;
    const std::optional<engine::crypto::CipherKey> key = seal_.Open(r.Bytes(0, 0), keyId);
    if (!key) {
        // Altered in the database: the session cannot be served, and the
        // client fetches a new key.
        engine::LogSink::Write(engine::LogSeverity::Error, "[server] a stored cipher key does not open");
        return std::nullopt;
    }
    CipherSession session;
    session.keyId = keyId;
    session.key = *key;
    session.uid = static_cast<std::int32_t>(r.Int(0, 1));
    session.createdAt = r.Int(0, 2);
    return session;
}

SessionTable::Admission PostgresSessionTable::Admit(const engine::crypto::KeyId& keyId, std::uint64_t nonceTag,
                                                    std::int64_t now) {
    PgParams params;
    params.AddBytes(Bytes(keyId));
    AddPolicy(params, now).Add(std::bit_cast<std::int64_t>(nonceTag));
    PgPool::Lease db = pool_.Take();
    const PgResult r = db->Run(kAdmit, params);
    if (r.Int(0, 0) == 0) return Admission::Unknown;
    if (r.Int(0, 1) == 0) return Admission::Replayed;
    return Admission::Admitted;
}

void PostgresSessionTable::SignedIn(const engine::crypto::KeyId& keyId, std::int32_t uid) {
    if (uid <= 0) return;
    PgPool::Lease db = pool_.Take();
    db->Run(kSignedIn, PgParams().AddBytes(Bytes(keyId)).Add(uid));
}

void PostgresSessionTable::NoteSave(const engine::crypto::KeyId& keyId, int slot, std::int64_t reqTime) {
    PgPool::Lease db = pool_.Take();
    try {
        db->Run(kNoteSave, PgParams().AddBytes(Bytes(keyId)).Add(slot).Add(reqTime));
    } catch (const StorageError& e) {
        // The save itself is stored: only a later overtaken save of this
        // session would be refused instead of answered as saved.
        engine::LogSink::Write(engine::LogSeverity::Warning, std::string("[server] ") + e.what());
    }
}

bool PostgresSessionTable::SavedNewer(const engine::crypto::KeyId& keyId, int slot, std::int64_t reqTime) {
    PgPool::Lease db = pool_.Take();
    return db->Run(kSavedNewer, PgParams().AddBytes(Bytes(keyId)).Add(slot).Add(reqTime)).Rows() > 0;
}

}  // namespace server
