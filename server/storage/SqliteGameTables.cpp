// The game rules' part of the SQLite store: the players' timers and
// counters, the ledger, repeated answers, sold goods, system mails and gift
// codes. Every game action is one transaction of CommitGameChange.
#include <charconv>
#include <limits>
#include <map>

#include "server/storage/SqliteStorage.h"
#include "server/storage/StorageError.h"
#include "server/storage/StoredLists.h"

namespace server {

namespace {

// Creates the game tables, prepares their SQL once, and serves the reads and writes through those
// shared statements. OpenGameTables has to run first, since the other methods reach their
// statements through g_. A call then takes mutex_, borrows a statement through StatementUse and
// copies the columns out before the statement is reset. A game change first checks the balances,
// then makes its one-time claims, then writes balances, ledger, state, save slot and reply, and
// commits only at the end. Creating a mail has a transaction of its own; the other writes are
// single statements.
constexpr const char* kGameSchema = R"sql(
CREATE TABLE IF NOT EXISTS game_state (
  uid INTEGER PRIMARY KEY REFERENCES players(uid),
  chops_left INTEGER NOT NULL,
  next_refill INTEGER NOT NULL,
  ad_day INTEGER NOT NULL,
  ad1 INTEGER NOT NULL, ad2 INTEGER NOT NULL, ad3 INTEGER NOT NULL, ad4 INTEGER NOT NULL,
  ad5 INTEGER NOT NULL, ad6 INTEGER NOT NULL, ad7 INTEGER NOT NULL,
  mate_present INTEGER NOT NULL,
  mate_since INTEGER NOT NULL,
  card_last_day INTEGER NOT NULL,
  card_claim_day INTEGER NOT NULL,
  card_claim_time INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS ledger (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  uid INTEGER NOT NULL REFERENCES players(uid),
  at INTEGER NOT NULL,
  reason TEXT NOT NULL,
  ref TEXT NOT NULL,
  itemid INTEGER NOT NULL,
  amount INTEGER NOT NULL,
  balance_after INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS ledger_by_uid ON ledger(uid, id);
CREATE TABLE IF NOT EXISTS replies (
  uid INTEGER NOT NULL,
  endpoint TEXT NOT NULL,
  req_time INTEGER NOT NULL,
  answer TEXT NOT NULL,
  at INTEGER NOT NULL,
  PRIMARY KEY (uid, endpoint, req_time)
);
CREATE INDEX IF NOT EXISTS replies_by_age ON replies(uid, at);
CREATE TABLE IF NOT EXISTS sold_goods (
  uid INTEGER NOT NULL,
  offer_slot INTEGER NOT NULL,
  goods_item_id INTEGER NOT NULL,
  sold_at INTEGER NOT NULL,
  PRIMARY KEY (uid, offer_slot, goods_item_id)
);
CREATE TABLE IF NOT EXISTS system_mails (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  title_en TEXT NOT NULL, title_cn TEXT NOT NULL, title_hk TEXT NOT NULL,
  content_en TEXT NOT NULL, content_cn TEXT NOT NULL, content_hk TEXT NOT NULL,
  wood INTEGER NOT NULL,
  items TEXT NOT NULL,
  valid_until INTEGER NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS mail_boxes (
  uid INTEGER NOT NULL REFERENCES players(uid),
  mail_id INTEGER NOT NULL REFERENCES system_mails(id),
  claimed_at INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (uid, mail_id)
);
CREATE TABLE IF NOT EXISTS gift_codes (
  code TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  wood INTEGER NOT NULL,
  items TEXT NOT NULL,
  valid_until INTEGER NOT NULL,
  max_uses INTEGER NOT NULL,
  uses INTEGER NOT NULL DEFAULT 0,
  channels TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS gift_code_uses (
  code TEXT NOT NULL REFERENCES gift_codes(code),
  uid INTEGER NOT NULL,
  at INTEGER NOT NULL,
  PRIMARY KEY (code, uid)
);
)sql";

}  // namespace

// Preparing fails with a StorageError if a table is missing. The SQL also names players, items and
// save_slots, which kGameSchema does not create, so those must exist before this is built.
struct SqliteStorage::GameStatements {
    // Some writes carry their own condition, so that the count of changed rows tells whether a
    // claim succeeded. claimMail matches only an unclaimed, unexpired mail, and useCode adds
    // nothing for a pair already there. countCode takes max_uses 0 as no limit: a code with
    // max_uses 3 and uses 3 matches no row, one with max_uses 0 still does. Whoever changes such a
    // condition changes what CommitLocked refuses.
    explicit GameStatements(sqlite3* db)
        : loadState(db,
                    "SELECT chops_left, next_refill, ad_day, ad1, ad2, ad3, ad4, ad5, ad6, ad7, mate_present, "
                    "mate_since, card_last_day, card_claim_day, card_claim_time FROM game_state WHERE uid = ?1"),
          saveState(db,
                    "INSERT INTO game_state (uid, chops_left, next_refill, ad_day, ad1, ad2, ad3, ad4, ad5, ad6, ad7, "
                    "mate_present, mate_since, card_last_day, card_claim_day, card_claim_time, updated_at) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17) "
                    "ON CONFLICT (uid) DO UPDATE SET chops_left = excluded.chops_left, "
                    "next_refill = excluded.next_refill, ad_day = excluded.ad_day, ad1 = excluded.ad1, "
                    "ad2 = excluded.ad2, ad3 = excluded.ad3, ad4 = excluded.ad4, ad5 = excluded.ad5, "
                    "ad6 = excluded.ad6, ad7 = excluded.ad7, mate_present = excluded.mate_present, "
                    "mate_since = excluded.mate_since, card_last_day = excluded.card_last_day, "
                    "card_claim_day = excluded.card_claim_day, card_claim_time = excluded.card_claim_time, "
                    "updated_at = excluded.updated_at"),
          loadSlot(db, "SELECT data FROM save_slots WHERE uid = ?1 AND slot = ?2"),
          writeSlot(db,
                    "INSERT INTO save_slots (uid, slot, data, client_time, saved_at) VALUES (?1, ?2, ?3, ?4, ?5) "
                    "ON CONFLICT (uid, slot) DO UPDATE SET data = excluded.data, "
                    "client_time = excluded.client_time, saved_at = excluded.saved_at"),
          findReply(db, "SELECT answer FROM replies WHERE uid = ?1 AND endpoint = ?2 AND req_time = ?3"),
          putReply(db, "INSERT INTO replies (uid, endpoint, req_time, answer, at) VALUES (?1, ?2, ?3, ?4, ?5)"),
          pruneReplies(db, "DELETE FROM replies WHERE uid = ?1 AND at < ?2"),
          findSold(db,
                   "SELECT 1 FROM sold_goods WHERE uid = ?1 AND offer_slot = ?2 AND goods_item_id = ?3 "
                   "AND sold_at > ?4"),
          markSold(db,
                   "INSERT INTO sold_goods (uid, offer_slot, goods_item_id, sold_at) VALUES (?1, ?2, ?3, ?4) "
                   "ON CONFLICT (uid, offer_slot, goods_item_id) DO UPDATE SET sold_at = excluded.sold_at "
                   "WHERE sold_goods.sold_at <= ?5"),
          readWood(db, "SELECT wood FROM players WHERE uid = ?1"),
          writeWood(db, "UPDATE players SET wood = ?2 WHERE uid = ?1"),
          readItem(db, "SELECT num FROM items WHERE uid = ?1 AND itemid = ?2"),
          writeItem(db,
                    "INSERT INTO items (uid, itemid, num) VALUES (?1, ?2, ?3) "
                    "ON CONFLICT (uid, itemid) DO UPDATE SET num = excluded.num"),
          dropItem(db, "DELETE FROM items WHERE uid = ?1 AND itemid = ?2"),
          bag(db, "SELECT itemid, num FROM items WHERE uid = ?1 AND num > 0 ORDER BY itemid"),
          ledger(db,
                 "INSERT INTO ledger (uid, at, reason, ref, itemid, amount, balance_after) "
                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
          claimMail(db,
                    "UPDATE mail_boxes SET claimed_at = ?3 WHERE uid = ?1 AND mail_id = ?2 AND claimed_at = 0 "
                    "AND EXISTS (SELECT 1 FROM system_mails WHERE id = ?2 AND valid_until > ?3)"),
          useCode(db, "INSERT INTO gift_code_uses (code, uid, at) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING"),
          countCode(db, "UPDATE gift_codes SET uses = uses + 1 WHERE code = ?1 AND (max_uses = 0 OR uses < max_uses)"),
          insertMail(db,
                     "INSERT INTO system_mails (title_en, title_cn, title_hk, content_en, content_cn, content_hk, "
                     "wood, items, valid_until, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"),
          deliverMail(db, "INSERT OR IGNORE INTO mail_boxes (uid, mail_id) SELECT uid, ?2 FROM players WHERE uid = ?1"),
          deliverMailToAll(db, "INSERT OR IGNORE INTO mail_boxes (uid, mail_id) SELECT uid, ?1 FROM players"),
          loadMails(db,
                    "SELECT m.id, m.title_en, m.title_cn, m.title_hk, m.content_en, m.content_cn, m.content_hk, "
                    "m.wood, m.items, m.valid_until, b.claimed_at FROM mail_boxes b "
                    "JOIN system_mails m ON m.id = b.mail_id WHERE b.uid = ?1 AND m.valid_until > ?2 "
                    "ORDER BY m.id DESC"),
          insertCode(db,
                     "INSERT INTO gift_codes (code, name, wood, items, valid_until, max_uses, channels, created_at) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT DO NOTHING"),
          findCode(db,
                   "SELECT name, wood, items, valid_until, max_uses, uses, channels, created_at FROM gift_codes "
                   "WHERE code = ?1"),
          usedCode(db, "SELECT 1 FROM gift_code_uses WHERE code = ?1 AND uid = ?2"),
          loadLedger(db,
                     "SELECT at, reason, ref, itemid, amount, balance_after FROM ledger WHERE uid = ?1 "
                     "ORDER BY id DESC LIMIT ?2") {}

    // Members are built in this order, whatever the order of the initialiser list. If one fails to
    // prepare, those already built are finalized.
    SqliteStatement loadState, saveState, loadSlot, writeSlot;
    SqliteStatement findReply, putReply, pruneReplies, findSold, markSold;
    SqliteStatement readWood, writeWood, readItem, writeItem, dropItem, bag, ledger;
    SqliteStatement claimMail, useCode, countCode;
    SqliteStatement insertMail, deliverMail, deliverMailToAll, loadMails;
    SqliteStatement insertCode, findCode, usedCode, loadLedger;
};

// Defined here because GameStatements is complete only in this file; its destructor has to be
// visible for the delete to finalize the statements.
void SqliteStorage::GameStatementsDeleter::operator()(GameStatements* statements) const { delete statements; }

// May run on each start: IF NOT EXISTS leaves present tables and their rows alone. For the same
// reason, a column added to the schema text does not reach a table that already exists.
void SqliteStorage::OpenGameTables() {
    db_.Exec(kGameSchema);
    // Comes after the schema, because a statement cannot be prepared against a table that is not
    // there yet.
    g_.reset(new GameStatements(db_.Handle()));
}

// Nothing means that no change has saved a state for this player yet; the caller has to supply the
// starting values. The column numbers follow the SELECT list of loadState, counted from 0.
std::optional<GameState> SqliteStorage::LoadGameState(std::int32_t uid) {
    std::lock_guard lock(mutex_);
    StatementUse use(g_->loadState);
    // Declared after the lock, so it is destroyed first: the statement is reset while mutex_ is
    // still held. The other methods keep the same order.
    use->Bind(1, uid);
    if (!use->Step()) return std::nullopt;
    auto i32 = [&](int column) { return static_cast<std::int32_t>(use->Int(column)); };
    GameState state;
    state.chopsLeft = i32(0);
    state.nextRefill = use->Int(1);
    state.adDay = i32(2);
    // Columns 3 to 9 are ad1 to ad7, so i = 0 reads column 3 and i = 6 reads column 9. With
    // kAdKinds above 7 the loop would run into mate_present at column 10; a new kind needs a new
    // column and new numbers here and in saveState.
    for (int i = 0; i < kAdKinds; ++i) state.adsUsed[static_cast<std::size_t>(i)] = i32(3 + i);
    state.matePresent = use->Int(10) != 0;
    state.mateSince = use->Int(11);
    state.cardLastDay = i32(12);
    state.cardClaimDay = i32(13);
    state.cardClaimTime = use->Int(14);
    return state;
}

// An empty string stands both for a slot never written and for one saved with empty text.
std::string SqliteStorage::LoadSlot(std::int32_t uid, int slot) {
    std::lock_guard lock(mutex_);
    StatementUse use(g_->loadSlot);
    use->Bind(1, uid).Bind(2, slot);
    return use->Step() ? use->Text(0) : std::string();
}

// Finds the answer stored with an earlier change under the same player, endpoint and request time.
// An answer stays until a later change of that player, itself carrying a reply, prunes it by age.
// Nothing differs from a stored empty answer.
std::optional<std::string> SqliteStorage::FindReply(std::int32_t uid, std::string_view endpoint,
                                                    std::int64_t reqTime) {
    std::lock_guard lock(mutex_);
    StatementUse use(g_->findReply);
    use->Bind(1, uid).Bind(2, endpoint).Bind(3, reqTime);
    if (!use->Step()) return std::nullopt;
    return use->Text(0);
}

// A sale counts while sold_at is later than now - validSeconds. With now 1000 and validSeconds 300
// the bound is 700: a sale at 701 still counts, one at 700 does not. The answer can be out of date
// once the lock is released, so CommitLocked tests again with the matching bound.
bool SqliteStorage::IsSold(std::int32_t uid, const SoldGoods& goods, std::int64_t now) {
    std::lock_guard lock(mutex_);
    StatementUse use(g_->findSold);
    use->Bind(1, uid).Bind(2, goods.offerSlot).Bind(3, goods.goodsItemId).Bind(4, now - goods.validSeconds);
    return use->Step();
}

// Holds mutex_ for the whole transaction, so that no other locked call can reuse a statement or
// alter the changed-row count between a write and its check.
ChangeResult SqliteStorage::CommitGameChange(const GameChange& change) {
    std::lock_guard lock(mutex_);
    return CommitLocked(change);
}

// The caller holds mutex_. Each early return leaves the transaction uncommitted, so its destructor
// undoes whatever was written, claims included; an exception has the same effect. The statement
// uses are declared after the transaction and so are reset before the rollback runs.
ChangeResult SqliteStorage::CommitLocked(const GameChange& change) {
    GameStatements& g = *g_;
    const std::int32_t uid = change.uid;
    // Reads through the same connection, so it sees writes not yet committed: the stored bag when
    // called by refuse, the new one when called for the final result.
    auto readBag = [&] {
        StatementUse use(g.bag);
        use->Bind(1, uid);
        std::vector<ItemRecord> items;
        while (use->Step()) {
            items.push_back({static_cast<std::int32_t>(use->Int(0)), static_cast<std::int32_t>(use->Int(1))});
        }
        return items;
    };

    // BEGIN IMMEDIATE takes the write lock before the balances are read, so another connection
    // cannot change them between the check and the write.
    SqliteTransaction transaction(db_);
    std::int64_t wood = 0;
    {
        StatementUse use(g.readWood);
        use->Bind(1, uid);
        // A missing player is an error, not a refusal, because there is no balance to report back.
        if (!use->Step()) throw StorageError("player " + std::to_string(uid) + " is missing");
        wood = use->Int(0);
    }
    // Reports the balances as they stood before the change. This holds only as long as it is
    // called before the wood and item writes below.
    auto refuse = [&](ChangeOutcome outcome) {
        return ChangeResult{outcome, static_cast<std::int32_t>(wood), readBag()};
    };
    // The sum is made in 64 bits, so a result too large for 32 bits is seen and not wrapped. Wood
    // 50 with a delta of -80 gives -30 and is refused as NotEnoughWood.
    const std::int64_t woodAfter = wood + change.woodDelta;
    if (woodAfter < 0) return refuse(ChangeOutcome::NotEnoughWood);
    if (OutOfRange(woodAfter)) return refuse(ChangeOutcome::TooMuch);

    // Several deltas of one item add up before they are checked.
    std::map<std::int32_t, std::int64_t> itemDeltas;
    // With 2 of an item in the bag, deltas of -3 and +2 add up to -1 and leave 1, so the change
    // passes in whichever order they are listed.
    for (const ItemDelta& d : change.items) itemDeltas[d.itemid] += d.delta;
    std::map<std::int32_t, std::int64_t> itemsAfter;
    // All items are checked before one is written. An item without a row counts as 0, so taking
    // from it is refused and adding to it creates the row later.
    for (const auto& [itemid, delta] : itemDeltas) {
        std::int64_t num = 0;
        {
            StatementUse use(g.readItem);
            use->Bind(1, uid).Bind(2, itemid);
            if (use->Step()) num = use->Int(0);
        }
        const std::int64_t after = num + delta;
        if (after < 0) return refuse(ChangeOutcome::NotEnoughItems);
        if (OutOfRange(after)) return refuse(ChangeOutcome::TooMuch);
        itemsAfter[itemid] = after;
    }

    // The test and the claim are one UPDATE, so a mail cannot be claimed twice. change.now must
    // not be 0, because claimed_at 0 means unclaimed.
    if (change.claimMail) {
        StatementUse use(g.claimMail);
        use->Bind(1, uid).Bind(2, *change.claimMail).Bind(3, change.now);
        use->Run();
        // No row changes when the mail was already claimed, has expired or was not delivered to
        // this player; the three share one outcome.
        if (db_.Changes() != 1) return refuse(ChangeOutcome::MailNotClaimable);
    }
    // Neither statement looks at valid_until or channels; FindGiftCode hands both to the caller. A
    // code that does not exist breaks the foreign key and throws, since ON CONFLICT covers only
    // the uniqueness rule.
    if (change.useCode) {
        {
            StatementUse use(g.useCode);
            use->Bind(1, *change.useCode).Bind(2, uid).Bind(3, change.now);
            use->Run();
            // The primary key (code, uid) allows one use per player; a repeated insert does
            // nothing and reports 0 changes.
            if (db_.Changes() != 1) return refuse(ChangeOutcome::CodeAlreadyUsed);
        }
        StatementUse use(g.countCode);
        use->Bind(1, *change.useCode);
        use->Run();
        // The use recorded just above is rolled back with the refusal, so a player who came too
        // late is not marked as having used the code.
        if (db_.Changes() != 1) return refuse(ChangeOutcome::CodeUsedUp);
    }
    // Inserts the sale, or renews an expired one. With now 1000 and validSeconds 300, a row sold
    // at 700 is overwritten with 1000, while a row sold at 701 fails the WHERE, stays as it is and
    // is refused.
    if (change.sold) {
        StatementUse use(g.markSold);
        use->Bind(1, uid)
            .Bind(2, change.sold->offerSlot)
            .Bind(3, change.sold->goodsItemId)
            .Bind(4, change.now)
            .Bind(5, change.now - change.sold->validSeconds);
        use->Run();
        if (db_.Changes() != 1) return refuse(ChangeOutcome::AlreadySold);
    }
    // This is the last test that can refuse. From here on the change ends in a commit or in an
    // exception that undoes it.
    if (change.purchase && !ClaimPurchaseLocked(change)) return refuse(ChangeOutcome::AlreadyGranted);

    // Wood is entered under item id 0. Taking 30 from a balance of 100 gives a row with item 0,
    // amount -30 and balance 70. The row belongs to the same transaction as the balance, so the
    // two cannot part.
    auto writeLedger = [&](std::int32_t itemid, std::int64_t amount, std::int64_t after) {
        StatementUse use(g.ledger);
        use->Bind(1, uid)
            .Bind(2, change.now)
            .Bind(3, change.reason)
            .Bind(4, change.ref)
            .Bind(5, itemid)
            .Bind(6, amount)
            .Bind(7, after);
        use->Run();
    };
    if (change.woodDelta != 0) {
        StatementUse use(g.writeWood);
        use->Bind(1, uid).Bind(2, woodAfter);
        use->Run();
        writeLedger(0, change.woodDelta, woodAfter);
    }
    for (const auto& [itemid, after] : itemsAfter) {
        const std::int64_t delta = itemDeltas[itemid];
        // Deltas that cancel out, such as +5 and -5, leave neither an item write nor a ledger row.
        if (delta == 0) continue;
        // A count of 0 is kept as no row at all, which readItem above takes as 0.
        if (after == 0) {
            StatementUse use(g.dropItem);
            use->Bind(1, uid).Bind(2, itemid);
            use->Run();
        } else {
            StatementUse use(g.writeItem);
            use->Bind(1, uid).Bind(2, itemid).Bind(3, after);
            use->Run();
        }
        writeLedger(itemid, delta, after);
    }

    // A change without a state leaves the stored one untouched; with one, the whole row is
    // replaced, so the caller passes every field, not just the altered ones.
    if (change.state) {
        const GameState& s = *change.state;
        StatementUse use(g.saveState);
        use->Bind(1, uid).Bind(2, s.chopsLeft).Bind(3, s.nextRefill).Bind(4, s.adDay);
        // Parameters ?5 to ?11 are ad1 to ad7, and ?12 follows with mate_present. Parameters count
        // from 1 and begin with uid, hence 5 here against 3 in LoadGameState.
        for (int i = 0; i < kAdKinds; ++i) use->Bind(5 + i, s.adsUsed[static_cast<std::size_t>(i)]);
        use->Bind(12, s.matePresent ? 1 : 0)
            .Bind(13, s.mateSince)
            .Bind(14, s.cardLastDay)
            .Bind(15, s.cardClaimDay)
            .Bind(16, s.cardClaimTime)
            .Bind(17, change.now);
        use->Run();
    }
    // Replaces the slot's whole text. The client's own time is kept beside the server's, which
    // comes from change.now.
    if (change.slot) {
        StatementUse use(g.writeSlot);
        use->Bind(1, uid)
            .Bind(2, change.slot->slot)
            .Bind(3, change.slot->text)
            .Bind(4, change.slot->clientTime)
            .Bind(5, change.now);
        use->Run();
    }
    // Built after the item writes so that the bag is the new one, and before the reply, whose text
    // is made from it.
    ChangeResult result{ChangeOutcome::Applied, static_cast<std::int32_t>(woodAfter), readBag()};
    if (change.reply) {
        {
            // Pruning comes before the insert, so an expired answer under the same key makes room
            // for the new one.
            StatementUse use(g.pruneReplies);
            use->Bind(1, uid).Bind(2, change.now - kReplyKeepSeconds);
            use->Run();
        }
        // The insert has no conflict clause: a key still present throws and undoes the whole
        // change, so a repeated request cannot apply twice under one key. The answer is composed
        // with the transaction open, and an exception from it also undoes everything.
        StatementUse use(g.putReply);
        use->Bind(1, uid)
            .Bind(2, change.reply->endpoint)
            .Bind(3, change.reply->reqTime)
            .Bind(4, change.reply->answer(result))
            .Bind(5, change.now);
        use->Run();
    }
    // Reply and change become visible together. If the commit throws, the transaction's destructor
    // still attempts the rollback.
    transaction.Commit();
    return result;
}

// An empty list means every player present at this moment; players added later do not get the
// mail. Unknown ids are skipped and repeated ids count once: for 5, 5 and 9, where 9 does not
// exist, recipients is 1.
MailCreated SqliteStorage::CreateSystemMail(const NewSystemMail& mail, const std::vector<std::int32_t>& uids) {
    std::lock_guard lock(mutex_);
    SqliteTransaction transaction(db_);
    {
        StatementUse use(g_->insertMail);
        use->Bind(1, mail.title.english)
            .Bind(2, mail.title.simplified)
            .Bind(3, mail.title.traditional)
            .Bind(4, mail.content.english)
            .Bind(5, mail.content.simplified)
            .Bind(6, mail.content.traditional)
            .Bind(7, mail.wood)
            .Bind(8, EncodeItems(mail.items))
            .Bind(9, mail.validUntil)
            .Bind(10, mail.createdAt);
        use->Run();
    }
    // The id is read before the deliveries, because each row put into mail_boxes sets a new last
    // insert id.
    MailCreated created{db_.LastInsertRowId(), 0};
    if (uids.empty()) {
        StatementUse use(g_->deliverMailToAll);
        use->Bind(1, created.id);
        use->Run();
        created.recipients = db_.Changes();
    } else {
        for (const std::int32_t uid : uids) {
            StatementUse use(g_->deliverMail);
            use->Bind(1, uid).Bind(2, created.id);
            use->Run();
            created.recipients += db_.Changes();
        }
    }
    transaction.Commit();
    return created;
}

// Newest first, claimed mails included and marked. A mail valid until 1000 is last returned at
// 999, the same bound that claimMail uses, so a listed mail is not already too old at that time.
std::vector<SystemMailRecord> SqliteStorage::LoadSystemMails(std::int32_t uid, std::int64_t now) {
    std::lock_guard lock(mutex_);
    StatementUse use(g_->loadMails);
    use->Bind(1, uid).Bind(2, now);
    std::vector<SystemMailRecord> mails;
    while (use->Step()) {
        SystemMailRecord m;
        m.id = use->Int(0);
        m.title = {use->Text(1), use->Text(2), use->Text(3)};
        m.content = {use->Text(4), use->Text(5), use->Text(6)};
        m.wood = static_cast<std::int32_t>(use->Int(7));
        m.items = DecodeItems(use->Text(8));
        m.validUntil = use->Int(9);
        m.claimed = use->Int(10) != 0;
        mails.push_back(std::move(m));
    }
    return mails;
}

// False means the code is already taken, and the stored record stays as it was. The uses field of
// the argument is not written; a new code starts at 0.
bool SqliteStorage::CreateGiftCode(const GiftCodeRecord& code) {
    std::lock_guard lock(mutex_);
    StatementUse use(g_->insertCode);
    use->Bind(1, code.code)
        .Bind(2, code.name)
        .Bind(3, code.wood)
        .Bind(4, EncodeItems(code.items))
        .Bind(5, code.validUntil)
        .Bind(6, code.maxUses)
        .Bind(7, EncodeChannels(code.channels))
        .Bind(8, code.createdAt);
    use->Run();
    return db_.Changes() == 1;
}

// Also returns codes that have expired or are used up; judging valid_until, uses and channels is
// left to the caller.
std::optional<GiftCodeRecord> SqliteStorage::FindGiftCode(std::string_view code) {
    std::lock_guard lock(mutex_);
    StatementUse use(g_->findCode);
    use->Bind(1, code);
    if (!use->Step()) return std::nullopt;
    GiftCodeRecord record;
    record.code = std::string(code);
    record.name = use->Text(0);
    record.wood = static_cast<std::int32_t>(use->Int(1));
    record.items = DecodeItems(use->Text(2));
    record.validUntil = use->Int(3);
    record.maxUses = static_cast<std::int32_t>(use->Int(4));
    record.uses = static_cast<std::int32_t>(use->Int(5));
    record.channels = DecodeChannels(use->Text(6));
    record.createdAt = use->Int(7);
    return record;
}

// Only a lookup, useful for an early answer; the insert in CommitLocked is what decides.
bool SqliteStorage::HasUsedGiftCode(std::int32_t uid, std::string_view code) {
    std::lock_guard lock(mutex_);
    StatementUse use(g_->usedCode);
    use->Bind(1, code).Bind(2, uid);
    return use->Step();
}

// Newest first by row id, so entries made in the same second keep their order. SQLite takes a
// negative limit as no limit at all.
std::vector<LedgerRow> SqliteStorage::LoadLedger(std::int32_t uid, int limit) {
    std::lock_guard lock(mutex_);
    StatementUse use(g_->loadLedger);
    use->Bind(1, uid).Bind(2, limit);
    std::vector<LedgerRow> rows;
    while (use->Step()) {
        rows.push_back({use->Int(0), use->Text(1), use->Text(2), static_cast<std::int32_t>(use->Int(3)),
                        static_cast<std::int32_t>(use->Int(4)), static_cast<std::int32_t>(use->Int(5))});
    }
    return rows;
}

}  // namespace server
