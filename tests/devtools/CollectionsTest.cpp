/*
 * Exercises the sequence helpers, the weighted pick and the optional callback call with small
 * literal lists and maps whose results can be worked out by hand. The weighted pick is handed its
 * roll as an argument, so a table of cases covers it without a random source. Helpers that only
 * draw at random are checked through results that hold for each draw. Where trouble is reported
 * through the log, the test opens a LogCapture before the call, because lines are collected while
 * the capture lives.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "devtools/collections/IEnumerableExtension.h"
#include "engine/base/LogSink.h"
#include "engine/core/util/Random.h"
#include "framework/util/FuncOrActionOrEventExtension.h"

namespace {

using Map = std::map<std::string, int>;

TEST(CollectionsTest, ForEachWalksInOrderAndRefusesAMissingAction) {
    const std::vector<int> list{1, 2, 3};
    std::vector<int> seen;
    // The addresses are compared, so ForEach must return the very list it was given and not a
    // copy.
    EXPECT_EQ(&IEnumerableExtension::ForEach(list, [&](int v) { seen.push_back(v); }), &list);
    // With two parameters the callback gets the index first: 0 * 10 + 1 = 1, 1 * 10 + 2 = 12, 2 *
    // 10 + 3 = 23.
    IEnumerableExtension::ForEach(list, [&](int index, int v) { seen.push_back(index * 10 + v); });
    IEnumerableExtension::ForEachReverse(list, [&](int v) { seen.push_back(-v); });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1, 12, 23, -3, -2, -1}));

    std::string keys;
    IEnumerableExtension::ForEach(Map{{"a", 1}, {"b", 2}}, [&](const std::string& k, int v) {
        keys += k + std::to_string(v);
    });
    EXPECT_EQ(keys, "a1b2");

    // Calling a std::function without a target raises std::bad_function_call, so expecting
    // std::invalid_argument asks for a check ahead of the first call.
    const std::function<void(int)> missing;
    EXPECT_THROW(IEnumerableExtension::ForEach(list, missing), std::invalid_argument);
    EXPECT_THROW(IEnumerableExtension::ForEachReverse(list, missing), std::invalid_argument);
}

TEST(CollectionsTest, MergeAndAddRange) {
    // A key found on both sides is accepted as long as its values agree; the next line shows that
    // 1 against 2 throws.
    EXPECT_EQ(IEnumerableExtension::Merge(Map{{"a", 1}}, Map{{"a", 1}, {"b", 2}}), (Map{{"a", 1}, {"b", 2}}));
    EXPECT_THROW(IEnumerableExtension::Merge(Map{{"a", 1}}, Map{{"a", 2}}), std::invalid_argument);
    EXPECT_EQ(IEnumerableExtension::Merge(Map{{"a", 1}}, {Map{{"b", 2}}, Map{{"c", 3}}}),
              (Map{{"a", 1}, {"b", 2}, {"c", 3}}));

    Map kept{{"a", 1}};
    // With false an existing key wins: "a" stays 1, yet the missing "b" is still added. With true
    // the new value 9 replaces it.
    IEnumerableExtension::AddRange(kept, Map{{"a", 9}, {"b", 2}}, false);
    EXPECT_EQ(kept, (Map{{"a", 1}, {"b", 2}}));
    IEnumerableExtension::AddRange(kept, Map{{"a", 9}}, true);
    EXPECT_EQ(kept.at("a"), 9);
}

TEST(CollectionsTest, CopyToStaysInsideBothLists) {
    const std::vector<int> from{1, 2, 3, 4};
    std::vector<int> to{0, 0, 0};
    // The start of -2 is pulled up to 0, and two elements are copied, which leaves the third at 0.
    IEnumerableExtension::CopyTo(from, to, -2, 2);
    EXPECT_EQ(to, (std::vector<int>{1, 2, 0}));
    // The shorter list sets the end here: indices 1 and 2 are written from the same indices of the
    // source, and the 4 has no slot to go to.
    IEnumerableExtension::CopyTo(from, to, 1, 10);
    EXPECT_EQ(to, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(IEnumerableExtension::ToArraySavely(from), from);
}

TEST(CollectionsTest, TryGetIsNullOutsideTheList) {
    const std::vector<int> list{7, 8};
    // The result points into the list itself, so it holds only while the list lives and its
    // storage stays put.
    EXPECT_EQ(IEnumerableExtension::TryGet(list, 1), &list[1]);
    EXPECT_EQ(IEnumerableExtension::TryGet(list, 2), nullptr);
    EXPECT_EQ(IEnumerableExtension::TryGet(list, -1), nullptr);
}

TEST(CollectionsTest, RandomItemNeverTakesTheLastAndRefusesEmptyLists) {
    const std::vector<int> two{1, 2};
    // One draw would prove little, so it is repeated; a single pick of index 1 fails the test.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(IEnumerableExtension::GetRandomItem(two), &two[0]);
    const std::vector<int> one{5};
    EXPECT_EQ(IEnumerableExtension::GetRandomItem(one), &one[0]);
    engine::LogCapture log;
    // An empty list gives null and exactly one log line instead of an exception.
    EXPECT_EQ(IEnumerableExtension::GetRandomItem(std::vector<int>{}), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// One weight list with its expected results. The length of picks drives the loop and must equal
// the sum of the weights: {2, 3, 1} needs six entries.
struct PowerCase {
    const char* name;
    std::vector<int> weights;
    // The index each roll from 0 to sum - 1 picks.
    std::vector<int> picks;
};

class PowerTest : public ::testing::TestWithParam<PowerCase> {};

TEST_P(PowerTest, BothBoundsCountAndEarlierIndicesWin) {
    const PowerCase& c = GetParam();
    for (std::size_t roll = 0; roll < c.picks.size(); ++roll) {
        // The expected picks follow the running sums of the weights, bound included. For {2, 3, 1}
        // the sums are 2, 5 and 6: rolls 0 to 2 go to index 0 and rolls 3 to 5 to index 1.
        EXPECT_EQ(IEnumerableExtension::PickWithPower(c.weights, static_cast<int>(roll)), c.picks[roll]) << roll;
    }
}

const PowerCase kPowers[] = {
    {"EvenPair", {1, 1}, {0, 0}},
    {"ZeroFirst", {0, 5}, {0, 1, 1, 1, 1}},
    // The last index gets one roll fewer than its weight: none here.
    {"Three", {2, 3, 1}, {0, 0, 0, 1, 1, 1}},
    {"ThreeHeavyLast", {1, 1, 3}, {0, 0, 1, 2, 2}},
    {"ZeroLast", {2, 0}, {0, 0}},
};

// GoogleTest builds the test names from this, so each name has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Weights, PowerTest, ::testing::ValuesIn(kPowers),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(CollectionsTest, WeightedPicksRefuseEmptyInput) {
    engine::LogCapture log;
    EXPECT_EQ(IEnumerableExtension::GetRandomWithPower({}), -1);
    EXPECT_TRUE(log.Contains("权值范围计算错误！"));
    EXPECT_EQ(IEnumerableExtension::GetRandomWithPowerOf(Map{}), nullptr);
    // Weights that are all zero do not count as empty input: the first key in map order comes
    // back. The map is a named variable so that it outlives the pointer read below.
    const Map zeros{{"x", 0}, {"y", 0}};
    const std::string* only = IEnumerableExtension::GetRandomWithPowerOf(zeros);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(*only, "x");
}

TEST(CollectionsTest, InvokeGracefullyRunsOnlyASetCallback) {
    int runs = 0;
    // The return value tells whether there was a callback to run. The counter ends at 1 + 4 = 5,
    // so the argument 4 was passed through.
    EXPECT_TRUE(FuncOrActionOrEventExtension::InvokeGracefully(std::function<void()>([&] { ++runs; })));
    EXPECT_FALSE(FuncOrActionOrEventExtension::InvokeGracefully(std::function<void()>()));
    EXPECT_TRUE(FuncOrActionOrEventExtension::InvokeGracefully(std::function<void(int)>([&](int n) { runs += n; }), 4));
    EXPECT_EQ(runs, 5);
}

}  // namespace
