// Lookups and picks of the table models, on the small fixture tables.
#include <gtest/gtest.h>

#include <set>

#include "core/CoreTestSupport.h"
#include "core/tables/models/AdsModel.h"
#include "core/tables/models/ChannelModel.h"
#include "core/tables/models/ChannelRegistLimitModel.h"
#include "core/tables/models/CharAnimateModel.h"
#include "core/tables/models/EnvModel.h"
#include "core/tables/models/EnvResModel.h"
#include "core/tables/models/EventCutSceneModel.h"
#include "core/tables/models/GoodsItemModel.h"
#include "core/tables/models/IAPModel.h"
#include "core/tables/models/ItemModel.h"
#include "core/tables/models/LevelModel.h"
#include "core/tables/models/SeasonModel.h"
#include "core/tables/models/StaffModel.h"
#include "core/tables/models/StoryMailModel.h"
#include "core/tables/models/StoryModel.h"
#include "core/tables/models/TexIconModel.h"
#include "core/tables/models/TutorialModel.h"
#include "core/tables/models/VendorLevelModel.h"
#include "core/tables/models/VendorTalkModel.h"
#include "core/tables/models/VoiceoverModel.h"
#include "core/tables/models/WoodCarvingModel.h"
#include "core/tables/models/WoodRewardModel.h"
#include "engine/base/LogSink.h"

namespace {

// Tests read the models through their shared instances, each backed by its fixture table.
class ModelsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Lines drawn from the tables come back as text in the current language, so English is
        // fixed for the comparisons below.
        GameInnerSetting::Instance().Language(0);
    }
};

}  // namespace

TEST_F(ModelsTest, EveryTableLoadsItsColumns) {
    // Checks for null come first where the row is used afterwards, so an absent row ends the test
    // with a message instead of a crash.
    const Item* item = ItemModel::Instance().GetItemById(20001);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isUseful);
    EXPECT_EQ(item->descServer, "server text");

    ASSERT_NE(SeasonModel::Instance().GetSeasonById(2), nullptr);
    EXPECT_EQ(SeasonModel::Instance().GetSeasonById(2)->unlockCondition, 9);

    const GoodsItem* goods = GoodsItemModel::Instance().GetGoodsItemById(1);
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->adConsume, 20);

    const EnvRes* places = EnvResModel::Instance().GetEnvResById(10000);
    ASSERT_NE(places, nullptr);
    EXPECT_EQ(places->backyard, "Backyard_Default");
    // Both values of a flag are checked on one row, so a column that always reads the same would
    // be noticed.
    EXPECT_TRUE(places->houseFire);
    EXPECT_FALSE(places->events);

    ASSERT_NE(StoryMailModel::Instance().GetStoryMailById(70), nullptr);
    ASSERT_NE(TexIconModel::Instance().GetTexIconById(4), nullptr);
    EXPECT_EQ(TexIconModel::Instance().GetTexIconById(4)->picName, "letter_icon");
    EXPECT_EQ(AdsModel::Instance().GetAdsById(1001)->chanceLimit, 5);
    EXPECT_EQ(WoodRewardModel::Instance().GetWoodRewardById(1001)->woodReward, 20);
    EXPECT_EQ(LevelModel::Instance().GetLevelById(1)->waitTime, 90);
    EXPECT_EQ(EnvModel::Instance().GetEnvById(1)->lightRainWeight, 1);
    EXPECT_FLOAT_EQ(EventCutSceneModel::Instance().GetEventCutSceneById(1)->state1, 1.5f);
    EXPECT_EQ(EventCutSceneModel::Instance().GetEventCutSceneById(1)->Bonus, 5);
    EXPECT_FLOAT_EQ(CharAnimateModel::Instance().GetCharAnimateById(1)->state4, 0.5f);
    EXPECT_EQ(TutorialModel::Instance().GetTutorialById(1)->path, "UI/Main");
    EXPECT_TRUE(ChannelRegistLimitModel::Instance().GetChannelRegistLimitById(1)->isAvailable);
}

TEST_F(ModelsTest, LookupsOfAbsentIdsFindNothing) {
    EXPECT_EQ(ItemModel::Instance().GetItemById(1), nullptr);
    EXPECT_EQ(StoryModel::Instance().GetStoryById(-1), nullptr);
    EXPECT_EQ(WoodRewardModel::Instance().GetWoodRewardById(1002), nullptr);
}

TEST_F(ModelsTest, AMissingTableLeavesAnEmptyModelAfterAnError) {
    // Started before the first Instance() call, since that is when the table is loaded and the
    // error logged.
    engine::LogCapture log;
    const ChannelModel& channels = ChannelModel::Instance();
    // A failed load still gives a usable model with no rows, so lookups return null and callers
    // need no separate check for the table.
    EXPECT_TRUE(channels.SData.TableData.empty());
    EXPECT_EQ(channels.GetChannelById(1), nullptr);
    EXPECT_TRUE(log.Contains("ChannelTable could not be loaded"));
}

TEST_F(ModelsTest, VendorLevelBoundaries) {
    // Pairs of experience and level, taken on both sides of each step: 9 is still level 1 and 10
    // is level 2, 29 is level 2 and 30 is level 3. Negative experience counts as level 1, and
    // everything from 30 up to the 500 tried here stays at 3.
    const std::pair<int, int> cases[] = {{-5, 1}, {0, 1}, {9, 1}, {10, 2}, {29, 2}, {30, 3}, {59, 3}, {60, 3}, {500, 3}};
    for (const auto& [exp, level] : cases) EXPECT_EQ(VendorLevelModel::Instance().GetLevel(exp), level) << exp;
}

TEST_F(ModelsTest, MerchantLinesMatchTypeLevelAndCalendar) {
    struct Case {
        int type;
        int level;
        CalendarState calendar;
        // A set, because the test is about which rows match and not about their order.
        std::set<int> ids;
    };
    // Row 2 joins row 1 when the level rises from 1 to 2 under the same calendar. Row 3 is there
    // for the calendar {4, 3, 6} but not for {4, 2, 6}, so the second calendar value alone can
    // rule a line out. Type 5 has no rows and gives an empty result, not an error.
    const Case cases[] = {
        {1, 1, {1, 1, 1}, {1}},
        {1, 2, {1, 1, 1}, {1, 2}},
        {1, 3, {4, 3, 6}, {1, 3}},
        {1, 3, {4, 2, 6}, {1}},
        {2, 7, {2, 2, 2}, {4}},
        {5, 1, {1, 1, 1}, {}},
    };
    for (const auto& c : cases) {
        std::set<int> ids;
        for (const VendorTalk* row : VendorTalkModel::Instance().Candidates(c.type, c.level, c.calendar)) {
            ids.insert(row->id);
        }
        EXPECT_EQ(ids, c.ids) << "type " << c.type << " level " << c.level;
    }
}

TEST_F(ModelsTest, MerchantLineIsDrawnAmongTheCandidatesAsText) {
    GameStateHooks::calendar = [] { return CalendarState{4, 3, 1}; };
    // Fixes the next random draw. With two candidates under this calendar, 1 picks the second line
    // and 0, queued below, the first.
    QueueDraws({1});
    EXPECT_EQ(VendorTalkModel::Instance().GetRandContent(1, 1), "greeting winter night");
    QueueDraws({0});
    EXPECT_EQ(VendorTalkModel::Instance().GetRandContent(1, 1), "greeting any");

    engine::LogCapture log;
    // With no candidate there is nothing to draw from, so the text is empty and the log names the
    // type.
    EXPECT_EQ(VendorTalkModel::Instance().GetRandContent(9, 1), "");
    EXPECT_TRUE(log.Contains("VendorTalk has no line of type 9"));
}

TEST_F(ModelsTest, VoiceOverSituationValue) {
    struct Case {
        int canClick;
        BackyardVisitor visitor;
        int extra;
    };
    // The visitor sets a base of 0, 2 or 4, and wood that can be clicked adds 1 however many
    // clicks are left. With {1, 1} the base is 4, so two clicks give 4 + 1 = 5. With {1, 2} the
    // base is 2, so one click gives 3.
    const Case cases[] = {
        {0, {0, 1}, 0}, {3, {0, 1}, 1}, {0, {1, 1}, 4}, {2, {1, 1}, 5}, {0, {1, 2}, 2}, {1, {1, 2}, 3},
    };
    for (const auto& c : cases) {
        GameStateHooks::canClickTimes = [&] { return c.canClick; };
        GameStateHooks::backyardVisitor = [&] { return c.visitor; };
        EXPECT_EQ(VoiceoverModel::CurrentSituation().extra, c.extra);
    }
    GameStateHooks::oldManState = [] { return 1; };
    // The state from the game is not passed on as it is: state 1 becomes 2 in the situation, which
    // is the number to use in the table.
    EXPECT_EQ(VoiceoverModel::CurrentSituation().oldMan, 2);
}

TEST_F(ModelsTest, VoiceOverLinesMatchTheWholeSituation) {
    struct Case {
        const char* what;
        int type;
        int scene;
        int canClick;
        BackyardVisitor visitor;
        int oldMan;
        std::set<int> ids;
    };
    // A line must fit the situation exactly. When the merchant comes while there is wood to cut,
    // row 2 replaces row 1 rather than joining it. Row 4 needs the old man in state 1 and is gone
    // in state 2. The line of type 2 is found although merchant, wood and old man are all set to
    // something else.
    const Case cases[] = {
        {"wood to cut, nobody there", 1, 3, 2, {0, 2}, 0, {1}},
        {"wood to cut and the merchant", 1, 3, 2, {1, 1}, 0, {2}},
        {"nothing in the backyard", 1, 3, 0, {0, 2}, 0, {}},
        {"house while the old man works", 1, 2, 0, {0, 2}, 1, {4}},
        {"house while he rests", 1, 2, 0, {0, 2}, 2, {}},
        {"front yard with no visitor", 1, 1, 0, {0, 2}, 0, {5}},
        {"front yard with an animal", 1, 1, 0, {1, 2}, 0, {6}},
        {"global line anywhere", 2, 2, 5, {1, 1}, 3, {3}},
    };
    for (const auto& c : cases) {
        // The hooks must be set before CurrentSituation() is called below, as it asks them for the
        // state of that moment.
        GameStateHooks::canClickTimes = [&] { return c.canClick; };
        GameStateHooks::backyardVisitor = [&] { return c.visitor; };
        GameStateHooks::oldManState = [&] { return c.oldMan; };
        std::set<int> ids;
        for (const Voiceover* row :
             VoiceoverModel::Instance().Candidates(c.type, c.scene, VoiceoverModel::CurrentSituation())) {
            ids.insert(row->id);
        }
        EXPECT_EQ(ids, c.ids) << c.what;
    }
}

TEST_F(ModelsTest, VoiceOverLineIsReturnedAsText) {
    GameStateHooks::canClickTimes = [] { return 1; };
    EXPECT_EQ(VoiceoverModel::Instance().GetRandomVoice(1, 3), "place line wood");
    GameStateHooks::backyardVisitor = [] { return BackyardVisitor{1, 1}; };
    EXPECT_EQ(VoiceoverModel::Instance().GetRandomVoice(1, 3), "place line merchant and wood");
    // The merchant from the hook above is still there. With no wood left the situation value drops
    // from 5 to 4, and no line of type 1 fits that at place 3.
    GameStateHooks::canClickTimes = [] { return 0; };
    engine::LogCapture log;
    EXPECT_EQ(VoiceoverModel::Instance().GetRandomVoice(1, 3), "");
    EXPECT_TRUE(log.Contains("Voiceover has no line of type 1 for place 3"));
}

TEST_F(ModelsTest, ProductsByPriorityAndStoreId) {
    const IAPModel& products = IAPModel::Instance();
    std::vector<int> order;
    // Collects the priorities in the order given, to show that they fall from high to low and that
    // both products with priority 9 are kept.
    for (const IAP& product : products.GetIAPList()) order.push_back(product.priority_server);
    EXPECT_EQ(order, (std::vector<int>{9, 9, 5, 3, 1}));
    // A new list each time: the table keeps its own order.
    EXPECT_EQ(products.SData.TableData.front().priority_server, 3);

    ASSERT_NE(products.GetIAPByAddr("mate"), nullptr);
    // The store id is the pay_addr column, as the last check of this test shows for "card".
    EXPECT_EQ(products.GetIAPByAddr("mate")->id, 3);
    EXPECT_EQ(products.GetIAPByAddr("unknown"), nullptr);
    // The inner id is a number apart from the row id: 1003 leads to the row with id 3.
    ASSERT_NE(products.GetIAPByInnerId(1003), nullptr);
    EXPECT_EQ(products.GetIAPByInnerId(1003)->id, 3);
    EXPECT_EQ(products.GetIAPByInnerId(2000), nullptr);
    EXPECT_EQ(products.GetIAPById(4)->pay_addr, "card");
}

TEST_F(ModelsTest, StoryLookupsAndCounts) {
    const StoryModel& stories = StoryModel::Instance();
    ASSERT_NE(stories.GetStoryById(7), nullptr);
    // Comparing the pointers shows that both lookups reach the same row of the table and not equal
    // copies.
    EXPECT_EQ(stories.GetStoryByStoryId(7), stories.GetStoryById(7));
    EXPECT_TRUE(stories.GetStoryById(7)->isNecessary);

    ASSERT_NE(stories.GetStoryIdByEnding(80), nullptr);
    // The lookup goes backwards, from an ending letter to the story that names it: letter 80
    // belongs to story 8.
    EXPECT_EQ(stories.GetStoryIdByEnding(80)->id, 8);
    EXPECT_EQ(stories.GetStoryIdByEnding(71)->id, 7);  // the first row naming the letter
    EXPECT_EQ(stories.GetStoryIdByEnding(12345), nullptr);

    EXPECT_EQ(stories.GetAllStory().size(), 4u);
    // Counts by season, which add up to the four stories of the whole table: 3 + 1.
    EXPECT_EQ(stories.GetAllStoryCount(1), 3);
    EXPECT_EQ(stories.GetAllStoryCount(2), 1);
    EXPECT_EQ(stories.GetStoryCountByLevel(1, 1), 2);
    // A combination without stories counts as 0.
    EXPECT_EQ(stories.GetStoryCountByLevel(2, 2), 0);
    EXPECT_EQ(stories.GetSpecialStoryCount(1), 2);

    // The season is worked out from the id alone, without the table, so ids that have no row get
    // one too. Season 2 starts exactly at 1000.
    EXPECT_EQ(StoryModel::GetSeasonByStoryId(999), 1);
    EXPECT_EQ(StoryModel::GetSeasonByStoryId(1000), 2);
}

TEST_F(ModelsTest, CarvingConditionByLevel) {
    // Asks by level, while GetWoodCarvingById() below takes a row id such as 103. The two numbers
    // must not be mixed up.
    EXPECT_EQ(WoodCarvingModel::Instance().GetConditionBylevel(2), 15);
    EXPECT_EQ(WoodCarvingModel::Instance().GetConditionBylevel(7), 100);
    EXPECT_EQ(WoodCarvingModel::Instance().GetWoodCarvingById(103)->price, 30);
}

TEST_F(ModelsTest, CreditsInTableOrder) {
    std::vector<int> ids;
    for (const Staff& row : StaffModel::Instance().GetAllStaff()) ids.push_back(row.id);
    // The ids are deliberately unsorted in the table, so a list sorted by id would fail here. The
    // order of the rows is the order of the credits.
    EXPECT_EQ(ids, (std::vector<int>{3, 1, 2}));
}
