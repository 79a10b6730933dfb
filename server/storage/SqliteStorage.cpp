/*
 * Keeps accounts, players, items and save slots in one SQLite file. Sign-in turns an identity into
 * a uid, and the other calls here work on rows keyed by that uid. Account calls and real-name
 * updates run s_ on db_ under mutex_, play time and slot saves go through commits_, and the
 * remaining loads run r_ on readDb_ under readMutex_. A background thread moves the log into the
 * main file. The constructor makes the tables before the statements and starts that thread last;
 * the destructor stops it first, then ends commits_.
 */
#include "server/storage/SqliteStorage.h"

#include <sqlite3.h>

#include <chrono>
#include <cstring>

#include "server/storage/StorageError.h"

namespace server {

namespace {

// Runs at each open, so every step must be harmless on a file that already has data. IF NOT EXISTS
// leaves an existing table as it is: a column added here does not reach older files. The slot
// CHECK of 0 to 8 must stay in step with kSlotCount, which is 9.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
  uid INTEGER PRIMARY KEY AUTOINCREMENT,
  nickname TEXT NOT NULL,
  wood INTEGER NOT NULL,
  tarrow_state INTEGER NOT NULL DEFAULT 0,
  wood_times INTEGER NOT NULL DEFAULT 0,
  buy_goods_times INTEGER NOT NULL DEFAULT 0,
  speed_up_times INTEGER NOT NULL DEFAULT 0,
  beg_times INTEGER NOT NULL DEFAULT 0,
  ad_total_times INTEGER NOT NULL DEFAULT 0,
  id_verified INTEGER NOT NULL DEFAULT 0,
  birth_date INTEGER NOT NULL DEFAULT 0,
  channel_age INTEGER NOT NULL DEFAULT -1,
  play_last_seen INTEGER NOT NULL DEFAULT 0,
  play_day INTEGER NOT NULL DEFAULT 0,
  play_today INTEGER NOT NULL DEFAULT 0,
  play_total INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS accounts (
  kind TEXT NOT NULL,
  name TEXT NOT NULL,
  password_hash TEXT NOT NULL DEFAULT '',
  uid INTEGER NOT NULL REFERENCES players(uid),
  created_at INTEGER NOT NULL,
  PRIMARY KEY (kind, name)
);
CREATE INDEX IF NOT EXISTS accounts_by_uid ON accounts(uid, kind);
CREATE TABLE IF NOT EXISTS items (
  uid INTEGER NOT NULL REFERENCES players(uid),
  itemid INTEGER NOT NULL,
  num INTEGER NOT NULL,
  PRIMARY KEY (uid, itemid)
);
CREATE TABLE IF NOT EXISTS save_slots (
  uid INTEGER NOT NULL REFERENCES players(uid),
  slot INTEGER NOT NULL CHECK (slot BETWEEN 0 AND 8),
  data TEXT NOT NULL,
  client_time INTEGER NOT NULL,
  saved_at INTEGER NOT NULL,
  PRIMARY KEY (uid, slot)
);
DROP TABLE IF EXISTS cipher_sessions;
)sql";

// The longest sleep between two checkpoint passes. With automatic checkpoints off on the writing
// connection, these passes are what keeps the log from growing.
constexpr auto kCheckpointEvery = std::chrono::milliseconds(200);

// Player ids start at 10001 so that they never look like a count or a flag.
constexpr const char* kFirstUid = R"sql(
INSERT INTO sqlite_sequence (name, seq)
SELECT 'players', 10000 WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'players');
)sql";

}  // namespace

// One set of statements per connection, because a prepared statement belongs to the connection it
// was made on. s_ serves db_ and r_ serves readDb_; each set is used under its own connection's
// lock.
struct SqliteStorage::Statements {
    // Parameters and result columns are matched by position in the methods below, so a column put
    // into the middle of a SELECT shifts every later index there. saveSlot replaces a row only for
    // a strictly newer client time: with 100 stored, a save at 100 changes nothing and one at 101
    // wins.
    explicit Statements(sqlite3* db)
        : findAccount(db, "SELECT uid, password_hash FROM accounts WHERE kind = ?1 AND name = ?2"),
          findKindOfPlayer(db, "SELECT name FROM accounts WHERE uid = ?1 AND kind = ?2"),
          insertPlayer(db, "INSERT INTO players (nickname, wood, created_at) VALUES (?1, ?2, ?3)"),
          insertAccount(db,
                        "INSERT INTO accounts (kind, name, password_hash, uid, created_at) "
                        "VALUES (?1, ?2, ?3, ?4, ?5)"),
          claimPasswordHash(db,
                            "UPDATE accounts SET password_hash = ?3 "
                            "WHERE kind = ?1 AND name = ?2 AND password_hash = ''"),
          findPlayer(db,
                     "SELECT nickname, wood, tarrow_state, wood_times, buy_goods_times, speed_up_times, "
                     "beg_times, ad_total_times, id_verified, birth_date, channel_age, play_last_seen, "
                     "play_day, play_today, play_total, created_at FROM players WHERE uid = ?1"),
          savePlayTime(db,
                       "UPDATE players SET play_last_seen = ?2, play_day = ?3, play_today = ?4, "
                       "play_total = ?5 WHERE uid = ?1"),
          saveRealName(db, "UPDATE players SET id_verified = ?2, birth_date = ?3, channel_age = ?4 WHERE uid = ?1"),
          loadItems(db, "SELECT itemid, num FROM items WHERE uid = ?1 AND num > 0 ORDER BY itemid"),
          saveSlot(db,
                   "INSERT INTO save_slots (uid, slot, data, client_time, saved_at) VALUES (?1, ?2, ?3, ?4, ?5) "
                   "ON CONFLICT (uid, slot) DO UPDATE SET data = excluded.data, "
                   "client_time = excluded.client_time, saved_at = excluded.saved_at "
                   "WHERE excluded.client_time > save_slots.client_time"),
          loadSlots(db, "SELECT slot, data FROM save_slots WHERE uid = ?1"),
          countSlots(db, "SELECT COUNT(*) FROM save_slots WHERE uid = ?1") {}

    SqliteStatement findAccount, findKindOfPlayer, insertPlayer, insertAccount, claimPasswordHash;
    SqliteStatement findPlayer, savePlayTime, saveRealName, loadItems;
    SqliteStatement saveSlot, loadSlots, countSlots;
};

SqliteStorage::SqliteStorage(const std::filesystem::path& file, const std::string& synchronous)
    : db_(file, synchronous) {
    db_.Exec(kSchema);
    // Needs kSchema first: SQLite creates sqlite_sequence along with the first AUTOINCREMENT
    // table. The seeded 10000 is the last id used, so the next player gets 10001; on later opens
    // the row exists and the counter is left alone.
    db_.Exec(kFirstUid);
    s_ = std::make_unique<Statements>(db_.Handle());
    OpenGameTables();
    OpenPaymentTables();
    // Reads go on a connection of their own, so that they never wait behind
    // a commit's sync; the log mode lets them see every committed write.
    readDb_ = std::make_unique<SqliteDatabase>(file, synchronous);
    r_ = std::make_unique<Statements>(readDb_->Handle());
    commits_ = std::make_unique<GroupCommit>(db_, mutex_);
    // The setting belongs to this connection alone. Without it, a commit that takes the log past
    // SQLite's page threshold would do the copying itself and make its caller wait.
    db_.Exec("PRAGMA wal_autocheckpoint=0");
    checkpointDb_ = std::make_unique<SqliteDatabase>(file, synchronous);
    checkpointer_ = std::thread([this] {
        std::unique_lock lock(checkpointMutex_);
        while (!closing_) {
            // The condition is tested under the lock before sleeping, so a close is noticed at
            // once instead of after the full wait. A close that arrives during the wait still gets
            // one more pass before the loop ends.
            checkpointWake_.wait_for(lock, kCheckpointEvery, [this] { return closing_; });
            // The lock guards only closing_. Letting it go during the copy means the destructor
            // can set the flag without waiting for disk work.
            lock.unlock();
            // Passive: copies what no reader still needs and never blocks a writer.
            sqlite3_wal_checkpoint_v2(checkpointDb_->Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
    });
}

SqliteStorage::~SqliteStorage() {
    {
        // Set under the lock, so the change cannot fall between the thread's test of closing_ and
        // its sleep, where the notification would be lost.
        std::lock_guard lock(checkpointMutex_);
        closing_ = true;
    }
    checkpointWake_.notify_all();
    // Must come before any member is destroyed: the thread uses checkpointDb_, and destroying a
    // std::thread that is still joinable ends the process.
    checkpointer_.join();
    // The writer finishes what is queued before the statements go.
    commits_.reset();
}

// The caller must hold mutex_. It takes no lock itself because FindOrCreateAccount and
// BindIdentity call it with the mutex held, and std::mutex cannot be locked twice by one thread.
std::optional<AccountRecord> SqliteStorage::FindAccountLocked(const Identity& identity) {
    StatementUse use(s_->findAccount);
    use->Bind(1, identity.kind).Bind(2, identity.name);
    if (!use->Step()) return std::nullopt;
    return AccountRecord{static_cast<std::int32_t>(use->Int(0)), use->Text(1)};
}

std::optional<AccountRecord> SqliteStorage::FindAccount(const Identity& identity) {
    std::lock_guard lock(mutex_);
    return FindAccountLocked(identity);
}

// Test and write are one UPDATE, so of two concurrent claims only the first finds the row without
// a hash. An unknown identity matches no row and also gives false.
bool SqliteStorage::ClaimPasswordHash(const Identity& identity, std::string_view passwordHash) {
    std::lock_guard lock(mutex_);
    StatementUse use(s_->claimPasswordHash);
    use->Bind(1, identity.kind).Bind(2, identity.name).Bind(3, passwordHash);
    use->Run();
    // Read under the same lock as the update, since the next write on this connection replaces the
    // count.
    return db_.Changes() > 0;
}

// The lookup and both inserts share one transaction, so a player is not left without its account.
// For an existing account the given hash is neither stored nor compared: the stored one comes back
// with created false, and checking it is up to the caller.
SignInRecord SqliteStorage::FindOrCreateAccount(const Identity& identity, std::string_view passwordHash,
                                                const NewPlayer& player) {
    std::lock_guard lock(mutex_);
    SqliteTransaction transaction(db_);
    if (std::optional<AccountRecord> existing = FindAccountLocked(identity)) {
        transaction.Commit();
        return {*existing, false};
    }
    {
        StatementUse use(s_->insertPlayer);
        use->Bind(1, player.nickname).Bind(2, player.wood).Bind(3, player.createdAt);
        use->Run();
    }
    // Must be read before the account is inserted, because that insert sets the connection's last
    // row id too.
    const auto uid = static_cast<std::int32_t>(db_.LastInsertRowId());
    {
        StatementUse use(s_->insertAccount);
        use->Bind(1, identity.kind).Bind(2, identity.name).Bind(3, passwordHash).Bind(4, uid).Bind(5, player.createdAt);
        use->Run();
    }
    transaction.Commit();
    return {AccountRecord{uid, std::string(passwordHash)}, true};
}

// Who owns the identity is settled first. If it belongs to 10001, binding it to 10001 again
// reports Bound without a write, while 10002 gets TakenByAnotherPlayer.
BindOutcome SqliteStorage::BindIdentity(std::int32_t uid, const Identity& identity, std::int64_t now) {
    std::lock_guard lock(mutex_);
    SqliteTransaction transaction(db_);
    if (std::optional<AccountRecord> existing = FindAccountLocked(identity)) {
        transaction.Commit();
        return existing->uid == uid ? BindOutcome::Bound : BindOutcome::TakenByAnotherPlayer;
    }
    {
        // Keeps a player to one identity of each kind. The index on (uid, kind) is not unique, so
        // the table itself would accept a second one.
        StatementUse use(s_->findKindOfPlayer);
        use->Bind(1, uid).Bind(2, identity.kind);
        if (use->Step()) {
            transaction.Commit();
            return BindOutcome::KindAlreadyBound;
        }
    }
    {
        StatementUse use(s_->insertAccount);
        use->Bind(1, identity.kind).Bind(2, identity.name).Bind(3, std::string_view()).Bind(4, uid).Bind(5, now);
        use->Run();
    }
    transaction.Commit();
    return BindOutcome::Bound;
}

std::optional<PlayerRecord> SqliteStorage::FindPlayer(std::int32_t uid) {
    std::lock_guard lock(readMutex_);
    StatementUse use(r_->findPlayer);
    use->Bind(1, uid);
    if (!use->Step()) return std::nullopt;
    // Result columns count from 0, whereas bound parameters count from 1. The numbers follow the
    // SELECT list of findPlayer.
    auto i32 = [&](int column) { return static_cast<std::int32_t>(use->Int(column)); };
    PlayerRecord p;
    p.uid = uid;
    p.nickname = use->Text(0);
    p.wood = i32(1);
    p.tarrowState = i32(2);
    // These brace lists fill members in declaration order, so reordering the fields of AdCounters,
    // RealNameState or PlayTime would silently mix up values.
    p.counters = {i32(3), i32(4), i32(5), i32(6), i32(7)};
    p.realName = {use->Int(8) != 0, i32(9), i32(10)};
    p.playTime = {use->Int(11), i32(12), use->Int(13), use->Int(14)};
    p.createdAt = use->Int(15);
    return p;
}

// Every heartbeat writes the play time: it shares the saves' commits instead
// of taking a sync of its own.
void SqliteStorage::SavePlayTime(std::int32_t uid, const PlayTime& t) {
    // Takes no lock here, as commits_ was given mutex_ together with db_. The values are the
    // complete new state, not amounts to add.
    commits_->Run([&] {
        StatementUse use(s_->savePlayTime);
        use->Bind(1, uid).Bind(2, t.lastSeen).Bind(3, t.day).Bind(4, t.todaySeconds).Bind(5, t.totalSeconds);
        use->Run();
    });
}

void SqliteStorage::SaveRealName(std::int32_t uid, const RealNameState& r) {
    std::lock_guard lock(mutex_);
    StatementUse use(s_->saveRealName);
    use->Bind(1, uid).Bind(2, r.verified ? 1 : 0).Bind(3, r.birthDate).Bind(4, r.channelAge);
    use->Run();
}

// The query leaves out rows whose count is 0, so a used-up item looks the same as one never owned.
// Items come in ascending itemid order.
std::vector<ItemRecord> SqliteStorage::LoadItems(std::int32_t uid) {
    std::lock_guard lock(readMutex_);
    StatementUse use(r_->loadItems);
    use->Bind(1, uid);
    std::vector<ItemRecord> items;
    while (use->Step()) {
        items.push_back({static_cast<std::int32_t>(use->Int(0)), static_cast<std::int32_t>(use->Int(1))});
    }
    return items;
}

bool SqliteStorage::SaveSlot(std::int32_t uid, int slot, std::string_view text, std::int64_t clientTime,
                             std::int64_t now) {
    bool stored = false;
    commits_->Run([&] {
        StatementUse use(s_->saveSlot);
        use->Bind(1, uid).Bind(2, slot).Bind(3, text).Bind(4, clientTime).Bind(5, now);
        use->Run();
        // Taken inside the job, before another save on the shared connection can replace the
        // count. It is 0 when the stored save is as new or newer.
        stored = db_.Changes() > 0;
    });
    return stored;
}

SlotTexts SqliteStorage::LoadSlots(std::int32_t uid) {
    std::lock_guard lock(readMutex_);
    StatementUse use(r_->loadSlots);
    use->Bind(1, uid);
    SlotTexts slots;
    while (use->Step()) {
        const std::int64_t slot = use->Int(0);
        // Keeps a row's slot number from indexing outside the fixed array; slots without a row
        // keep their empty text.
        if (slot >= 0 && slot < kSlotCount) slots[static_cast<std::size_t>(slot)] = use->Text(1);
    }
    return slots;
}

bool SqliteStorage::HasSavedSlots(std::int32_t uid) {
    std::lock_guard lock(readMutex_);
    StatementUse use(r_->countSlots);
    use->Bind(1, uid);
    // Counts rows, not their content, so a slot saved with an empty text counts as well.
    return use->Step() && use->Int(0) > 0;
}

}  // namespace server
