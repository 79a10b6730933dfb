// What every game action costs and grants, from the fixture tables and
// rules, one fresh player per case.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace servertest {
namespace {

// Adds nothing to the fixture; it gives the price tests a suite of their own. The tables of cases
// create a player for each row instead of sharing one from SetUp.
class GamePricesTest : public GameFixture {};

TEST_F(GamePricesTest, CarvingOrdersCostTheBlankAndTheScent) {
    // Item -1 means an order without a bag item. The wood spent is checked for refused orders too,
    // where it has to be 0.
    struct Case {
        int blank, scent, item;
        int result;
        int spent;
    };
    const std::vector<Case> cases{
        {101, 201, -1, 0, 15},
        {102, 201, -1, 0, 30},
        {111, 211, -1, 0, 70},
        {101, 201, 10001, 0, 15},    // the bag item goes into the carving, free of wood
        {101, 211, -1, 1, 0},        // blank and scent of two seasons
        {201, 101, -1, 1, 0},        // a scent is not a blank
        {999999, 201, -1, 1, 0},     // no such row
        {-5, 201, -1, 1, 0},
        {101, 201, 40001, 1, 0},     // a usable item is used from the bag, not carved
        {101, 201, 60001, 1, 0},     // an item the bag never shows
        {101, 201, 77777, 1, 0},     // no such item
    };
    // Each case gets a device name of its own. With a shared player, the first accepted order
    // would leave the old man working and the balance changed for the cases after it.
    int device = 0;
    for (const Case& c : cases) {
        auto player = GuestClient("prices-" + std::to_string(device++));
        // Every player owns one 10001, so the case that carves it can pay with it, and the other
        // accepted orders show that it is left alone when not named.
        Grant(*player, 0, {{10001, 1}});
        const nlohmann::json answer = MakeWood(*player, c.blank, c.scent, c.item, 1000);
        EXPECT_EQ(c.result, answer["result"]) << c.blank << "/" << c.scent << "/" << c.item << ": " << answer.dump();
        EXPECT_EQ(kFixtureStartingWood - c.spent, Wood(*player)) << c.blank << "/" << c.scent;
        if (c.result == 0) {
            EXPECT_EQ(c.spent, answer["num"]);
            EXPECT_EQ(R"({"OMState":1})", answer["saveData"]);
            EXPECT_EQ(c.item == 10001 ? 0 : 1, Bag(*player)[10001]) << "the carved item leaves the bag";
        }
    }
}

TEST_F(GamePricesTest, ChopsGiveWoodByTheirJudgement) {
    struct Case {
        // Holds any JSON value, so that text and fractions reach the server as they are.
        nlohmann::ordered_json judgement;
        int result;
        int wood;
    };
    // Judgements 1, 2 and 3 give 10, 4 and 6 wood. 0 and 4 are the nearest numbers outside, and
    // "1" and 1.5 show that a value is not converted to a whole number.
    const std::vector<Case> cases{
        {1, 0, 10}, {2, 0, 4}, {3, 0, 6}, {0, 1, 0}, {4, 1, 0}, {-1, 1, 0}, {"1", 1, 0}, {1.5, 1, 0},
    };
    int device = 0;
    for (const Case& c : cases) {
        auto player = GuestClient("chop-" + std::to_string(device++));
        const nlohmann::json answer = Act(*player, "getWood", {{"judgeResult", c.judgement}});
        EXPECT_EQ(c.result, answer["result"]) << c.judgement.dump() << ": " << answer.dump();
        EXPECT_EQ(kFixtureStartingWood + c.wood, Wood(*player)) << c.judgement.dump();
        if (c.result == 0) {
            EXPECT_EQ(c.wood, answer["num"]);
            // One chop of a full pile was used, and as it was the first, the refill time starts
            // now.
            EXPECT_EQ(kFixtureChops - 1, answer["woodTimes"]);
            EXPECT_EQ(Now() + kFixtureRefillSeconds, answer["nexttime"]);
        }
    }
}

TEST_F(GamePricesTest, AdvertisementRewardsComeFromTheTables) {
    struct Case {
        int ad;
        // Wood after each of two rewards in a row; -1 when the second is refused.
        int change1, change2;
        // The num field of the first answer; null means that the answer must not have that field.
        nlohmann::json num1;
    };
    // For the mate the two columns differ in sign: the balance falls by her price, while num gives
    // the price as a positive number. Kind 3 succeeds twice without moving any wood.
    const std::vector<Case> cases{
        {1, 11, 12, 11},                           // wood reward rows 1001, 1002
        {2, -kFixtureMatePrice, -1, kFixtureMatePrice},  // the mate, once
        {3, 0, 0, nullptr},
        {5, 7, 7, 7},                              // constant 1057
        {6, 0, -1, nullptr},                       // one free gift a day
        {7, 9, 9, 9},                              // constant 1060
    };
    int device = 0;
    for (const Case& c : cases) {
        auto player = GuestClient("ad-" + std::to_string(device++));
        const nlohmann::json first = Act(*player, "watchAd", {{"ad_id", c.ad}});
        ASSERT_EQ(0, first["result"]) << c.ad << ": " << first.dump();
        if (c.num1.is_null()) {
            EXPECT_FALSE(first.contains("num")) << c.ad;
        } else {
            EXPECT_EQ(c.num1, first["num"]) << c.ad;
        }
        EXPECT_EQ(kFixtureStartingWood + c.change1, Wood(*player)) << c.ad;
        const nlohmann::json second = Act(*player, "watchAd", {{"ad_id", c.ad}});
        // Here -1 marks a refusal and is not a change of one wood. The balance then has to stay
        // where the first reward left it.
        if (c.change2 == -1) {
            EXPECT_EQ(1103, second["result"]) << c.ad << ": " << second.dump();
            EXPECT_EQ(kFixtureStartingWood + c.change1, Wood(*player)) << c.ad;
        } else {
            EXPECT_EQ(0, second["result"]) << c.ad;
            EXPECT_EQ(kFixtureStartingWood + c.change1 + c.change2, Wood(*player)) << c.ad;
        }
    }
}

TEST_F(GamePricesTest, ThirdWoodAdvertisementWithoutItsRowGivesTwenty) {
    auto player = GuestClient("ad-wood");
    // The daily limit allows three of these, but the fixture has reward rows for two. The sum is
    // 11 + 12 + 20 = 43.
    for (const int expected : {11, 12, 20}) EXPECT_EQ(expected, Act(*player, "watchAd", {{"ad_id", 1}})["num"]);
    EXPECT_EQ(kFixtureStartingWood + 43, Wood(*player));
}

TEST_F(GamePricesTest, MerchantGoodsCostTheirPriceOrTheirAdvertisementPrice) {
    auto player = GuestClient("merchant");
    OfferGoods(*player, {1, 2});
    const nlohmann::json bought = Act(*player, "buyGood", {{"goodsId", 1}});
    ASSERT_EQ(0, bought["result"]) << bought.dump();
    // Bought for wood the goods cost 30; the second goods cost 20 by advertisement, which makes
    // the 50 checked at the end.
    EXPECT_EQ(30, bought["num"]);
    EXPECT_EQ((nlohmann::json{{{"itemid", 10001}, {"num", 1}}}), bought["itemList"]);
    const nlohmann::json byAd = Act(*player, "watchAd", {{"ad_id", 4}, {"goodsId", 2}});
    ASSERT_EQ(0, byAd["result"]) << byAd.dump();
    EXPECT_EQ(20, byAd["num"]);
    // The list is the whole bag after the purchase, so it still has the item bought before.
    EXPECT_EQ((nlohmann::json{{{"itemid", 10001}, {"num", 1}}, {{"itemid", 40001}, {"num", 2}}}), byAd["itemList"]);
    EXPECT_EQ(kFixtureStartingWood - 50, Wood(*player));
    // One of the day's two advertisement purchases is left. The purchase for wood did not count,
    // or this would be 0.
    EXPECT_EQ(1, byAd["buy_goods_times"]);
}

}  // namespace
}  // namespace servertest
