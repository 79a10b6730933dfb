/*
 * Turns storage calls into SQL on accounts, players, items and save slots. Calls that need one
 * statement go through RunOne; schema setup, account creation and identity binding go through
 * InTransaction, which may run its lambda again, so the lambdas that give a result assign it
 * afresh before they end. Races between processes are settled in the database, by inserts that
 * yield no row on a conflict, by row locks and by conditions inside an UPDATE. HoldPlayer stands
 * apart: it uses its own pool and excludes only callers that ask for the same hold. The
 * constructor brings the schema up to date before another call can run.
 */
#include "server/storage/PostgresStorage.h"

#include "server/storage/PostgresSchema.h"
#include "server/storage/PostgresSessionTable.h"

namespace server {

namespace {

// Taken by every server that starts, so that two of them never make or
// migrate the schema at once.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(7310427)";
// Run after kSchemaLock, because two sessions that create the same table at once can collide in
// PostgreSQL even with IF NOT EXISTS.
constexpr const char* kVersionTable = "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";

constexpr PgStatement kReadVersion{"read_version", "SELECT version FROM schema_version"};
constexpr PgStatement kFirstVersion{"first_version", "INSERT INTO schema_version (version) VALUES ($1)"};
constexpr PgStatement kWriteVersion{"write_version", "UPDATE schema_version SET version = $1"};

constexpr PgStatement kFindAccount{"find_account", "SELECT uid, password_hash FROM accounts WHERE kind = $1 AND name = $2"};
constexpr PgStatement kFindKindOfPlayer{"find_kind_of_player", "SELECT name FROM accounts WHERE uid = $1 AND kind = $2"};
constexpr PgStatement kInsertPlayer{"insert_player",
                                    "INSERT INTO players (nickname, wood, created_at) VALUES ($1, $2, $3) RETURNING uid"};
constexpr PgStatement kDropPlayer{"drop_player", "DELETE FROM players WHERE uid = $1"};
// Conflicts with itself, so a second binding of the player waits, yet it lets through the weaker
// key-share lock that a foreign-key check takes on the row.
constexpr PgStatement kLockPlayer{"lock_player", "SELECT wood FROM players WHERE uid = $1 FOR NO KEY UPDATE"};
// A conflict gives zero rows instead of an error. An error would abort the whole transaction, and
// the statements that deal with the lost race could not run in it.
constexpr PgStatement kInsertAccount{"insert_account",
                                     "INSERT INTO accounts (kind, name, password_hash, uid, created_at) "
                                     "VALUES ($1, $2, $3, $4, $5) ON CONFLICT DO NOTHING RETURNING uid"};
// The test of the stored hash and the write are one statement, so no other process can set a hash
// between them.
constexpr PgStatement kClaimPasswordHash{"claim_password_hash",
                                         "UPDATE accounts SET password_hash = $3 "
                                         "WHERE kind = $1 AND name = $2 AND password_hash = ''"};
// FindPlayer reads these columns by position, so a column added or moved here must be moved there
// too.
constexpr PgStatement kFindPlayer{
    "find_player",
    "SELECT nickname, wood, tarrow_state, wood_times, buy_goods_times, speed_up_times, beg_times, ad_total_times, "
    "id_verified, birth_date, channel_age, play_last_seen, play_day, play_today, play_total, created_at "
    "FROM players WHERE uid = $1"};
constexpr PgStatement kSavePlayTime{"save_play_time",
                                    "UPDATE players SET play_last_seen = $2, play_day = $3, play_today = $4, "
                                    "play_total = $5 WHERE uid = $1"};
constexpr PgStatement kSaveRealName{"save_real_name",
                                    "UPDATE players SET id_verified = $2, birth_date = $3, channel_age = $4 "
                                    "WHERE uid = $1"};
constexpr PgStatement kLoadItems{"load_items",
                                 "SELECT itemid, num FROM items WHERE uid = $1 AND num > 0 ORDER BY itemid"};
// The comparison is strict: a save with the stored client time changes no row, just like an older
// one.
constexpr PgStatement kSaveSlot{"save_slot",
                                "INSERT INTO save_slots (uid, slot, data, client_time, saved_at) "
                                "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (uid, slot) DO UPDATE SET "
                                "data = excluded.data, client_time = excluded.client_time, saved_at = excluded.saved_at "
                                "WHERE excluded.client_time > save_slots.client_time"};
constexpr PgStatement kLoadSlots{"load_slots", "SELECT slot, data FROM save_slots WHERE uid = $1"};
constexpr PgStatement kCountSlots{"count_slots", "SELECT COUNT(*) FROM save_slots WHERE uid = $1"};

// This lock belongs to the connection and outlasts transactions, unlike the schema lock. It
// therefore has to be released by kFreePlayer on the same connection.
constexpr PgStatement kHoldPlayer{"hold_player", "SELECT pg_advisory_lock(7310428, $1)"};
constexpr PgStatement kFreePlayer{"free_player", "SELECT pg_advisory_unlock(7310428, $1)"};

// Counts the first try too: a retry request on the fifth attempt goes to the caller.
constexpr int kAttempts = 5;

// Owns both the lock and the connection it was taken on, so the connection serves nobody else
// while the player is held.
class AdvisoryHold final : public PlayerHold {
public:
    AdvisoryHold(PgPool::Lease lease, std::int32_t uid) : lease_(std::move(lease)), uid_(uid) {}
    ~AdvisoryHold() override {
        try {
            // The destructor's body runs before lease_ is destroyed, so the unlock is sent while
            // the connection is still ours and the pool gets it back without the lock.
            lease_->Run(kFreePlayer, PgParams().Add(uid_));
        } catch (const StorageError&) {
            // A connection that went away took its lock with it.
        }
    }

private:
    PgPool::Lease lease_;
    std::int32_t uid_;
};

// The narrowing is not checked, so this is for columns whose values fit 32 bits; times and running
// totals are read with Int directly.
std::int32_t I32(const PgResult& r, int row, int column) { return static_cast<std::int32_t>(r.Int(row, column)); }

}  // namespace

// The size applies to each pool: a poolSize of 8 sets up one pool of 8 for statements and another
// of 8 for holds.
PostgresStorage::PostgresStorage(const std::string& conninfo, int poolSize, std::string_view sessionKeySecret)
    : pool_(conninfo, poolSize), holds_(conninfo, poolSize) {
    // Without a secret seal_ stays null, which OpenSessions tests; the rest of the store works
    // without it.
    if (!sessionKeySecret.empty()) seal_ = std::make_unique<SessionKeySeal>(sessionKeySecret);
    MakeSchema();
}

PostgresStorage::~PostgresStorage() = default;

// Lock, version check, migrations and the version row share one transaction, so a failed step
// leaves neither a half-changed schema nor a wrong version behind.
void PostgresStorage::MakeSchema() {
    InTransaction([](PgConnection& db) {
        db.Exec(kSchemaLock);
        db.Exec(kVersionTable);
        const PgResult version = db.Run(kReadVersion);
        // No row means a database that has not been set up, which counts as version 0.
        const int current = version.Rows() > 0 ? static_cast<int>(version.Int(0, 0)) : 0;
        if (current > kSchemaVersion) {
            throw StorageError("database: its schema is version " + std::to_string(current) +
                               ", newer than this server's " + std::to_string(kSchemaVersion));
        }
        // The migration at index n leads from version n to n + 1. With kSchemaVersion at 2, a new
        // database runs indexes 0 and 1, one at version 1 runs only index 1, and one at version 2
        // runs none.
        for (int step = current; step < kSchemaVersion; ++step) db.Exec(postgres::kMigrations[static_cast<std::size_t>(step)]);
        // The UPDATE would match nothing in an empty table, so the first version has to be
        // inserted. Later starts change that row, which keeps the table at one row.
        if (version.Rows() == 0) {
            db.Run(kFirstVersion, PgParams().Add(kSchemaVersion));
        } else if (current != kSchemaVersion) {
            db.Run(kWriteVersion, PgParams().Add(kSchemaVersion));
        }
    });
}

// Only PgRetry leads to another attempt; other exceptions leave at once. A return inside the work
// ends just the lambda, so what it did until then is still committed.
void PostgresStorage::InTransaction(const std::function<void(PgConnection&)>& work) {
    for (int attempt = 1;; ++attempt) {
        // Taken anew for each attempt and declared before the transaction, so the transaction ends
        // before its connection goes back.
        PgPool::Lease db = pool_.Take();
        try {
            PgTransaction transaction(*db);
            work(*db);
            transaction.Commit();
            return;
        } catch (const PgRetry&) {
            if (attempt == kAttempts) throw;
        }
    }
}

// The lease ends on return, before callers read the rows, so the result must not depend on the
// connection. There is no retry here: a PgRetry reaches the caller.
PgResult PostgresStorage::RunOne(const PgStatement& statement, const PgParams& params) {
    PgPool::Lease db = pool_.Take();
    return db->Run(statement, params);
}

// Waits until the present holder lets go, and occupies a connection of holds_ meanwhile. A second
// hold on the same player runs on another connection, so a caller that already has one would wait
// for itself.
std::unique_ptr<PlayerHold> PostgresStorage::HoldPlayer(std::int32_t uid) {
    PgPool::Lease lease = holds_.Take();
    lease->Run(kHoldPlayer, PgParams().Add(uid));
    return std::make_unique<AdvisoryHold>(std::move(lease), uid);
}

std::unique_ptr<SessionTable> PostgresStorage::OpenSessions(const SessionPolicy& policy) {
    if (!seal_) {
        throw StorageError("the shared database keeps cipher keys enciphered only: the settings must name "
                           "\"sessionKeySecret\"");
    }
    // The table keeps references to pool_ and the seal, so it must be destroyed before this store.
    return std::make_unique<PostgresSessionTable>(pool_, *seal_, policy);
}

std::optional<AccountRecord> PostgresStorage::FindAccount(const Identity& identity) {
    const PgResult r = RunOne(kFindAccount, PgParams().Add(identity.kind).Add(identity.name));
    if (r.Rows() == 0) return std::nullopt;
    return AccountRecord{I32(r, 0, 0), r.Text(0, 1)};
}

// False covers both an identity without an account and an account whose stored hash does not meet
// the statement's condition.
bool PostgresStorage::ClaimPasswordHash(const Identity& identity, std::string_view passwordHash) {
    return RunOne(kClaimPasswordHash, PgParams().Add(identity.kind).Add(identity.name).Add(passwordHash)).Affected() > 0;
}

// The flag in the record is true only when this call made the account. For an existing one the
// stored hash is returned and the given hash is neither compared nor written.
SignInRecord PostgresStorage::FindOrCreateAccount(const Identity& identity, std::string_view passwordHash,
                                                  const NewPlayer& player) {
    SignInRecord record;
    InTransaction([&](PgConnection& db) {
        const PgParams key = PgParams().Add(identity.kind).Add(identity.name);
        if (const PgResult found = db.Run(kFindAccount, key); found.Rows() > 0) {
            record = {AccountRecord{I32(found, 0, 0), found.Text(0, 1)}, false};
            return;
        }
        // The player comes first because the account row needs the uid that this insert returns.
        const PgResult made =
            db.Run(kInsertPlayer, PgParams().Add(player.nickname).Add(player.wood).Add(player.createdAt));
        const std::int32_t uid = I32(made, 0, 0);
        const PgResult account = db.Run(kInsertAccount, PgParams()
                                                            .Add(identity.kind)
                                                            .Add(identity.name)
                                                            .Add(passwordHash)
                                                            .Add(uid)
                                                            .Add(player.createdAt));
        if (account.Rows() == 1) {
            record = {AccountRecord{uid, std::string(passwordHash)}, true};
            return;
        }
        // Another server made the same identity first: its account stands
        // and the player made here goes again.
        db.Run(kDropPlayer, PgParams().Add(uid));
        // The insert above waited for the rival transaction, so this lookup can find what the
        // first one missed. Say two servers make players 41 and 42 for one identity and 41 wins:
        // the other drops 42 and returns uid 41 with the flag false.
        const PgResult found = db.Run(kFindAccount, key);
        if (found.Rows() == 0) throw StorageError("database: an account vanished while it was made");
        record = {AccountRecord{I32(found, 0, 0), found.Text(0, 1)}, false};
    });
    return record;
}

BindOutcome PostgresStorage::BindIdentity(std::int32_t uid, const Identity& identity, std::int64_t now) {
    BindOutcome outcome = BindOutcome::Bound;
    InTransaction([&](PgConnection& db) {
        // One binding of the player at a time, so that two of one kind never both pass.
        if (db.Run(kLockPlayer, PgParams().Add(uid)).Rows() == 0) {
            throw StorageError("player " + std::to_string(uid) + " is missing");
        }
        const PgParams key = PgParams().Add(identity.kind).Add(identity.name);
        // Looked up before the kind is checked, so that repeating a binding the player already has
        // answers Bound and not KindAlreadyBound.
        if (const PgResult found = db.Run(kFindAccount, key); found.Rows() > 0) {
            outcome = I32(found, 0, 0) == uid ? BindOutcome::Bound : BindOutcome::TakenByAnotherPlayer;
            return;
        }
        if (db.Run(kFindKindOfPlayer, PgParams().Add(uid).Add(identity.kind)).Rows() > 0) {
            outcome = BindOutcome::KindAlreadyBound;
            return;
        }
        const PgResult account = db.Run(
            kInsertAccount, PgParams().Add(identity.kind).Add(identity.name).Add(std::string_view()).Add(uid).Add(now));
        if (account.Rows() == 1) {
            outcome = BindOutcome::Bound;
            return;
        }
        // The lock covers only this player, so another player, or a first sign-in, may have taken
        // the identity since the lookup. The row that stands decides the answer.
        const PgResult found = db.Run(kFindAccount, key);
        outcome = found.Rows() > 0 && I32(found, 0, 0) == uid ? BindOutcome::Bound : BindOutcome::TakenByAnotherPlayer;
    });
    return outcome;
}

std::optional<PlayerRecord> PostgresStorage::FindPlayer(std::int32_t uid) {
    const PgResult r = RunOne(kFindPlayer, PgParams().Add(uid));
    if (r.Rows() == 0) return std::nullopt;
    auto i32 = [&](int column) { return I32(r, 0, column); };
    PlayerRecord p;
    p.uid = uid;
    p.nickname = r.Text(0, 0);
    p.wood = i32(1);
    p.tarrowState = i32(2);
    // Columns 3 to 7 fill the counters in the order of the SELECT list, so the order of the fields
    // matters here.
    p.counters = {i32(3), i32(4), i32(5), i32(6), i32(7)};
    p.realName = {r.Int(0, 8) != 0, i32(9), i32(10)};
    p.playTime = {r.Int(0, 11), i32(12), r.Int(0, 13), r.Int(0, 14)};
    p.createdAt = r.Int(0, 15);
    return p;
}

// Writes absolute values, so of two callers that each add to what they read earlier, the later one
// wins and the other's addition is lost unless they hold the player. An unknown uid changes
// nothing and is not reported.
void PostgresStorage::SavePlayTime(std::int32_t uid, const PlayTime& t) {
    RunOne(kSavePlayTime, PgParams().Add(uid).Add(t.lastSeen).Add(t.day).Add(t.todaySeconds).Add(t.totalSeconds));
}

void PostgresStorage::SaveRealName(std::int32_t uid, const RealNameState& r) {
    // The flag is stored as 1 or 0, and FindPlayer takes any value but 0 as verified.
    RunOne(kSaveRealName, PgParams().Add(uid).Add(r.verified ? 1 : 0).Add(r.birthDate).Add(r.channelAge));
}

std::vector<ItemRecord> PostgresStorage::LoadItems(std::int32_t uid) {
    const PgResult r = RunOne(kLoadItems, PgParams().Add(uid));
    std::vector<ItemRecord> items;
    // Items whose number has dropped to 0 are left out by the query, so the list holds only what
    // the player has, by rising item id.
    for (int row = 0; row < r.Rows(); ++row) items.push_back({I32(r, row, 0), I32(r, row, 1)});
    return items;
}

// One statement: the upsert's row lock orders two saves of one slot, from
// any process, and the older client time loses.
bool PostgresStorage::SaveSlot(std::int32_t uid, int slot, std::string_view text, std::int64_t clientTime,
                               std::int64_t now) {
    // True when the row was inserted or replaced. With a stored client time of 100, a save at 101
    // returns true, while one at 100 or 99 returns false and leaves the data alone.
    return RunOne(kSaveSlot, PgParams().Add(uid).Add(slot).AddBytes(text).Add(clientTime).Add(now)).Affected() > 0;
}

SlotTexts PostgresStorage::LoadSlots(std::int32_t uid) {
    const PgResult r = RunOne(kLoadSlots, PgParams().Add(uid));
    SlotTexts slots;
    for (int row = 0; row < r.Rows(); ++row) {
        const std::int64_t slot = r.Int(row, 0);
        // The number indexes a fixed range, so a row outside it is skipped. The test comes before
        // the cast, which would turn a negative number into a huge index. Slots without a row keep
        // their initial value.
        if (slot >= 0 && slot < kSlotCount) slots[static_cast<std::size_t>(slot)] = r.Bytes(row, 1);
    }
    return slots;
}

bool PostgresStorage::HasSavedSlots(std::int32_t uid) {
    const PgResult r = RunOne(kCountSlots, PgParams().Add(uid));
    // COUNT gives one row even for a player without saves, so the answer rests on the number in
    // it.
    return r.Rows() > 0 && r.Int(0, 0) > 0;
}

}  // namespace server
