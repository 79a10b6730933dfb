// The ledger explains every change: after any sequence of actions its rows
// add up to the wood and the bag the player has.
#include <gtest/gtest.h>

#include <random>

#include "GameFixture.h"

namespace servertest {
namespace {

class GameLedgerTest : public GameFixture {};

// Mixes nine kinds of action, accepted or refused, then replays the ledger from the starting wood
// and an empty bag. Each row has to agree with the running balance, and the final sums with what
// the server reports.
TEST_F(GameLedgerTest, RowsAddUpToTheBalanceAfterARandomSequence) {
    auto player = GuestClient("ledger");
    server::NewSystemMail mail;
    mail.title = {"t", "", ""};
    mail.content = {"c", "", ""};
    mail.wood = 40;
    mail.items = {{10001, 1}};
    // Thirty days outlast the run: 120 steps of at most 899 seconds come to 107880 seconds, about
    // a day and a quarter.
    mail.validUntil = Now() + 30 * 86400;
    for (int i = 0; i < 3; ++i) Store().CreateSystemMail(mail, {player->uid});
    server::GiftCodeRecord code;
    code.code = "LEDGER01";
    code.name = "gift";
    code.wood = 33;
    code.items = {{40001, 1}};
    code.validUntil = Now() + 30 * 86400;
    ASSERT_TRUE(Store().CreateGiftCode(code));

    // The fixed seed lets a failing sequence be repeated with the same build.
    std::mt19937 random(20260101);
    std::int64_t reqTime = 1;
    int applied = 0;
    for (int step = 0; step < 120; ++step) {
        // Steps of 0 to 899 seconds fall on both sides of the 600-second chop refill.
        Advance(static_cast<int>(random() % 900));
        nlohmann::json answer;
        switch (random() % 9) {
            case 0:
                answer = Act(*player, "getWood", {{"judgeResult", static_cast<int>(random() % 3) + 1}});
                break;
            case 1:
                // Puts slot 0 back to OMState 0 before each craft, since MakeWood by default sends
                // a state with OMState 1.
                SaveSlot(*player, 0, R"({"OMState":0})");
                // This counter is shared with useItem and raised before each use, so no two of
                // these requests carry the same time; SaveSlot counts separately.
                answer = MakeWood(*player, random() % 2 ? 101 : 102, 201, random() % 2 ? 10001 : -1, ++reqTime);
                break;
            case 2:
                answer = Act(*player, "watchAd", {{"ad_id", static_cast<int>(random() % 7) + 1}, {"goodsId", 1}});
                break;
            case 3:
                // The offer is renewed before each purchase, so goods sold earlier are for sale
                // again.
                OfferGoods(*player, {1, 2}, static_cast<int>(random() % 5));
                answer = Act(*player, "buyGood", {{"goodsId", static_cast<int>(random() % 2) + 1}});
                break;
            case 4:
                answer = Act(*player, "useItem", {{"itemId", 40001}, {"saveData", ""}, {"req_time", ++reqTime}});
                break;
            case 5:
                answer = Act(*player, "getTarrowWood");
                break;
            case 6:
                answer = Act(*player, "readMail", {{"mailId", static_cast<int>(random() % 4)}});
                break;
            case 7:
                answer = Act(*player, "dhm", {{"channel", 0}, {"code", "ledger01"}});
                break;
            default:
                answer = Act(*player, "getMonthlyCardReward");
                break;
        }
        // An action counts as applied if its answer has result 0 or status 1; a missing field
        // reads as -1 and counts for neither.
        if (answer.value("result", -1) == 0 || answer.value("status", -1) == 1) ++applied;
    }
    // Guards against an empty proof: if nearly everything were refused, the sums would agree with
    // little to add up.
    ASSERT_GT(applied, 30) << "the sequence should do more than be refused";

    // The limit lies far above what 120 steps should write, as a cut-off ledger would no longer
    // start from the opening balance.
    std::vector<server::LedgerRow> rows = Store().LoadLedger(player->uid, 100000);
    // The replay needs the oldest row first, because each balance builds on the one before.
    std::reverse(rows.begin(), rows.end());
    int wood = kFixtureStartingWood;
    std::map<int, int> bag;
    for (const server::LedgerRow& row : rows) {
        // Item id 0 stands for wood; other ids pick a bag entry, which starts at 0 when first
        // seen. From 100 wood, a row of +33 must record 133.
        int& balance = row.itemid == 0 ? wood : bag[row.itemid];
        balance += row.amount;
        EXPECT_EQ(balance, row.balanceAfter) << row.reason << " " << row.ref;
        EXPECT_GE(row.balanceAfter, 0);
    }
    EXPECT_EQ(wood, Wood(*player));
    // An item gained and used up leaves a zero entry here, which would make the map differ from a
    // bag that does not list it.
    std::erase_if(bag, [](const auto& entry) { return entry.second == 0; });
    EXPECT_EQ(bag, Bag(*player));
}

}  // namespace
}  // namespace servertest
