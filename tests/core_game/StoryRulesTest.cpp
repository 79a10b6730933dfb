// The story a carving brings, over a fixed table of stories and a fixed
// sequence of draws.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/game/rules/StoryRules.h"
#include "core/tables/RandomDraw.h"
#include "engine/base/LogSink.h"

namespace {

// Builds an ordinary story that no bonus applies to by itself. The season argument goes into
// seasonType, while the field named season stays at -1. The bonus weights and the isMain and
// isNecessary flags are not set here and keep the defaults of Story, so a test sets just the ones
// it needs.
Story S(int id, int level, int basicWeight, int season = 1) {
    Story story;
    story.id = id;
    story.seasonType = season;
    story.level = level;
    story.basicWeight = basicWeight;
    story.type = 0;
    story.extra = 0;
    story.season = -1;
    story.daynight = -1;
    story.weather = -1;
    story.ending1 = -1;
    story.ending2 = -1;
    return story;
}

// The basic weight is 0 because a main story is not meant to win a weighted draw; it comes through
// its own conditions.
Story Main(int id, int level, int season = 1) {
    Story story = S(id, level, 0, season);
    story.isMain = true;
    return story;
}

// mainCondition is the number of collected stories of the season from which the level's main story
// can come. The two times are the same in each row, as no test here looks at them.
Level L(int id, int season, int level, int mainCondition) {
    Level row;
    row.id = id;
    row.season = season;
    row.level = level;
    row.mainCondition = mainCondition;
    row.makeTime = 90;
    row.waitTime = 90;
    return row;
}

Collect Entry(int storyId, int count = 1) {
    Collect entry;
    entry.storyId = storyId;
    entry.count = count;
    return entry;
}

// Season 1: level 1 holds 101 (the first story), 108 (favours "item -1"),
// 102 (favours blank 1), 103 (favours item 20001) and the main 104; level 2
// holds 105 (favours dusk), the necessary 106 and the main 107. Season 2
// level 1 holds 1001 and 1002. Collected: 101, 103 and 1002.
std::vector<Story> Stories() {
    // Matching adds to the weight: with item 30001 this story weighs 10 + 100 = 110, with blank 1
    // story 102 weighs 10 + 30 = 40, and at dusk story 105 weighs 20 + 25 = 45.
    Story s108 = S(108, 1, 10);
    s108.extra = -1;
    s108.extraWeight = 100;
    Story s102 = S(102, 1, 10);
    s102.type = 1;
    s102.typeWeight = 30;
    Story s103 = S(103, 1, 10);
    s103.extra = 20001;
    s103.extraWeight = 40;
    Story s105 = S(105, 2, 20);
    s105.daynight = 2;
    s105.surroundingWeight = 25;
    Story s106 = S(106, 2, 20);
    s106.isNecessary = true;
    // The order is part of the expected results, since the running sums are added up along this
    // list. Moving an entry changes which story a given draw lands on.
    return {S(101, 1, 10), s108, s102, s103, Main(104, 1), s105, s106, Main(107, 2),
            S(1001, 1, 10, 2), S(1002, 1, 10, 2)};
}

const std::vector<Level>& Levels() {
    // The rows are static because Row and the levelRow callback hand out references and pointers
    // into them, which have to stay valid for as long as the rules use them. The ids are separate
    // from the levels: row 11 is level 1 of season 2.
    static const std::vector<Level> rows{L(1, 1, 1, 3), L(2, 1, 2, 10), L(3, 1, 3, 20), L(11, 2, 1, 5)};
    return rows;
}

const Level& Row(int id) {
    for (const Level& row : Levels()) {
        if (row.id == id) return row;
    }
    // An unknown id is a slip in a test's own table, so it throws instead of giving a result that
    // could pass for a refusal by the rules.
    throw std::out_of_range("no level row");
}

class StoryRulesTest : public ::testing::Test {
protected:
    // Each test gets its own copy, so it can add, erase or reweigh stories without touching the
    // others.
    void SetUp() override { stories_ = Stories(); }
    // The source set by Draws holds a pointer to this fixture, so it has to be taken out before
    // the fixture is gone.
    void TearDown() override { RandomDraw::SetSource(nullptr); }

    // Builds the context from the members as they stand at the call. A test therefore changes
    // stories_, collection_, mails_ or backTime_ first and makes the StoryRules afterwards. The
    // stories are passed by address, so stories_ must not be resized while a rules object is still
    // in use.
    StoryRules::Context Context() {
        StoryRules::Context context;
        context.stories = &stories_;
        context.collection = collection_;
        // The sure-item cases depend on this value: with level 2, stories 105 and 106 join the
        // four of level 1 in the running sums.
        context.level = 2;
        context.level2 = 1;
        context.visibleMailIds = mails_;
        // Items without a kind, such as -1 and 30001, give nullopt.
        context.itemType = [](int itemId) -> std::optional<int> {
            switch (itemId) {
                case 20001: return 1;
                case 20002: return 2;
                case 20003: return 3;
                case 20005: return 5;
                default: return std::nullopt;
            }
        };
        // A pair of level and season that no row has gives null. Season 2 has no level 2, which is
        // why that pick is refused in the table below.
        context.levelRow = [](int level, int season) -> const Level* {
            for (const Level& row : Levels()) {
                if (row.level == level && row.season == season) return &row;
            }
            return nullptr;
        };
        // The moment asked for is ignored: the season is fixed at 1, and the time of day is
        // whatever the test put into backTime_, where 2 is dusk.
        context.calendarAt = [this](std::int64_t, int& season, int& timeOfDay) {
            season = 1;
            timeOfDay = backTime_;
        };
        context.constants.firstStoryId = 101;
        // The two chances are compared differently. A forced draw wins at exactly 300, while an
        // item roll wins at 499 and loses at 500.
        context.constants.forcedChance = 300;
        // Worked on a basic weight of 10: uncollected gives 10, uncollected with a raising item
        // 15, collected 3, and collected at level 1 of season 1 gives 1.
        context.constants.uncollected = 1.0f;
        context.constants.uncollectedItem = 1.5f;
        context.constants.collectedSeason2 = 0.3f;
        context.constants.collectedSeason1 = 0.3f;
        context.constants.collectedBoost = 0.1f;
        context.constants.itemRollChance = 500;
        return context;
    }

    // Draws are taken from the list in order; running out fails the test.
    void Draws(std::vector<int> draws) {
        draws_.assign(draws.begin(), draws.end());
        // The bounds are not compared with the listed numbers, so a test has to list draws that
        // fit the range being asked for. When the list runs out, the low bound is returned so that
        // the code under test can go on after the failure is noted.
        RandomDraw::SetSource([this](int low, int) {
            if (draws_.empty()) {
                ADD_FAILURE() << "an unexpected draw";
                return low;
            }
            const int next = draws_.front();
            draws_.pop_front();
            return next;
        });
    }

    // Runs one pick and checks that it used up the listed draws. Together with the failure on an
    // unexpected draw, this fixes the exact number of draws a case takes. A refusal comes back as
    // -1, which no story in the table has as its id.
    int Pick(int season, int rowId, int blank, int item) {
        StoryRules rules(Context());
        const Story* story = rules.GetRandomStoryByLevel(season, Row(rowId), blank, item);
        EXPECT_TRUE(draws_.empty()) << "a draw was left unused";
        return story ? story->id : -1;
    }

    std::vector<Story> stories_;
    std::vector<Collect> collection_{Entry(101), Entry(103), Entry(1002)};
    std::vector<int> mails_;
    int backTime_ = 1;
    std::deque<int> draws_;
    engine::LogCapture quiet_;
};

struct PickCase {
    const char* name;
    int season;
    int rowId;
    int blank;
    int item;
    int backTime;
    // The first running sum greater than the draw wins. With sums 1, 11, 21, 22, a draw of 11 is
    // not below 11 and so falls to 102. Where an item needs a roll, the roll stands first: {500,
    // 31} loses the roll, the uncollected rise to 15, the sums are 1, 16, 31, 32, and 31 falls to
    // 103.
    std::vector<int> draws;
    int story;  // -1: none
};

class StoryPick : public StoryRulesTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(StoryPick, AsListed) {
    const PickCase& c = GetParam();
    // This has to come before Pick, which builds the context that reads it.
    backTime_ = c.backTime;
    Draws(c.draws);
    EXPECT_EQ(c.story, Pick(c.season, c.rowId, c.blank, c.item));
}

// Level 1 weights without bonuses: 101 collected 1 (0.1 x 10), 108 10, 102
// 10, 103 collected 1; running sums 1, 11, 21, 22.
INSTANTIATE_TEST_SUITE_P(
    Table, StoryPick,
    ::testing::Values(
        PickCase{"CollectedAtLevelOneWeighWithTheBoost", 1, 1, 0, -1, 1, {0}, 101},
        // Item -1 never matches a story that favours -1: 108 stays at 10.
        PickCase{"NoItemMatchesNoExtra", 1, 1, 0, -1, 1, {11}, 102},
        PickCase{"LastOfTheSums", 1, 1, 0, -1, 1, {21}, 103},
        PickCase{"TheBlankAddsItsWeight", 1, 1, 1, -1, 1, {50}, 102},
        PickCase{"TheBlankAddsItsWeightOnly", 1, 1, 1, -1, 1, {51}, 103},
        PickCase{"TheItemAddsItsExtra", 1, 1, 0, 20001, 1, {25}, 103},
        PickCase{"ItemThirtyThousandOneMatchesEveryExtra", 1, 1, 0, 30001, 1, {110}, 108},
        PickCase{"ItemThirtyThousandOneLeavesTheOthers", 1, 1, 0, 30001, 1, {111}, 102},
        PickCase{"AnItemOfKindTwoRaisesTheUncollected", 1, 1, 0, 20002, 1, {30}, 102},
        PickCase{"AnItemOfKindTwoRaisesTheUncollectedOnly", 1, 1, 0, 20002, 1, {31}, 103},
        PickCase{"KindThreeWonRoll", 1, 1, 0, 20003, 1, {499, 11}, 102},
        PickCase{"KindThreeLostRoll", 1, 1, 0, 20003, 1, {500, 31}, 103},
        // Sure item: every level so far, collected weigh 1, uncollected w + 50:
        // 101 1, 108 60, 102 60, 103 1, 105 70, 106 70.
        PickCase{"SureItemCollectedStillWeighOne", 1, 1, 0, 20005, 1, {121}, 103},
        PickCase{"SureItemReachesTheHigherLevel", 1, 1, 0, 20005, 1, {191}, 105},
        PickCase{"SureItemLast", 1, 1, 0, 20005, 1, {192}, 106},
        // Level 2: 105 20 (+25 at dusk), 106 20; collected weigh 0.3.
        PickCase{"ReturnAtDayKeepsTheDuskBonusAway", 1, 2, 0, -1, 1, {20}, 106},
        PickCase{"ReturnAtDuskAddsIt", 1, 2, 0, -1, 2, {20}, 105},
        // Season 2: 1001 10, 1002 collected 3.
        PickCase{"SeasonTwo", 2, 11, 0, -1, 1, {10}, 1002},
        PickCase{"ARowOfAnotherSeasonTakesItsLevelsRow", 1, 11, 0, -1, 1, {11}, 102},
        PickCase{"ARowWithoutATwinInTheSeasonIsRefused", 2, 2, 0, -1, 1, {}, -1},
        PickCase{"ALevelWithoutStoriesIsRefused", 1, 3, 0, -1, 1, {}, -1}),
    [](const ::testing::TestParamInfo<PickCase>& test) { return std::string(test.param.name); });

TEST_F(StoryRulesTest, AnEmptyCollectionBringsTheFirstStoryWhateverTheOrder) {
    collection_.clear();
    for (const auto& [season, row, blank, item] :
         std::vector<std::tuple<int, int, int, int>>{{1, 1, 0, -1}, {2, 11, 1, 20005}, {1, 2, 1, 30001}}) {
        // An empty list turns any draw into a failure, so this also shows that the first story is
        // given without chance.
        Draws({});
        EXPECT_EQ(101, Pick(season, row, blank, item));
    }
}

TEST_F(StoryRulesTest, WithoutTheFirstStoryTheOrderIsRefused) {
    collection_.clear();
    // With 101 gone from the table and nothing collected, the rules have no first story to give,
    // and they refuse instead of drawing another one.
    std::erase_if(stories_, [](const Story& story) { return story.id == 101; });
    Draws({});
    engine::LogCapture log;
    EXPECT_EQ(-1, Pick(1, 1, 0, -1));
    EXPECT_TRUE(log.Contains("Error First Story Id"));
}

TEST_F(StoryRulesTest, TheMainStoryComesWithoutADrawOnceItsConditionsHold) {
    // Every necessary story up to level 2 and ten of the season's stories.
    collection_ = {Entry(101), Entry(108), Entry(102), Entry(103), Entry(105), Entry(106)};
    // Row 2 asks for ten collected stories. The six above and these four make exactly ten, and the
    // necessary 106 is among them.
    stories_.push_back(S(109, 2, 10));
    stories_.push_back(S(110, 2, 10));
    stories_.push_back(S(111, 2, 10));
    stories_.push_back(S(112, 2, 10));
    for (int id : {109, 110, 111, 112}) collection_.push_back(Entry(id));
    Draws({});
    EXPECT_EQ(107, Pick(1, 2, 0, -1));
    // Each check uses a new StoryRules, so it sees the collection as it has grown. The answer
    // becomes true when both main stories, 107 and 104, are in; neither is enough alone.
    EXPECT_TRUE(StoryRules(Context()).CheckConditionForNextLevel(true, 1) == false) << "the main story is not yet in";
    collection_.push_back(Entry(107));
    EXPECT_FALSE(StoryRules(Context()).CheckConditionForNextLevel(true, 1)) << "level 1's main story is missing";
    collection_.push_back(Entry(104));
    EXPECT_TRUE(StoryRules(Context()).CheckConditionForNextLevel(true, 1));
}

TEST_F(StoryRulesTest, AMissingMainStoryFallsBackToTheLevelsOtherStories) {
    collection_ = {Entry(101), Entry(108), Entry(102), Entry(103), Entry(105), Entry(106)};
    for (int id : {109, 110, 111, 112}) {
        stories_.push_back(S(id, 2, 10));
        collection_.push_back(Entry(id));
    }
    // The collection meets the conditions for 107, but the table no longer holds it. The pick goes
    // on to the weighted draw over level 2, where 105 comes first with 20 x 0.3 = 6, so a draw of
    // 0 lands on it.
    std::erase_if(stories_, [](const Story& story) { return story.id == 107; });
    Draws({0});
    EXPECT_EQ(105, Pick(1, 2, 0, -1));
}

// The first number decides whether the necessary story is forced. The others are the weighted draw
// that follows a lost one and stay empty when the first one wins.
struct ForcedCase {
    int draw;
    std::vector<int> then;
    int story;
};

class ForcedNecessary : public StoryRulesTest, public ::testing::WithParamInterface<ForcedCase> {};

TEST_P(ForcedNecessary, IsTakenWhenTheDrawIsAtMostTheChance) {
    // Ten collected up to level 2, the necessary 106 not among them.
    collection_ = {Entry(101), Entry(108), Entry(102), Entry(103), Entry(105)};
    for (int id : {109, 110, 111, 112, 113}) {
        // Weight 0 lets these five raise the collected count from five to the ten that row 2 asks
        // for without moving the running sums.
        stories_.push_back(S(id, 2, 0));
        collection_.push_back(Entry(id));
    }
    // The deciding draw has to stand first, as draws are handed out in order. After 301 the sums
    // are 6 for 105 and 26 for 106, so 5 gives 105 and 6 gives 106.
    std::vector<int> draws{GetParam().draw};
    draws.insert(draws.end(), GetParam().then.begin(), GetParam().then.end());
    Draws(draws);
    EXPECT_EQ(GetParam().story, Pick(1, 2, 0, -1));
}

// Weighted after a lost draw: 105 collected 6, 106 20, 109 to 113 weigh nothing.
INSTANTIATE_TEST_SUITE_P(Table, ForcedNecessary,
                         ::testing::Values(ForcedCase{300, {}, 106}, ForcedCase{0, {}, 106},
                                           ForcedCase{301, {5}, 105}, ForcedCase{301, {6}, 106}));

TEST_F(StoryRulesTest, WeightsOfNothingTakeTheFirstCandidate) {
    // With item -1 and blank 0 no bonus is added either, so the sum stays 0 and there is nothing
    // to draw from. The first candidate in table order is 101.
    for (Story& story : stories_) story.basicWeight = 0;
    Draws({});  // an empty range draws nothing
    engine::LogCapture log;
    EXPECT_EQ(101, Pick(1, 1, 0, -1));
    EXPECT_TRUE(log.Contains("GetRandomStoryByLevel unreachable here"));
}

TEST_F(StoryRulesTest, AFullAlbumWithTheSureItemPrefersStoriesSeenLessThanThreeTimes) {
    // Season 2 complete: 1001 seen three times, 1002 once.
    collection_ = {Entry(101), Entry(1001, 3), Entry(1002, 1)};
    // 1001 stands first in the table, so a draw of 0 would take it if it were still a candidate.
    // Getting 1002 shows that three sightings already put a story out.
    Draws({0});
    EXPECT_EQ(1002, Pick(2, 11, 0, 20005));
}

TEST_F(StoryRulesTest, AFullAlbumSeenOftenPrefersStoriesWithALetterStillToCome) {
    for (Story& story : stories_) {
        if (story.id == 1001) story.ending1 = 7;
        if (story.id == 1002) {
            story.ending1 = 8;
            story.ending2 = 9;
        }
    }
    // Both stories have been seen three times or more, so the preference for rarely seen ones
    // finds nothing and the letters decide. 1001's letter 7 has come; of 1002's letters, 8 has
    // come and 9 has not. Unfiltered, a draw of 0 would take 1001.
    collection_ = {Entry(101), Entry(1001, 3), Entry(1002, 4)};
    mails_ = {7, 8};
    Draws({0});
    EXPECT_EQ(1002, Pick(2, 11, 0, 20005)) << "1002's second letter has not come";
}

TEST_F(StoryRulesTest, TheMailRuleKeepsAStoryWithOneLetterStillToCome) {
    Story received = S(1, 1, 1);
    received.ending1 = 7;
    Story half = S(2, 1, 1);
    half.ending1 = 7;
    half.ending2 = 8;
    Story none = S(3, 1, 1);
    mails_ = {7};
    StoryRules rules(Context());
    // Calls the filter directly with one story of each sort. The first has its single letter, the
    // second still waits for 8, and the third has no letters at all, so nothing is still to come
    // for it. The result points at the local stories above.
    const std::vector<const Story*> kept = rules.FilterMatchMailRule({&received, &half, &none});
    ASSERT_EQ(1u, kept.size());
    EXPECT_EQ(2, kept[0]->id);
}

}  // namespace
