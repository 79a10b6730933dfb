#pragma once
// The store for several server processes on one PostgreSQL database. Each
// call runs on a connection of a small pool, in a transaction of its own;
// what one process did under its lock, the database does with a row lock on
// the player, so that one player's changes go one at a time across every
// process. The schema is made or brought up to date at start.
// Cipher sessions are kept there too (PostgresSessionTable).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/storage/PostgresConnection.h"
#include "server/storage/SessionKeySeal.h"
#include "server/storage/Storage.h"

namespace server {

class PostgresStorage final : public Storage {
public:
    // The schema's version this build writes; a database at a newer version
    // is refused rather than written by an older server.
    static constexpr int kSchemaVersion = 2;

    // Throws StorageError when the database cannot be reached or its schema
    // made. The secret enciphers the cipher keys the sessions keep; without
    // one the store keeps no sessions (OpenSessions refuses).
    PostgresStorage(const std::string& conninfo, int poolSize, std::string_view sessionKeySecret = {});
    ~PostgresStorage() override;

    std::unique_ptr<SessionTable> OpenSessions(const SessionPolicy& policy) override;


    // An advisory lock on the player's number, on a connection of its own.
    std::unique_ptr<PlayerHold> HoldPlayer(std::int32_t uid) override;

    std::optional<AccountRecord> FindAccount(const Identity& identity) override;
    SignInRecord FindOrCreateAccount(const Identity& identity, std::string_view passwordHash,
                                     const NewPlayer& player) override;
    BindOutcome BindIdentity(std::int32_t uid, const Identity& identity, std::int64_t now) override;
    bool ClaimPasswordHash(const Identity& identity, std::string_view passwordHash) override;

    std::optional<PlayerRecord> FindPlayer(std::int32_t uid) override;
    void SavePlayTime(std::int32_t uid, const PlayTime& playTime) override;
    void SaveRealName(std::int32_t uid, const RealNameState& realName) override;
    std::vector<ItemRecord> LoadItems(std::int32_t uid) override;

    bool SaveSlot(std::int32_t uid, int slot, std::string_view text, std::int64_t clientTime,
                  std::int64_t now) override;
    SlotTexts LoadSlots(std::int32_t uid) override;
    bool HasSavedSlots(std::int32_t uid) override;

    std::optional<GameState> LoadGameState(std::int32_t uid) override;
    std::string LoadSlot(std::int32_t uid, int slot) override;
    std::optional<std::string> FindReply(std::int32_t uid, std::string_view endpoint, std::int64_t reqTime) override;
    bool IsSold(std::int32_t uid, const SoldGoods& goods, std::int64_t now) override;
    ChangeResult CommitGameChange(const GameChange& change) override;
    MailCreated CreateSystemMail(const NewSystemMail& mail, const std::vector<std::int32_t>& uids) override;
    std::vector<SystemMailRecord> LoadSystemMails(std::int32_t uid, std::int64_t now) override;
    bool CreateGiftCode(const GiftCodeRecord& code) override;
    std::optional<GiftCodeRecord> FindGiftCode(std::string_view code) override;
    bool HasUsedGiftCode(std::int32_t uid, std::string_view code) override;
    std::vector<LedgerRow> LoadLedger(std::int32_t uid, int limit) override;
    void CreateOrder(const PaymentOrder& order) override;
    std::optional<PaymentOrder> FindOrder(std::string_view tranId) override;
    bool MarkOrderPaid(std::string_view tranId, std::int64_t paidAt) override;
    std::int64_t PurchasedCents(std::int32_t uid, std::int32_t month) override;

private:
    // Runs the work in a transaction, again when the database asks for a
    // retry (a deadlock between processes); the work must not keep effects
    // outside the database between attempts.
    void InTransaction(const std::function<void(PgConnection&)>& work);
    // A single statement outside any explicit transaction.
    PgResult RunOne(const PgStatement& statement, const PgParams& params);
    void MakeSchema();
    ChangeResult CommitIn(PgConnection& db, const GameChange& change);

    PgPool pool_;
    // Connections that carry the players' advisory locks; apart from the
    // pool the held requests run their statements on, so that holders never
    // wait for a connection that another holder keeps.
    PgPool holds_;
    std::unique_ptr<SessionKeySeal> seal_;
};

}  // namespace server
