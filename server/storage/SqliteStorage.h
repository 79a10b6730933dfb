#pragma once
// The default store: one SQLite file in WAL mode. Writes share one
// connection under a lock, saves through the group commit; reads use a
// connection of their own. Every call is committed before it returns.
// Cipher sessions are held in memory (the default table), never written to
// the file.
#include <filesystem>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <string>

#include "server/storage/GroupCommit.h"
#include "server/storage/SqliteDatabase.h"
#include "server/storage/Storage.h"

namespace server {

class SqliteStorage final : public Storage {
public:
    // Throws StorageError when the file cannot be opened or its schema made.
    SqliteStorage(const std::filesystem::path& file, const std::string& synchronous);
    ~SqliteStorage() override;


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
    struct Statements;
    // The game rules' statements and schema (SqliteGameTables.cpp).
    struct GameStatements;
    struct GameStatementsDeleter {
        void operator()(GameStatements* statements) const;
    };
    void OpenGameTables();
    // The purchases' statements and schema (SqlitePaymentTables.cpp).
    struct PaymentStatements;
    struct PaymentStatementsDeleter {
        void operator()(PaymentStatements* statements) const;
    };
    void OpenPaymentTables();
    // Inside CommitLocked's transaction: false when the purchase was granted before.
    bool ClaimPurchaseLocked(const GameChange& change);
    ChangeResult CommitLocked(const GameChange& change);

    std::optional<AccountRecord> FindAccountLocked(const Identity& identity);

    std::mutex mutex_;
    SqliteDatabase db_;
    std::unique_ptr<Statements> s_;
    std::unique_ptr<GameStatements, GameStatementsDeleter> g_;
    std::unique_ptr<PaymentStatements, PaymentStatementsDeleter> p_;
    std::mutex readMutex_;
    std::unique_ptr<SqliteDatabase> readDb_;
    std::unique_ptr<Statements> r_;
    std::unique_ptr<GroupCommit> commits_;
    // Copies the log into the database file on a thread and connection of its
    // own, so that no commit waits for it.
    std::unique_ptr<SqliteDatabase> checkpointDb_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool closing_ = false;
    std::thread checkpointer_;
};

}  // namespace server
