// The game rules' and the purchases' part of the PostgreSQL store. Every
// game action is one transaction that first locks the player's row, so that
// one player's actions go one at a time whichever server process runs them.
#include <map>

#include "server/storage/PostgresStorage.h"
#include "server/storage/StoredLists.h"

namespace server {

namespace {

// LoadGameState reads these columns by position, so the order here and the indexes there change
// together.
constexpr PgStatement kLoadState{"load_state",
                                 "SELECT chops_left, next_refill, ad_day, ad1, ad2, ad3, ad4, ad5, ad6, ad7, "
                                 "mate_present, mate_since, card_last_day, card_claim_day, card_claim_time "
                                 "FROM game_state WHERE uid = $1"};
// Creates the player's row on the first save and overwrites all its values later. The parameters
// are numbered in the order in which CommitIn adds them.
constexpr PgStatement kSaveState{
    "save_state",
    "INSERT INTO game_state (uid, chops_left, next_refill, ad_day, ad1, ad2, ad3, ad4, ad5, ad6, ad7, "
    "mate_present, mate_since, card_last_day, card_claim_day, card_claim_time, updated_at) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17) "
    "ON CONFLICT (uid) DO UPDATE SET chops_left = excluded.chops_left, next_refill = excluded.next_refill, "
    "ad_day = excluded.ad_day, ad1 = excluded.ad1, ad2 = excluded.ad2, ad3 = excluded.ad3, ad4 = excluded.ad4, "
    "ad5 = excluded.ad5, ad6 = excluded.ad6, ad7 = excluded.ad7, mate_present = excluded.mate_present, "
    "mate_since = excluded.mate_since, card_last_day = excluded.card_last_day, "
    "card_claim_day = excluded.card_claim_day, card_claim_time = excluded.card_claim_time, "
    "updated_at = excluded.updated_at"};
constexpr PgStatement kLoadSlot{"load_slot", "SELECT data FROM save_slots WHERE uid = $1 AND slot = $2"};
constexpr PgStatement kWriteSlot{"write_slot",
                                 "INSERT INTO save_slots (uid, slot, data, client_time, saved_at) "
                                 "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (uid, slot) DO UPDATE SET "
                                 "data = excluded.data, client_time = excluded.client_time, "
                                 "saved_at = excluded.saved_at"};
constexpr PgStatement kFindReply{"find_reply",
                                 "SELECT answer FROM replies WHERE uid = $1 AND endpoint = $2 AND req_time = $3"};
constexpr PgStatement kPutReply{"put_reply",
                                "INSERT INTO replies (uid, endpoint, req_time, answer, at) VALUES ($1, $2, $3, $4, $5)"};
constexpr PgStatement kPruneReplies{"prune_replies", "DELETE FROM replies WHERE uid = $1 AND at < $2"};
constexpr PgStatement kFindSold{"find_sold",
                                "SELECT 1 FROM sold_goods WHERE uid = $1 AND offer_slot = $2 AND goods_item_id = $3 "
                                "AND sold_at > $4"};
// Touches one row when the goods were not sold before or the last sale is at or before $5, and
// none while that sale still counts. The test is the exact opposite of the one in kFindSold, so
// both agree at the boundary.
constexpr PgStatement kMarkSold{"mark_sold",
                                "INSERT INTO sold_goods (uid, offer_slot, goods_item_id, sold_at) VALUES ($1, $2, $3, $4) "
                                "ON CONFLICT (uid, offer_slot, goods_item_id) DO UPDATE SET sold_at = excluded.sold_at "
                                "WHERE sold_goods.sold_at <= $5"};
// The lock makes a second change for the same player wait here until the first transaction ends.
// NO KEY leaves room for inserts whose foreign key points at the player, which a plain FOR UPDATE
// would block.
constexpr PgStatement kLockPlayerWood{"lock_player_wood",
                                      "SELECT wood FROM players WHERE uid = $1 FOR NO KEY UPDATE"};
constexpr PgStatement kWriteWood{"write_wood", "UPDATE players SET wood = $2 WHERE uid = $1"};
constexpr PgStatement kReadItem{"read_item", "SELECT num FROM items WHERE uid = $1 AND itemid = $2"};
constexpr PgStatement kWriteItem{"write_item",
                                 "INSERT INTO items (uid, itemid, num) VALUES ($1, $2, $3) "
                                 "ON CONFLICT (uid, itemid) DO UPDATE SET num = excluded.num"};
constexpr PgStatement kDropItem{"drop_item", "DELETE FROM items WHERE uid = $1 AND itemid = $2"};
constexpr PgStatement kBag{"bag", "SELECT itemid, num FROM items WHERE uid = $1 AND num > 0 ORDER BY itemid"};
constexpr PgStatement kLedger{"ledger",
                              "INSERT INTO ledger (uid, at, reason, ref, itemid, amount, balance_after) "
                              "VALUES ($1, $2, $3, $4, $5, $6, $7)"};
// Touches no row when the mail was claimed before, has expired or was not delivered to this
// player. The caller gets the same refusal for all three.
constexpr PgStatement kClaimMail{"claim_mail",
                                 "UPDATE mail_boxes SET claimed_at = $3 WHERE uid = $1 AND mail_id = $2 "
                                 "AND claimed_at = 0 "
                                 "AND EXISTS (SELECT 1 FROM system_mails WHERE id = $2 AND valid_until > $3)"};
constexpr PgStatement kUseCode{"use_code",
                               "INSERT INTO gift_code_uses (code, uid, at) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING"};
// The limit is tested in the update itself, so players using the last uses at the same moment are
// counted one after another: with max_uses 100, the update that finds uses at 99 succeeds and the
// next touches no row. A max_uses of 0 means no limit.
constexpr PgStatement kCountCode{"count_code",
                                 "UPDATE gift_codes SET uses = uses + 1 WHERE code = $1 "
                                 "AND (max_uses = 0 OR uses < max_uses)"};
constexpr PgStatement kInsertMail{"insert_mail",
                                  "INSERT INTO system_mails (title_en, title_cn, title_hk, content_en, content_cn, "
                                  "content_hk, wood, items, valid_until, created_at) "
                                  "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) RETURNING id"};
// Selecting from players makes an unknown uid insert nothing instead of failing, and a second
// delivery of the same mail is ignored. The cast states the parameter's type, since none is given
// when the statement is prepared.
constexpr PgStatement kDeliverMail{"deliver_mail",
                                   "INSERT INTO mail_boxes (uid, mail_id) SELECT uid, $2::bigint FROM players "
                                   "WHERE uid = $1 ON CONFLICT DO NOTHING"};
constexpr PgStatement kDeliverMailToAll{"deliver_mail_to_all",
                                        "INSERT INTO mail_boxes (uid, mail_id) SELECT uid, $1::bigint FROM players "
                                        "ON CONFLICT DO NOTHING"};
constexpr PgStatement kLoadMails{"load_mails",
                                 "SELECT m.id, m.title_en, m.title_cn, m.title_hk, m.content_en, m.content_cn, "
                                 "m.content_hk, m.wood, m.items, m.valid_until, b.claimed_at FROM mail_boxes b "
                                 "JOIN system_mails m ON m.id = b.mail_id WHERE b.uid = $1 AND m.valid_until > $2 "
                                 "ORDER BY m.id DESC"};
constexpr PgStatement kInsertCode{"insert_code",
                                  "INSERT INTO gift_codes (code, name, wood, items, valid_until, max_uses, channels, "
                                  "created_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT DO NOTHING"};
constexpr PgStatement kFindCode{"find_code",
                                "SELECT name, wood, items, valid_until, max_uses, uses, channels, created_at "
                                "FROM gift_codes WHERE code = $1"};
constexpr PgStatement kUsedCode{"used_code", "SELECT 1 FROM gift_code_uses WHERE code = $1 AND uid = $2"};
constexpr PgStatement kLoadLedger{"load_ledger",
                                  "SELECT at, reason, ref, itemid, amount, balance_after FROM ledger WHERE uid = $1 "
                                  "ORDER BY id DESC LIMIT $2"};
constexpr PgStatement kInsertOrder{"insert_order",
                                   "INSERT INTO payment_orders (tran_id, uid, product_id, pay_method, price_cents, "
                                   "created_at) VALUES ($1, $2, $3, $4, $5, $6)"};
constexpr PgStatement kFindOrder{"find_order",
                                 "SELECT uid, product_id, pay_method, price_cents, created_at, paid_at "
                                 "FROM payment_orders WHERE tran_id = $1"};
// The paid_at test lets the first notice win; a repeated one touches no row and leaves the first
// time in place.
constexpr PgStatement kPayOrder{"pay_order",
                                "UPDATE payment_orders SET paid_at = $2 WHERE tran_id = $1 AND paid_at = 0"};
constexpr PgStatement kClaimPurchase{"claim_purchase",
                                     "INSERT INTO purchases (source, key, uid, product_id, price_cents, month, at) "
                                     "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT DO NOTHING"};
// SUM over no rows is NULL, which PgResult::Int would reject, so COALESCE turns it into 0.
constexpr PgStatement kSpent{"spent",
                             "SELECT COALESCE(SUM(price_cents), 0) FROM purchases WHERE uid = $1 AND month = $2"};

// Narrows without a range check, so it is meant for columns whose values fit in 32 bits.
std::int32_t I32(const PgResult& r, int row, int column) { return static_cast<std::int32_t>(r.Int(row, column)); }

}  // namespace

std::optional<GameState> PostgresStorage::LoadGameState(std::int32_t uid) {
    const PgResult r = RunOne(kLoadState, PgParams().Add(uid));
    // A player whose state was not saved yet has no row; the caller chooses the starting state.
    if (r.Rows() == 0) return std::nullopt;
    GameState state;
    state.chopsLeft = I32(r, 0, 0);
    state.nextRefill = r.Int(0, 1);
    state.adDay = I32(r, 0, 2);
    // Columns 3 to 9 hold ad1 to ad7, so kAdKinds has to be 7: one more would read mate_present,
    // which is column 10, as an ad count.
    for (int i = 0; i < kAdKinds; ++i) state.adsUsed[static_cast<std::size_t>(i)] = I32(r, 0, 3 + i);
    state.matePresent = r.Int(0, 10) != 0;
    state.mateSince = r.Int(0, 11);
    state.cardLastDay = I32(r, 0, 12);
    state.cardClaimDay = I32(r, 0, 13);
    state.cardClaimTime = r.Int(0, 14);
    return state;
}

std::string PostgresStorage::LoadSlot(std::int32_t uid, int slot) {
    const PgResult r = RunOne(kLoadSlot, PgParams().Add(uid).Add(slot));
    // A slot that was not written reads as an empty string, just like one stored empty.
    return r.Rows() > 0 ? r.Bytes(0, 0) : std::string();
}

std::optional<std::string> PostgresStorage::FindReply(std::int32_t uid, std::string_view endpoint,
                                                      std::int64_t reqTime) {
    // The three values together name one request. The answer found was written by CommitIn in the
    // same transaction as the change it reports, so finding one means that change was committed.
    const PgResult r = RunOne(kFindReply, PgParams().Add(uid).Add(endpoint).Add(reqTime));
    if (r.Rows() == 0) return std::nullopt;
    return r.Text(0, 0);
}

bool PostgresStorage::IsSold(std::int32_t uid, const SoldGoods& goods, std::int64_t now) {
    // A sale counts while it is younger than validSeconds: with now at 1000 and validSeconds at
    // 300 the bound is 700, so a sale at 701 still counts and one at 700 does not. This takes no
    // lock; the deciding test is kMarkSold inside the commit.
    return RunOne(kFindSold, PgParams().Add(uid).Add(goods.offerSlot).Add(goods.goodsItemId).Add(now - goods.validSeconds))
               .Rows() > 0;
}

ChangeResult PostgresStorage::CommitGameChange(const GameChange& change) {
    ChangeResult result;
    // The lambda replaces result as a whole, so a second run after a PgRetry would leave nothing
    // of the first.
    InTransaction([&](PgConnection& db) { result = CommitIn(db, change); });
    return result;
}

// A refusal returns before anything is written; the transaction then
// commits nothing but the row lock's end.
ChangeResult PostgresStorage::CommitIn(PgConnection& db, const GameChange& change) {
    // The order matters: lock the player, check the amounts, take the one-time claims, then write
    // goods, state and slot, and last the reply. Refusals come before the goods are written, so
    // they have just the claims to undo.
    const std::int32_t uid = change.uid;
    // Reads inside the transaction and so sees its own writes: the old bag in a refusal, the new
    // one when called after the item writes.
    auto readBag = [&] {
        const PgResult r = db.Run(kBag, PgParams().Add(uid));
        std::vector<ItemRecord> items;
        for (int row = 0; row < r.Rows(); ++row) items.push_back({I32(r, row, 0), I32(r, row, 1)});
        return items;
    };

    std::int64_t wood = 0;
    {
        const PgResult r = db.Run(kLockPlayerWood, PgParams().Add(uid));
        // A missing player is an error and not a refusal, since there is no row to lock and no
        // balance to report.
        if (r.Rows() == 0) throw StorageError("player " + std::to_string(uid) + " is missing");
        wood = r.Int(0, 0);
    }
    // Any check that writes (a claimed mail, a used code) is undone with the
    // transaction when a later check refuses.
    bool wrote = false;
    // Reports the wood and the bag as they stand unchanged. Rolling back to the savepoint undoes
    // the claims but keeps the transaction usable and the player's row locked, as that lock was
    // taken before the savepoint.
    auto refuse = [&](ChangeOutcome outcome) {
        ChangeResult refused{outcome, static_cast<std::int32_t>(wood), readBag()};
        if (wrote) db.Exec("ROLLBACK TO SAVEPOINT checks");
        return refused;
    };
    // Worked out in 64 bits and checked before the result is narrowed to 32 bits below. With 30
    // wood, a delta of -50 gives -20 and is refused.
    const std::int64_t woodAfter = wood + change.woodDelta;
    if (woodAfter < 0) return refuse(ChangeOutcome::NotEnoughWood);
    if (OutOfRange(woodAfter)) return refuse(ChangeOutcome::TooMuch);

    std::map<std::int32_t, std::int64_t> itemDeltas;
    // Deltas for the same item are added up first. With 5 held, two entries of -3 would each pass
    // alone, but together they give -1 and are refused.
    for (const ItemDelta& d : change.items) itemDeltas[d.itemid] += d.delta;
    std::map<std::int32_t, std::int64_t> itemsAfter;
    for (const auto& [itemid, delta] : itemDeltas) {
        const PgResult r = db.Run(kReadItem, PgParams().Add(uid).Add(itemid));
        // No row means none held; the write step below keeps to this by deleting a row whose count
        // reaches 0.
        const std::int64_t num = r.Rows() > 0 ? r.Int(0, 0) : 0;
        const std::int64_t after = num + delta;
        if (after < 0) return refuse(ChangeOutcome::NotEnoughItems);
        if (OutOfRange(after)) return refuse(ChangeOutcome::TooMuch);
        // Kept for the write step, which stores this total instead of adding to the row. That
        // holds because other game changes for this player wait for the row lock.
        itemsAfter[itemid] = after;
    }

    db.Exec("SAVEPOINT checks");
    // Tells refuse that the savepoint exists. The refusals above come before it, when a ROLLBACK
    // TO would fail and there is nothing to undo.
    wrote = true;
    if (change.claimMail) {
        if (db.Run(kClaimMail, PgParams().Add(uid).Add(*change.claimMail).Add(change.now)).Affected() != 1) {
            return refuse(ChangeOutcome::MailNotClaimable);
        }
    }
    if (change.useCode) {
        if (db.Run(kUseCode, PgParams().Add(*change.useCode).Add(uid).Add(change.now)).Affected() != 1) {
            return refuse(ChangeOutcome::CodeAlreadyUsed);
        }
        // The use was recorded just before, so a refusal here relies on the savepoint: without it
        // a player turned away by the limit would still be marked as having used the code.
        if (db.Run(kCountCode, PgParams().Add(*change.useCode)).Affected() != 1) {
            return refuse(ChangeOutcome::CodeUsedUp);
        }
    }
    if (change.sold) {
        // The last value is the bound $5, computed as in IsSold; a sale newer than it makes the
        // statement touch no row.
        const PgParams params = PgParams()
                                    .Add(uid)
                                    .Add(change.sold->offerSlot)
                                    .Add(change.sold->goodsItemId)
                                    .Add(change.now)
                                    .Add(change.now - change.sold->validSeconds);
        if (db.Run(kMarkSold, params).Affected() != 1) return refuse(ChangeOutcome::AlreadySold);
    }
    if (change.purchase) {
        const PurchaseClaim& claim = *change.purchase;
        const PgParams params = PgParams()
                                    .Add(claim.source)
                                    .Add(claim.key)
                                    .Add(uid)
                                    .Add(claim.productId)
                                    .Add(claim.priceCents)
                                    .Add(claim.month)
                                    .Add(change.now);
        // The claim commits together with the goods it pays for. A repeated receipt or order
        // conflicts with the stored row and is refused, while a failure later in this transaction
        // removes the claim too, so the purchase can be tried again.
        if (db.Run(kClaimPurchase, params).Affected() != 1) return refuse(ChangeOutcome::AlreadyGranted);
    }

    // Item id 0 stands for wood in the ledger. The amount keeps its sign, and the last value is
    // the balance after the change: 30 wood less 10 is logged as -10 and 20.
    auto writeLedger = [&](std::int32_t itemid, std::int64_t amount, std::int64_t after) {
        db.Run(kLedger, PgParams()
                            .Add(uid)
                            .Add(change.now)
                            .Add(change.reason)
                            .Add(change.ref)
                            .Add(itemid)
                            .Add(amount)
                            .Add(after));
    };
    if (change.woodDelta != 0) {
        db.Run(kWriteWood, PgParams().Add(uid).Add(woodAfter));
        writeLedger(0, change.woodDelta, woodAfter);
    }
    for (const auto& [itemid, after] : itemsAfter) {
        const std::int64_t delta = itemDeltas[itemid];
        // Entries that cancel out, such as +2 and -2, change nothing and leave no ledger row.
        if (delta == 0) continue;
        if (after == 0) {
            db.Run(kDropItem, PgParams().Add(uid).Add(itemid));
        } else {
            db.Run(kWriteItem, PgParams().Add(uid).Add(itemid).Add(after));
        }
        writeLedger(itemid, delta, after);
    }

    if (change.state) {
        const GameState& s = *change.state;
        PgParams params;
        params.Add(uid).Add(s.chopsLeft).Add(s.nextRefill).Add(s.adDay);
        // Fills $5 to $11, after the four values above and before the six below, which makes the
        // 17 parameters of kSaveState.
        for (int i = 0; i < kAdKinds; ++i) params.Add(s.adsUsed[static_cast<std::size_t>(i)]);
        params.Add(s.matePresent ? 1 : 0)
            .Add(s.mateSince)
            .Add(s.cardLastDay)
            .Add(s.cardClaimDay)
            .Add(s.cardClaimTime)
            .Add(change.now);
        db.Run(kSaveState, params);
    }
    if (change.slot) {
        db.Run(kWriteSlot, PgParams()
                               .Add(uid)
                               .Add(change.slot->slot)
                               .AddBytes(change.slot->text)
                               .Add(change.slot->clientTime)
                               .Add(change.now));
    }
    // Built after the item writes, so that its bag shows the new counts, and before the reply,
    // whose text is made from it.
    ChangeResult result{ChangeOutcome::Applied, static_cast<std::int32_t>(woodAfter), readBag()};
    if (change.reply) {
        // Clears this player's replies older than kReplyKeepSeconds whenever a new one is stored,
        // so the table needs no separate clean-up for players who keep playing.
        db.Run(kPruneReplies, PgParams().Add(uid).Add(change.now - kReplyKeepSeconds));
        db.Run(kPutReply, PgParams()
                              .Add(uid)
                              .Add(change.reply->endpoint)
                              .Add(change.reply->reqTime)
                              .Add(change.reply->answer(result))
                              .Add(change.now));
    }
    return result;
}

MailCreated PostgresStorage::CreateSystemMail(const NewSystemMail& mail, const std::vector<std::int32_t>& uids) {
    MailCreated created;
    InTransaction([&](PgConnection& db) {
        const PgResult made = db.Run(kInsertMail, PgParams()
                                                      .Add(mail.title.english)
                                                      .Add(mail.title.simplified)
                                                      .Add(mail.title.traditional)
                                                      .Add(mail.content.english)
                                                      .Add(mail.content.simplified)
                                                      .Add(mail.content.traditional)
                                                      .Add(mail.wood)
                                                      .Add(EncodeItems(mail.items))
                                                      .Add(mail.validUntil)
                                                      .Add(mail.createdAt));
        // Takes the id from RETURNING and sets the count back to 0, so that a second run of the
        // lambda does not add to the first one's recipients.
        created = {made.Int(0, 0), 0};
        // An empty list means all players who exist at this moment, not nobody; callers with a
        // filtered list have to rule out an empty one themselves.
        if (uids.empty()) {
            created.recipients = static_cast<int>(db.Run(kDeliverMailToAll, PgParams().Add(created.id)).Affected());
        } else {
            for (const std::int32_t uid : uids) {
                // Counts the boxes really added: for the uids 7, 7 and 9, where no player 9
                // exists, the sum is 1.
                created.recipients +=
                    static_cast<int>(db.Run(kDeliverMail, PgParams().Add(uid).Add(created.id)).Affected());
            }
        }
    });
    return created;
}

std::vector<SystemMailRecord> PostgresStorage::LoadSystemMails(std::int32_t uid, std::int64_t now) {
    const PgResult r = RunOne(kLoadMails, PgParams().Add(uid).Add(now));
    std::vector<SystemMailRecord> mails;
    for (int row = 0; row < r.Rows(); ++row) {
        SystemMailRecord m;
        m.id = r.Int(row, 0);
        m.title = {r.Text(row, 1), r.Text(row, 2), r.Text(row, 3)};
        m.content = {r.Text(row, 4), r.Text(row, 5), r.Text(row, 6)};
        m.wood = I32(r, row, 7);
        m.items = DecodeItems(r.Text(row, 8));
        m.validUntil = r.Int(row, 9);
        // claimed_at holds the time of the claim, or 0 while the mail is still open. Expired mails
        // were left out by the query.
        m.claimed = r.Int(row, 10) != 0;
        mails.push_back(std::move(m));
    }
    return mails;
}

bool PostgresStorage::CreateGiftCode(const GiftCodeRecord& code) {
    // False means the code exists already, and the stored one is left as it was. The uses column
    // is not given, so it starts at the table's default.
    return RunOne(kInsertCode, PgParams()
                                   .Add(code.code)
                                   .Add(code.name)
                                   .Add(code.wood)
                                   .Add(EncodeItems(code.items))
                                   .Add(code.validUntil)
                                   .Add(code.maxUses)
                                   .Add(EncodeChannels(code.channels))
                                   .Add(code.createdAt))
               .Affected() == 1;
}

std::optional<GiftCodeRecord> PostgresStorage::FindGiftCode(std::string_view code) {
    const PgResult r = RunOne(kFindCode, PgParams().Add(code));
    // Only an unknown code gives nullopt. An expired or used-up one is returned too, with
    // validUntil, maxUses and uses for the caller to compare.
    if (r.Rows() == 0) return std::nullopt;
    GiftCodeRecord record;
    record.code = std::string(code);
    record.name = r.Text(0, 0);
    record.wood = I32(r, 0, 1);
    record.items = DecodeItems(r.Text(0, 2));
    record.validUntil = r.Int(0, 3);
    record.maxUses = I32(r, 0, 4);
    record.uses = I32(r, 0, 5);
    record.channels = DecodeChannels(r.Text(0, 6));
    record.createdAt = r.Int(0, 7);
    return record;
}

bool PostgresStorage::HasUsedGiftCode(std::int32_t uid, std::string_view code) {
    // An early answer for the caller. What holds against two requests at once is the insert of
    // kUseCode in CommitIn.
    return RunOne(kUsedCode, PgParams().Add(code).Add(uid)).Rows() > 0;
}

std::vector<LedgerRow> PostgresStorage::LoadLedger(std::int32_t uid, int limit) {
    // Newest first, at most limit rows; the id gives the order because several rows of one change
    // share the same time.
    const PgResult r = RunOne(kLoadLedger, PgParams().Add(uid).Add(limit));
    std::vector<LedgerRow> rows;
    for (int row = 0; row < r.Rows(); ++row) {
        rows.push_back({r.Int(row, 0), r.Text(row, 1), r.Text(row, 2), I32(r, row, 3), I32(r, row, 4), I32(r, row, 5)});
    }
    return rows;
}

void PostgresStorage::CreateOrder(const PaymentOrder& order) {
    // The order's paidAt is not written; it is set later through MarkOrderPaid.
    RunOne(kInsertOrder, PgParams()
                             .Add(order.tranId)
                             .Add(order.uid)
                             .Add(order.productId)
                             .Add(order.payMethod)
                             .Add(order.priceCents)
                             .Add(order.createdAt));
}

std::optional<PaymentOrder> PostgresStorage::FindOrder(std::string_view tranId) {
    const PgResult r = RunOne(kFindOrder, PgParams().Add(tranId));
    if (r.Rows() == 0) return std::nullopt;
    PaymentOrder order;
    order.tranId = std::string(tranId);
    order.uid = I32(r, 0, 0);
    order.productId = r.Text(0, 1);
    order.payMethod = I32(r, 0, 2);
    order.priceCents = I32(r, 0, 3);
    order.createdAt = r.Int(0, 4);
    order.paidAt = r.Int(0, 5);
    return order;
}

bool PostgresStorage::MarkOrderPaid(std::string_view tranId, std::int64_t paidAt) {
    // True for just one call per order, even when two notices arrive together, as the second
    // update finds paid_at already set. False also covers an unknown order, which FindOrder can
    // tell apart.
    return RunOne(kPayOrder, PgParams().Add(tranId).Add(paidAt)).Affected() == 1;
}

std::int64_t PostgresStorage::PurchasedCents(std::int32_t uid, std::int32_t month) {
    const PgResult r = RunOne(kSpent, PgParams().Add(uid).Add(month));
    return r.Rows() > 0 ? r.Int(0, 0) : 0;
}

}  // namespace server
