/*
 * Checks the table helpers for random picks, float comparison and JSON loading. Two of the random
 * tests install a fixed draw through RandomDraw::SetSource, so a listed case has one outcome and
 * the bounds the helper asked for can be checked too. The zero-weight test leaves the source alone
 * and counts many picks instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/CoreTestSupport.h"
#include "core/tables/Utils.h"
#include "engine/base/LogSink.h"

using UtilsTest = CoreTest;

// A prize is won when the draw lies below the constant: 9002 wins on 499 and loses on 500.
TEST_F(UtilsTest, GetPrizeComparesAPerMilleDrawWithTheConstant) {
    struct Case {
        int constantId;  // value in the fixture table
        int draw;
        bool won;
    };
    const Case cases[] = {
        {9001, 0, false},   // 0: never
        {9002, 0, true},    {9002, 499, true}, {9002, 500, false}, {9002, 999, false},
        {9003, 999, true},  // 1000: always
        {9004, 999, true},  // above 1000: always
        {4242, 0, false},   // missing constant reads as 0
    };
    for (const auto& c : cases) {
        // Starting at -1 makes the bound checks fail if no draw is requested at all.
        int low = -1;
        int high = -1;
        RandomDraw::SetSource([&](int l, int h) {
            low = l;
            high = h;
            return c.draw;
        });
        EXPECT_EQ(Utils::GetPrize(c.constantId), c.won) << c.constantId << " draw " << c.draw;
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, 1000);
    }
}

TEST_F(UtilsTest, GetRandomByWeightPicksTheFirstRunningSumAboveTheDraw) {
    struct Case {
        std::vector<int> weights;
        int draw;
        int picked;
    };
    // Weights 0, 5, 0, 5 give running sums 0, 5, 5, 10. A draw of 4 is first exceeded at index 1,
    // a draw of 5 only at index 3.
    const Case cases[] = {
        {{0, 5, 0, 5}, 0, 1}, {{0, 5, 0, 5}, 4, 1}, {{0, 5, 0, 5}, 5, 3}, {{0, 5, 0, 5}, 9, 3},
        {{3}, 2, 0},          {{1, 1, 1}, 1, 1},    {{2, 0, 1}, 2, 2},
    };
    for (const auto& c : cases) {
        int high = -1;
        RandomDraw::SetSource([&](int, int h) {
            high = h;
            return c.draw;
        });
        EXPECT_EQ(Utils::GetRandomByWeight(c.weights), c.picked) << "draw " << c.draw;
        int total = 0;
        for (const int w : c.weights) total += w;
        EXPECT_EQ(high, total);
    }
}

TEST_F(UtilsTest, GetRandomByWeightWithoutAnythingToPick) {
    {
        engine::LogCapture log;
        EXPECT_EQ(Utils::GetRandomByWeight({}), -1);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{"Error !!!"});
    }
    {
        // An all-zero list logs four exclamation marks, an empty one three, which tells the two
        // failures apart.
        engine::LogCapture log;
        EXPECT_EQ(Utils::GetRandomByWeight(std::vector<int>{0, 0}), -1);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{"Error !!!!"});
    }
}

TEST_F(UtilsTest, GetRandomByWeightNeverPicksAZeroWeight) {
    const std::vector<int> weights = {0, 5, 0, 5};
    int counts[4] = {};
    // The result is used as an index unchecked, so the weights must keep a positive total: a -1
    // would write outside counts.
    for (int i = 0; i < 2000; ++i) ++counts[Utils::GetRandomByWeight(weights)];
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[2], 0);
    EXPECT_GT(counts[1], 800);
    EXPECT_GT(counts[3], 800);
}

TEST_F(UtilsTest, AnEmptyRangeGivesItsLowerBound) {
    RandomDraw::SetSource([](int, int) { return 12345; });
    EXPECT_EQ(RandomDraw::Range(4, 4), 4);
    // The upper bound is exclusive, so 12345 drawn for 0 to 10 comes back as 9.
    EXPECT_EQ(RandomDraw::Range(4, 1), 4);
    // A source's answer is kept inside the range.
    EXPECT_EQ(RandomDraw::Range(0, 10), 9);
}

TEST_F(UtilsTest, EqualsTo) {
    EXPECT_TRUE(Utils::EqualsTo(1.0f, 1.05f, 0.1f));
    EXPECT_FALSE(Utils::EqualsTo(1.0f, 1.1f, 0.1f));
    // The difference must be strictly below the tolerance, so with a tolerance of 0 even identical
    // values differ.
    EXPECT_FALSE(Utils::EqualsTo(1.0f, 1.0f, 0.0f));
}

TEST_F(UtilsTest, GetJsonDataReadsALocalFile) {
    const std::string path = (folder() / "probe.json").string();
    {
        engine::LogCapture log;
        EXPECT_FALSE(Utils::GetJsonData<engine::json::JsonValue>(path));
        EXPECT_TRUE(log.Contains("[ GetJsonData file path no exist! ]  file path : " + path));
    }
    ASSERT_TRUE(FileUtility::Save(path, R"({"id":4})"));
    const auto value = Utils::GetJsonData<engine::json::JsonValue>(path);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->at("id"), 4);
}
