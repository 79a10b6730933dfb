// Two stores on one PostgreSQL database stand for two server processes:
// what one process kept with its own lock must hold between them.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "StorageKind.h"
#include "server/storage/PostgresConnection.h"
#include "server/storage/PostgresStorage.h"
#include "server/storage/StorageError.h"

namespace servertest {
namespace {

// Holds two independent stores, a_ and b_, on one new database per test. They share no memory, so
// whatever holds between them must be enforced by the database itself.
class SharedStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (TestStorageKind() != StorageKind::Postgres) GTEST_SKIP() << "for the shared database only";
        std::string why;
        url_ = NewPostgresDatabase(why);
        // An empty url_ means that no database could be made. The test is then skipped with the
        // reason, and TearDown finds nothing to drop.
        if (url_.empty()) GTEST_SKIP() << "no PostgreSQL for the tests: " << why;
        a_ = std::make_unique<server::PostgresStorage>(url_, 4);
        b_ = std::make_unique<server::PostgresStorage>(url_, 4);
    }
    void TearDown() override {
        // Both stores are released before their database is dropped. After a skip they are null
        // and the resets do nothing.
        a_.reset();
        b_.reset();
        if (!url_.empty()) DropPostgresDatabase(url_);
    }

    // Makes a guest account through a_ with the given starting wood and returns its uid, which b_
    // can use at once.
    std::int32_t NewPlayer(const std::string& device, int wood) {
        return a_->FindOrCreateAccount({"guest", device}, "", {"Guest login", wood, 1}).account.uid;
    }

    std::string url_;
    std::unique_ptr<server::PostgresStorage> a_, b_;
};

TEST_F(SharedStorageTest, OneIdentityMadeOnTwoServersAtOnceIsOnePlayer) {
    // Whether the two calls really overlap is a matter of timing, so the race is run twenty times,
    // each time with a new identity.
    for (int round = 0; round < 20; ++round) {
        const server::Identity identity{"guest", "device-" + std::to_string(round)};
        server::SignInRecord first, second;
        std::thread other([&] { second = b_->FindOrCreateAccount(identity, "", {"Guest login", 60, 1}); });
        first = a_->FindOrCreateAccount(identity, "", {"Guest login", 60, 1});
        other.join();
        EXPECT_EQ(first.account.uid, second.account.uid) << round;
        // Exactly one of the two may report that it created the account. Two would mean a double
        // welcome, none a player nobody set up.
        EXPECT_NE(first.created, second.created) << round;
        ASSERT_TRUE(a_->FindPlayer(first.account.uid));
    }
}

TEST_F(SharedStorageTest, ChangesFromBothServersKeepTheLedgerEqualToTheWood) {
    const std::int32_t uid = NewPlayer("spender", 500);
    std::atomic<int> applied{0};
    // Each call tries 100 purchases of one item 7 for 3 wood. Together the two threads want 600
    // wood from a player who has 500, so some tries must be refused.
    auto spend = [&](server::Storage& store) {
        for (int i = 0; i < 100; ++i) {
            server::GameChange change;
            change.uid = uid;
            change.now = 2;
            change.reason = "test";
            change.woodDelta = -3;
            change.items = {{7, 1}};
            if (store.CommitGameChange(change).outcome == server::ChangeOutcome::Applied) ++applied;
        }
    };
    std::thread other([&] { spend(*b_); });
    spend(*a_);
    other.join();

    // 500 wood buys 166 of the 200 tries, whoever runs them.
    EXPECT_EQ(166, applied.load());
    const std::optional<server::PlayerRecord> player = a_->FindPlayer(uid);
    ASSERT_TRUE(player);
    // 166 purchases cost 498, which leaves 2 wood, too little for another. A lost update between
    // the stores would leave more.
    EXPECT_EQ(500 - 3 * 166, player->wood);
    std::int64_t woodRows = 0;
    for (const server::LedgerRow& row : b_->LoadLedger(uid, 1000)) {
        // Rows with itemid 0 carry the wood, so rows for item 7 stay out of the sum, which must
        // come to -498.
        if (row.itemid == 0) woodRows += row.amount;
    }
    EXPECT_EQ(-3 * 166, woodRows);
    // All the purchases add to one entry for item 7, whichever store made them, instead of leaving
    // an entry per store.
    ASSERT_EQ(1u, a_->LoadItems(uid).size());
    EXPECT_EQ(166, a_->LoadItems(uid)[0].num);
}

TEST_F(SharedStorageTest, ACodeAndAPurchaseAreGrantedOnceAcrossServers) {
    const std::int32_t uid = NewPlayer("claimer", 0);
    server::GiftCodeRecord code;
    code.code = "ONCE";
    code.name = "once";
    code.wood = 5;
    code.maxUses = 0;
    ASSERT_TRUE(a_->CreateGiftCode(code));
    // The second store must see the code that the first has just made and refuse a duplicate.
    EXPECT_FALSE(b_->CreateGiftCode(code));

    // Both stores submit the same claim for the same player, either the gift code or the receipt
    // with its transaction id, so only one of the two may be applied.
    auto claim = [&](server::Storage& store, bool purchase) {
        server::GameChange change;
        change.uid = uid;
        change.now = 3;
        change.reason = purchase ? "purchase" : "code";
        change.woodDelta = 5;
        if (purchase) {
            change.purchase = server::PurchaseClaim{"receipt", "T-1", "wood_small", 600, 202601};
        } else {
            change.useCode = "ONCE";
        }
        return store.CommitGameChange(change).outcome;
    };
    for (const bool purchase : {false, true}) {
        server::ChangeOutcome first{}, second{};
        std::thread other([&] { second = claim(*b_, purchase); });
        first = claim(*a_, purchase);
        other.join();
        // The comparisons add up as 0 or 1 each. A sum of 2 would be a double grant, and 0 would
        // mean that both calls were refused.
        EXPECT_EQ(1, (first == server::ChangeOutcome::Applied) + (second == server::ChangeOutcome::Applied)) << purchase;
    }
    // 5 wood from the code and 5 from the purchase. The amount comes from woodDelta alone: were
    // the code's own wood added as well, this would be 15.
    EXPECT_EQ(10, a_->FindPlayer(uid)->wood);
    EXPECT_EQ(600, b_->PurchasedCents(uid, 202601));
    EXPECT_EQ(1, a_->FindGiftCode("ONCE")->uses);
}

TEST_F(SharedStorageTest, ARefusalLaterInAChangeUndoesTheChecksBeforeIt) {
    const std::int32_t uid = NewPlayer("refused", 0);
    server::NewSystemMail mail;
    mail.wood = 1;
    // Valid until 100, well past the times 5 and 6 used below, so the mail itself gives no ground
    // for a refusal.
    mail.validUntil = 100;
    const server::MailCreated created = a_->CreateSystemMail(mail, {uid});
    server::GiftCodeRecord code;
    code.code = "USED";
    code.name = "used";
    code.maxUses = 1;
    ASSERT_TRUE(a_->CreateGiftCode(code));
    // Another player has used the code's only use.
    server::GameChange use;
    use.uid = NewPlayer("first", 0);
    use.now = 4;
    use.useCode = "USED";
    ASSERT_EQ(server::ChangeOutcome::Applied, a_->CommitGameChange(use).outcome);

    server::GameChange change;
    change.uid = uid;
    change.now = 5;
    change.claimMail = created.id;
    change.useCode = "USED";
    // The mail could be claimed, but the code has no use left. The whole change is refused for the
    // code, and the mail claim must be rolled back with it.
    EXPECT_EQ(server::ChangeOutcome::CodeUsedUp, b_->CommitGameChange(change).outcome);
    // Neither the mail nor the code's use is spent by the refused change.
    EXPECT_FALSE(a_->LoadSystemMails(uid, 6).at(0).claimed);
    EXPECT_FALSE(a_->HasUsedGiftCode(uid, "USED"));
}

TEST_F(SharedStorageTest, SlotsKeepEveryByteAndTheNewerSaveWins) {
    const std::int32_t uid = NewPlayer("saver", 0);
    // The explicit length of 12 is needed because the text has a zero byte in second place. The
    // bytes ff and fe are not valid UTF-8, so a text column or a conversion on the way would show
    // up here.
    const std::string bytes("a\0b\xff\xfe{\"x\":1}", 12);
    EXPECT_TRUE(a_->SaveSlot(uid, 2, bytes, 10, 1));
    // Refused because 9 is below the 10 already saved, although its last argument is the higher
    // one. The order holds between stores, not just within one.
    EXPECT_FALSE(b_->SaveSlot(uid, 2, "older", 9, 2));
    EXPECT_EQ(bytes, b_->LoadSlots(uid)[2]);
    EXPECT_EQ(bytes, b_->LoadSlot(uid, 2));
    EXPECT_TRUE(b_->HasSavedSlots(uid));
}

TEST_F(SharedStorageTest, ADatabaseOfANewerSchemaIsRefused) {
    // Both stores are closed first, and the inner block closes the admin connection too, so the
    // version is raised with nothing else connected.
    a_.reset();
    b_.reset();
    {
        server::PgConnection admin(url_);
        admin.Exec("UPDATE schema_version SET version = version + 1");
    }
    EXPECT_THROW(server::PostgresStorage(url_, 1), server::StorageError);
}

}  // namespace
}  // namespace servertest

namespace servertest {
namespace {

TEST_F(SharedStorageTest, APlayerHeldByOneServerWaitsOnTheOther) {
    std::atomic<bool> otherHolds{false};
    std::unique_ptr<server::PlayerHold> hold = a_->HoldPlayer(42);
    ASSERT_TRUE(hold);
    // The second hold is asked for on its own thread, because HoldPlayer blocks until the first is
    // released.
    std::thread other([&] {
        const std::unique_ptr<server::PlayerHold> second = b_->HoldPlayer(42);
        otherHolds = true;
    });
    // Another player is not held up.
    EXPECT_TRUE(b_->HoldPlayer(43));
    // Gives the other thread time to reach its wait. A slow machine can make this check pass too
    // easily, but cannot make it fail wrongly.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(otherHolds.load());
    // Releasing the hold must wake the other thread. If it did not, the join would never return.
    hold.reset();
    other.join();
    EXPECT_TRUE(otherHolds.load());
}

}  // namespace
}  // namespace servertest
