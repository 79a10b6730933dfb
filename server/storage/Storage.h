#pragma once
// The server's persistent state behind one interface, so that another store
// (a shared SQL server) can take the place of the local file. Every call is
// atomic on its own and safe from any thread; failures throw StorageError.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/storage/GameRecords.h"
#include "server/storage/StorageRecords.h"
#include "server/transport/SessionTable.h"

namespace server {

// Held while one request of a player reads and then changes its state.
class PlayerHold {
public:
    virtual ~PlayerHold() = default;
};

class Storage {
public:
    virtual ~Storage() = default;

    // Where the cipher sessions live: by default in the memory of the one
    // process that serves them; a store that several processes share keeps
    // them too, so that any of its processes serves a client's next request.
    // Throws StorageError when they cannot be kept.
    virtual std::unique_ptr<SessionTable> OpenSessions(const SessionPolicy& policy) {
        return std::make_unique<MemorySessionTable>(policy);
    }

    // Keeps every other server process on the same store away from the
    // player until the hold ends; nothing where one process is all there is
    // (its own lock of the player is enough).
    virtual std::unique_ptr<PlayerHold> HoldPlayer(std::int32_t /*uid*/) { return nullptr; }

    virtual std::optional<AccountRecord> FindAccount(const Identity& identity) = 0;
    // Returns the identity's account, creating it together with a new player
    // when it does not exist yet.
    virtual SignInRecord FindOrCreateAccount(const Identity& identity, std::string_view passwordHash,
                                             const NewPlayer& player) = 0;
    // Adds another sign-in identity to an existing player.
    virtual BindOutcome BindIdentity(std::int32_t uid, const Identity& identity, std::int64_t now) = 0;
    // Stores the hash for an identity that has none yet (a guest's first
    // secret); false when it already has one.
    virtual bool ClaimPasswordHash(const Identity& identity, std::string_view passwordHash) = 0;

    virtual std::optional<PlayerRecord> FindPlayer(std::int32_t uid) = 0;
    virtual void SavePlayTime(std::int32_t uid, const PlayTime& playTime) = 0;
    virtual void SaveRealName(std::int32_t uid, const RealNameState& realName) = 0;
    virtual std::vector<ItemRecord> LoadItems(std::int32_t uid) = 0;

    // The text is kept exactly as given; it is durable when the call returns.
    // False, and nothing stored, when the slot already holds a save whose
    // client time is not older than this one's (a replayed or overtaken save).
    virtual bool SaveSlot(std::int32_t uid, int slot, std::string_view text, std::int64_t clientTime,
                          std::int64_t now) = 0;
    // Unwritten slots read as empty texts.
    virtual SlotTexts LoadSlots(std::int32_t uid) = 0;
    virtual bool HasSavedSlots(std::int32_t uid) = 0;

    // The game's rules (server/storage/SqliteGameTables.cpp for SQLite).
    virtual std::optional<GameState> LoadGameState(std::int32_t uid) = 0;
    virtual std::string LoadSlot(std::int32_t uid, int slot) = 0;
    virtual std::optional<std::string> FindReply(std::int32_t uid, std::string_view endpoint,
                                                 std::int64_t reqTime) = 0;
    virtual bool IsSold(std::int32_t uid, const SoldGoods& goods, std::int64_t now) = 0;
    // Checks the change against the stored wood, bag, mails, codes and sold
    // goods, and applies all of it with its ledger rows, or nothing.
    virtual ChangeResult CommitGameChange(const GameChange& change) = 0;

    // Creates the mail for each of the players that exist (every player
    // when uids is empty).
    virtual MailCreated CreateSystemMail(const NewSystemMail& mail, const std::vector<std::int32_t>& uids) = 0;
    // The player's mails still valid at `now`, newest first.
    virtual std::vector<SystemMailRecord> LoadSystemMails(std::int32_t uid, std::int64_t now) = 0;

    // False when the code exists already.
    virtual bool CreateGiftCode(const GiftCodeRecord& code) = 0;
    virtual std::optional<GiftCodeRecord> FindGiftCode(std::string_view code) = 0;
    virtual bool HasUsedGiftCode(std::int32_t uid, std::string_view code) = 0;

    // The newest rows first.
    virtual std::vector<LedgerRow> LoadLedger(std::int32_t uid, int limit) = 0;

    // Purchases (server/storage/SqlitePaymentTables.cpp for SQLite).
    virtual void CreateOrder(const PaymentOrder& order) = 0;
    virtual std::optional<PaymentOrder> FindOrder(std::string_view tranId) = 0;
    // Marks an unpaid order paid; false when there is no such order or it
    // was paid before.
    virtual bool MarkOrderPaid(std::string_view tranId, std::int64_t paidAt) = 0;
    // What the player's granted purchases of a month (YYYYMM) cost.
    virtual std::int64_t PurchasedCents(std::int32_t uid, std::int32_t month) = 0;
};

}  // namespace server
