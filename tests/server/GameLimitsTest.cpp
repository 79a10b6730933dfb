// Daily allowances, refill times, the mate's wood and the monthly card under
// the test's clock.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "server/card/MonthlyCardRules.h"
#include "server/wood/ChopRules.h"

namespace servertest {
namespace {

// Starts each test with a fresh guest named "limits" and steers the server through the clock that
// SetNow, Advance and NextMidnight move. Expected times can therefore be checked to the exact
// second.
class GameLimitsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Skipping leaves only the fixture's own SetUp, not this one, so without the return a
        // client would be made for a test that is not going to run.
        if (IsSkipped()) return;
        player = GuestClient("limits");
    }

    nlohmann::json Ad(int ad) { return Act(*player, "watchAd", {{"ad_id", ad}}); }

    // Days are whole multiples of 86400 on the test's clock. Dividing drops the part of the day
    // already gone: at 5 * 86400 + 10 the result is 6 * 86400. Called exactly at midnight it still
    // moves a full day ahead.
    void NextMidnight() { SetNow((Now() / 86400 + 1) * 86400); }

    // A monthly card bought now, as a purchase grants it.
    void BuyCard() {
        // The card is added to the state already stored, so whatever the player did before buying
        // it is kept. A player with nothing stored yet gets a new player's state first, because
        // the commit below writes a whole state.
        std::optional<server::GameState> stored = Store().LoadGameState(player->uid);
        const auto today = static_cast<std::int32_t>(Now() / 86400);
        server::GameState state = stored ? *stored : server::NewPlayerState(settings_.rules, today);
        server::AddCardDays(state, today, kFixtureCardDays);
        server::GameChange change;
        change.uid = player->uid;
        change.now = Now();
        change.reason = "test card";
        change.state = state;
        // A failed assertion returns from this helper alone; the calling test runs on.
        ASSERT_EQ(server::ChangeOutcome::Applied, Store().CommitGameChange(change).outcome);
    }

    std::unique_ptr<ProtocolClient> player;
};

TEST_F(GameLimitsTest, EachRewardHasItsDailyLimitAndTheCountersSayWhatIsLeft) {
    // Three wood rewards are allowed a day. The total falls with them from 8: left = 2 gives 8 - 1
    // = 7, then 6, then 5, while the counters of the other kinds stay where they were.
    for (int left : {2, 1, 0}) {
        const nlohmann::json answer = Ad(1);
        ASSERT_EQ(0, answer["result"]) << answer.dump();
        EXPECT_EQ(left, answer["wood_times"]);
        EXPECT_EQ(2, answer["speed_up_times"]);
        EXPECT_EQ(2, answer["buy_goods_times"]);
        EXPECT_EQ(1, answer["beg_times"]);
        EXPECT_EQ(8 - (3 - left), answer["ad_total_times"]);
    }
    // Read before the refused request, so that the comparison below shows the refusal left the
    // balance alone.
    const int wood = Wood(*player);
    const nlohmann::json refused = Ad(1);
    EXPECT_EQ(1103, refused["result"]);
    EXPECT_EQ(0, refused["wood_times"]) << "refusals carry the counters too";
    EXPECT_EQ(5, refused["ad_total_times"]);
    EXPECT_EQ(wood, Wood(*player)) << "a refused reward grants nothing";
    EXPECT_EQ(0, Data(*player)["wood_times"]);

    // A second before midnight is still today.
    SetNow((Now() / 86400 + 1) * 86400 - 1);
    EXPECT_EQ(1103, Ad(1)["result"]);
    NextMidnight();
    // Asked before any reward of the new day is taken: the full counters come from the date alone,
    // not from the next advertisement.
    EXPECT_EQ(3, Data(*player)["wood_times"]);
    EXPECT_EQ(8, Data(*player)["ad_total_times"]);
    const nlohmann::json again = Ad(1);
    EXPECT_EQ(0, again["result"]);
    EXPECT_EQ(11, again["num"]) << "the day's first wood advertisement again";
}

TEST_F(GameLimitsTest, AllRewardsTogetherStopAtTheTotal) {
    // 2 + 2 + 2 + 2 of four kinds make the total of 8.
    for (int ad : {3, 3, 5, 5, 7, 7, 1, 1}) ASSERT_EQ(0, Ad(ad)["result"]) << ad;
    const nlohmann::json refused = Ad(1);
    EXPECT_EQ(1103, refused["result"]) << "wood rewards are left, the day's total is not";
    EXPECT_EQ(0, Data(*player)["ad_total_times"]);
    // Two of the three wood rewards were used, so the 1 still left proves that the total caused
    // the refusal, not the limit of this kind.
    EXPECT_EQ(1, Data(*player)["wood_times"]);
}

TEST_F(GameLimitsTest, ThePileOfChopsIsRefilledWholeAfterItsTime) {
    // The clock stands still until the first Advance, so this is also the time of the first chop.
    const std::int64_t first = Now();
    EXPECT_EQ(kFixtureChops, Act(*player, "getWoodState")["woodTimes"]);
    EXPECT_EQ(0, Act(*player, "getWoodState")["nexttime"]);
    // The chops lie ten seconds apart. A refill time that restarted with each chop would move by
    // ten seconds a round and fail the comparison with first.
    for (int left = kFixtureChops - 1; left >= 0; --left) {
        const nlohmann::json chop = Act(*player, "getWood", {{"judgeResult", 1}});
        ASSERT_EQ(0, chop["result"]);
        EXPECT_EQ(left, chop["woodTimes"]);
        EXPECT_EQ(first + kFixtureRefillSeconds, chop["nexttime"]) << "the refill time runs from the first chop";
        Advance(10);
    }
    EXPECT_EQ(1103, Act(*player, "getWood", {{"judgeResult", 1}})["result"]);
    // A chop judged 1 brings 10 wood; the refused one after the last adds nothing.
    EXPECT_EQ(kFixtureStartingWood + 10 * kFixtureChops, Wood(*player));

    // Checks both sides of the limit: one second early the pile is still empty, and on the second
    // itself it is full. The refill shows in reqTime without a chop having to ask for it, and
    // nexttime goes back to 0 because no refill is pending.
    SetNow(first + kFixtureRefillSeconds - 1);
    nlohmann::json clock = Act(*player, "reqTime");
    EXPECT_EQ(0, clock["woodResult"]);
    EXPECT_EQ(0, clock["woodTimes"]);
    EXPECT_EQ(first + kFixtureRefillSeconds, clock["nexttime"]);
    SetNow(first + kFixtureRefillSeconds);
    clock = Act(*player, "reqTime");
    EXPECT_EQ(kFixtureChops, clock["woodTimes"]);
    EXPECT_EQ(0, clock["nexttime"]);
    EXPECT_EQ(0, Act(*player, "getWood", {{"judgeResult", 2}})["result"]);
}

TEST_F(GameLimitsTest, TheMateBringsWoodUpToWhatSheCarries) {
    EXPECT_EQ(1106, Act(*player, "getTarrowWood")["result"]) << "no mate yet";
    // Leaves her price less one: start - (start - price + 1) = price - 1. The single wood granted
    // afterwards makes the balance exactly enough, and the purchase brings it to 0.
    Grant(*player, -(kFixtureStartingWood - kFixtureMatePrice + 1));
    EXPECT_EQ(1100, Ad(2)["result"]) << "one wood short of her price";
    Grant(*player, 1);
    const nlohmann::json bought = Ad(2);
    ASSERT_EQ(0, bought["result"]) << bought.dump();
    // State 1 means that she is there with nothing to collect; it turns to 2 once a load is ready
    // and back to 1 when it is collected.
    EXPECT_EQ(1, bought["tarrowState"]);
    EXPECT_EQ(0, Wood(*player));
    EXPECT_EQ(1, Act(*player, "getTarrowState")["tarrowState"]);
    EXPECT_EQ(1106, Act(*player, "getTarrowWood")["result"]) << "nothing brought yet";

    // Time for two loads and 50 seconds of the third. Collecting must not throw those 50 seconds
    // away, as the next 50 complete a load only together with them.
    Advance(kFixtureMateEvery * 2 + 50);
    EXPECT_EQ(2, Act(*player, "getTarrowState")["tarrowState"]);
    EXPECT_EQ(2, Data(*player)["tarrowState"]);
    nlohmann::json collected = Act(*player, "getTarrowWood");
    ASSERT_EQ(0, collected["result"]);
    EXPECT_EQ(2 * kFixtureMateEach, collected["woodNum"]);
    EXPECT_EQ(1, collected["tarrowState"]);
    // The half-way load is kept.
    Advance(50);
    EXPECT_EQ(kFixtureMateEach, Act(*player, "getTarrowWood")["woodNum"]);

    // Long enough to go far past her most. The wood above it is lost, not kept for later: a second
    // request at once finds nothing.
    Advance(kFixtureMateEvery * 100);
    EXPECT_EQ(kFixtureMateMax, Act(*player, "getTarrowWood")["woodNum"]) << "she carries no more than her most";
    EXPECT_EQ(1106, Act(*player, "getTarrowWood")["result"]);
    EXPECT_EQ(3 * kFixtureMateEach + kFixtureMateMax, Wood(*player));
}

TEST_F(GameLimitsTest, TheMonthlyCardGivesOneRewardAServerDay) {
    // One request and what it must answer. The day count is the number of midnights passed before
    // it, and wood is what the request grants, 0 where it only asks or is refused.
    struct Step {
        int daysLater;
        const char* endpoint;
        int result;
        int leftDays;
        int wood;
    };
    for (const char* endpoint : {"getMonthlyCard", "getMonthlyCardReward"}) {
        const nlohmann::json none = Act(*player, endpoint);
        EXPECT_EQ(1300, none["result"]) << endpoint;
        EXPECT_EQ(0, none["left_days"]);
        EXPECT_EQ(0, none["last_got_dt"]);
    }
    BuyCard();
    // The card runs from 3 days down to 0, one for each reward. Result 0 means a reward is waiting
    // or was given, 1301 that today's is taken, 1302 that no days are left. After the last reward
    // the answer is 1302 even on the same day, so the empty card goes before the taken reward.
    const std::vector<Step> steps{
        {0, "getMonthlyCard", 0, 3, 0},          {0, "getMonthlyCardReward", 0, 2, kFixtureCardWood},
        {0, "getMonthlyCardReward", 1301, 2, 0}, {0, "getMonthlyCard", 1301, 2, 0},
        {1, "getMonthlyCard", 0, 2, 0},          {0, "getMonthlyCardReward", 0, 1, kFixtureCardWood},
        {1, "getMonthlyCardReward", 0, 0, kFixtureCardWood},
        {0, "getMonthlyCardReward", 1302, 0, 0}, {1, "getMonthlyCard", 1302, 0, 0},
        {0, "getMonthlyCardReward", 1302, 0, 0},
    };
    int wood = Wood(*player);
    std::int64_t lastGot = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        for (int d = 0; d < s.daysLater; ++d) NextMidnight();
        // Moves the clock between steps of the same day too, so a refused request that wrote its
        // own time into last_got_dt would be noticed.
        Advance(60);
        const nlohmann::json answer = Act(*player, s.endpoint);
        EXPECT_EQ(s.result, answer["result"]) << "step " << i << ": " << answer.dump();
        EXPECT_EQ(s.leftDays, answer["left_days"]) << "step " << i;
        // The expected time moves only with a granted reward; in the other steps the answer has to
        // repeat the earlier one.
        if (s.wood > 0) {
            lastGot = Now();
            EXPECT_EQ(s.wood, answer["num"]) << "step " << i;
        }
        EXPECT_EQ(lastGot, answer["last_got_dt"]) << "step " << i;
        wood += s.wood;
        EXPECT_EQ(wood, Wood(*player)) << "step " << i;
    }
}

}  // namespace
}  // namespace servertest
