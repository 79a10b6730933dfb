// Requests the game actions refuse: every refusal is clear and changes
// nothing of the player's.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace servertest {
namespace {

class GameBadInputTest : public GameFixture {};

// Sends every case for one player and compares the full reqData answer from before the first with
// the one after the last. A change made by a refused request therefore shows up at the end, though
// not which case made it.
TEST_F(GameBadInputTest, MalformedRequestsAreRefusedAndChangeNothing) {
    struct Case {
        const char* endpoint;
        // Act adds these to "uid" and "imei"; an empty {} sends those two alone. Each case spoils
        // or omits something, such as a number sent as text or a missing "req_time".
        nlohmann::ordered_json keys;
        int result;
    };
    // 2^40 does not fit in 32 bits, and cutting it down to 32 bits would give 0, so a silent
    // narrowing would turn it into a different number.
    const std::int64_t huge = std::int64_t{1} << 40;
    const std::vector<Case> cases{
        {"getWood", {}, 1},
        {"getWood", {{"judgeResult", nullptr}}, 1},
        {"getWood", {{"judgeResult", huge}}, 1},
        {"makeWood", {{"woodTypeId", 101}, {"perfumeId", 201}, {"decorationId", -1}, {"saveData", "{}"}}, 1},
        {"makeWood",
         {{"woodTypeId", "101"}, {"perfumeId", 201}, {"decorationId", -1}, {"saveData", "{}"}, {"req_time", 1}},
         1},
        {"makeWood",
         {{"woodTypeId", huge}, {"perfumeId", 201}, {"decorationId", -1}, {"saveData", "{}"}, {"req_time", 1}},
         1},
        {"makeWood",
         {{"woodTypeId", 101}, {"perfumeId", 201}, {"decorationId", -1}, {"saveData", 5}, {"req_time", 1}},
         1},
        {"buyGood", {{"goodsId", -1}}, 1},
        {"buyGood", {{"goodsId", 424242}}, 1},
        {"buyGood", {{"goodsId", huge}}, 1},
        {"watchAd", {{"ad_id", 0}}, 1},
        {"watchAd", {{"ad_id", 8}}, 1},
        {"watchAd", {{"ad_id", -7}}, 1},
        {"watchAd", {{"ad_id", 4}}, 1},
        {"watchAd", {{"ad_id", 4}, {"goodsId", 424242}}, 1},
        {"useItem", {{"itemId", 99999}, {"saveData", ""}, {"req_time", 3}}, 1},
        {"useItem", {{"itemId", 40001}, {"saveData", ""}}, 1},
        {"readMail", {{"mailId", "1"}}, 1},
        {"readMail", {{"mailId", -1}}, 1105},
        {"reqMail", {}, 1},
        {"dhm", {{"code", "ABCD"}}, 1},
        {"dhm", {{"channel", 0}, {"code", 12345}}, 1},
    };
    auto player = GuestClient("bad-input");
    // The player owns one 40001, so the useItem case without "req_time" is not refused merely for
    // want of the item, and a wrongly used item would be missing afterwards.
    Grant(*player, 0, {{40001, 1}});
    // Taken after the grant, so that the granted item is part of the state that has to survive.
    const nlohmann::json before = Data(*player);
    for (const Case& c : cases) {
        const nlohmann::json answer = Act(*player, c.endpoint, c.keys);
        // A missing field reads as -1, which no case expects, so an answer without a result fails
        // too.
        EXPECT_EQ(c.result, answer.value("result", -1)) << c.endpoint << " " << c.keys.dump() << ": " << answer.dump();
        EXPECT_EQ(c.result, answer.value("errcode", -1)) << c.endpoint;
        EXPECT_TRUE(answer["msg"].is_string()) << c.endpoint;
        EXPECT_FALSE(answer.contains("status")) << c.endpoint;
    }
    EXPECT_EQ(before, Data(*player));
}

TEST_F(GameBadInputTest, AnotherPlayersUidIsRefused) {
    auto player = GuestClient("bad-uid-1");
    auto other = GuestClient("bad-uid-2");
    nlohmann::ordered_json request = PlayerRequest(*player);
    // The request goes out under the first player's session but names the second player's uid.
    request["uid"] = other->uid;
    request["judgeResult"] = 1;
    EXPECT_EQ(13, player->Call("getWood", request)["result"]);
    // The same request is used again, so the foreign uid stays in place and "judgeResult" goes
    // along with the new key.
    request["ad_id"] = 1;
    EXPECT_EQ(13, player->Call("watchAd", request)["result"]);
    EXPECT_EQ(kFixtureStartingWood, Wood(*other));
    // Both balances are checked, since the wood could wrongly go to the player named or to the one
    // who asked.
    EXPECT_EQ(kFixtureStartingWood, Wood(*player));
}

// No action comes before these reads, so the counters must show their starting values in the very
// first answers.
TEST_F(GameBadInputTest, ANewPlayersAnswersCarryTheGameState) {
    auto player = GuestClient("bad-new");
    const nlohmann::json data = Data(*player);
    EXPECT_EQ(kFixtureStartingWood, data["wood"]);
    EXPECT_EQ(0, data["tarrowState"]);
    EXPECT_EQ(3, data["wood_times"]);
    EXPECT_EQ(2, data["speed_up_times"]);
    EXPECT_EQ(2, data["buy_goods_times"]);
    EXPECT_EQ(1, data["beg_times"]);
    EXPECT_EQ(8, data["ad_total_times"]);
    const nlohmann::json clock = Act(*player, "reqTime");
    EXPECT_EQ(0, clock["woodResult"]);
    EXPECT_EQ(kFixtureChops, clock["woodTimes"]);
    // No chop has been used: both of the fixture's 2 are there, and the time of the next one is 0.
    EXPECT_EQ(0, clock["nexttime"]);
    EXPECT_EQ(0, clock["mailResult"]);
    EXPECT_EQ(0, clock["mailState"]);
}

}  // namespace
}  // namespace servertest
