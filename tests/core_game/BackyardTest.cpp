// The backyard visitor and the merchant's goods, and the wood count.
#include <algorithm>
#include <set>
#include <vector>

#include "GameTest.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/game/systems/TutorialSystem.h"
#include "core/game/systems/VisitorSystem.h"
#include "core/tables/RandomDraw.h"
#include "core/tables/models/GoodsItemModel.h"
#include "core/tables/rows/EnvRes.h"
#include "framework/events/KEventSystem.h"

namespace gametest {
namespace {

// Checks the visitor roll, the merchant's offers, the wood count and a few GameManager lists. The
// roll and PickGoods are called directly, on hand-made rows or the shipped tables, with their
// random draws queued beforehand where the result depends on them. The other tests call StartUp
// first, because the systems they fetch through Existing() come with a started game, and then
// compare state, saves and events. Start-up saves too, so a test that counts saves clears the list
// just before the step it measures, and Watch likewise has to come before the event it counts.
std::vector<int> Ids(const std::vector<Goods>& goods) {
    std::vector<int> ids;
    for (const Goods& offer : goods) ids.push_back(offer.goodsItemId);
    return ids;
}

// The defaults make a regular good; type 2 with a weight makes a candidate for the extra offer.
// The count is tied to the id, so good 9 must be offered 90 times and a count taken from another
// row shows up.
GoodsItem Row(int id, int season, int level, int type = 1, int weight = 0) {
    GoodsItem row;
    row.id = id;
    row.season = season;
    row.level = level;
    row.type = type;
    row.weight = weight;
    row.counts = id * 10;
    return row;
}

class BackyardTest : public GameTest {};

// The shipped constants: the merchant below 450 per mille, then an animal
// below 500. The shipped goods at level 1 of season 1: regular 1, 2, 3 (two
// slots), the extra 9.
struct RollCase {
    // Becomes the end of the test's name, where GoogleTest accepts letters, digits and underscores
    // but no spaces.
    const char* name;
    // True gives the slot row id 11, the one the detail already holds; false gives 12, a new slot.
    bool sameSlot;
    bool hasScene;
    bool events;
    std::vector<int> draws;
    // From here on the values expected after the roll. Type can change although nobody comes: with
    // draws 450 and 500 the merchant is missed, type becomes 2, and the animal is missed as well,
    // so exsit stays 0.
    int exsit;
    int type;
    int animal;
    std::vector<int> goods;
};

class VisitorRoll : public BackyardTest, public ::testing::WithParamInterface<RollCase> {};

// The detail starts with values no successful roll produces here: animal 4 against the scene's 2,
// and goods 16, which the level 1 goods lack. A field the roll left alone can therefore be told
// from one it wrote.
TEST_P(VisitorRoll, AsListed) {
    const RollCase& c = GetParam();
    VisitorDetail detail;
    detail.totalDayIndex = 11;
    detail.type = 1;
    detail.AnimType = 4;
    detail.goodsList = {Goods{16, 1, 1}};
    detail.exp = 3;
    EnvRes scene;
    scene.id = 10101;
    scene.events = c.events;
    scene.animal = 2;
    VisitorSystem::Slot slot;
    slot.calendarRowId = c.sameSlot ? 11 : 12;
    slot.scene = c.hasScene ? &scene : nullptr;
    QueueDraws({});
    // The draws go in one by one and are used in this order: the merchant, then either the animal
    // or the two shuffle draws and the extra.
    for (int draw : c.draws) QueueDraws({draw});

    VisitorSystem::Roll(detail, slot);
    // The slot's row id is stored even when there is no scene or nobody comes, so the same slot is
    // not rolled a second time.
    EXPECT_EQ(c.sameSlot ? 11 : 12, detail.totalDayIndex);
    EXPECT_EQ(c.exsit, detail.exsit);
    EXPECT_EQ(c.type, detail.type);
    EXPECT_EQ(c.animal, detail.AnimType);
    EXPECT_EQ(c.goods, Ids(detail.goodsList));
    EXPECT_EQ(3, detail.exp) << "a roll never changes the merchant's experience";
}

// The draws sit on both sides of each limit: 449 still brings the merchant and 450 does not, 499
// still brings an animal and 500 does not. In SameSlotKeepsEverything the queued 0 would bring the
// merchant if it were drawn.
INSTANTIATE_TEST_SUITE_P(
    Table, VisitorRoll,
    ::testing::Values(RollCase{"SameSlotKeepsEverything", true, true, true, {0}, 0, 1, 4, {16}},
                      RollCase{"NoSceneRowMeansNobody", false, false, true, {}, 0, 1, 4, {16}},
                      RollCase{"NoEventsMeansNobody", false, true, false, {}, 0, 1, 4, {16}},
                      // Shuffle draws 0, 0 turn [1, 2, 3] into [2, 3, 1]; the extra draw 0 takes 9.
                      RollCase{"TheMerchant", false, true, true, {449, 0, 0, 0}, 1, 1, 4, {2, 3, 9}},
                      RollCase{"AnAnimal", false, true, true, {450, 499}, 1, 2, 2, {16}},
                      RollCase{"Nobody", false, true, true, {450, 500}, 0, 2, 4, {16}}),
    [](const ::testing::TestParamInfo<RollCase>& test) { return std::string(test.param.name); });

// Shuffling three goods takes one draw out of 3 and one out of 2. These 3 * 2 = 6 pairs must give
// the 3! = 6 orders once each, which holds only if the second draw leaves out the place already
// settled.
TEST_F(BackyardTest, TheGoodsShuffleGivesEveryOrderOnce) {
    const std::vector<GoodsItem> rows{Row(1, 1, 1), Row(2, 1, 1), Row(3, 1, 1)};
    std::multiset<std::vector<int>> orders;
    for (int first = 0; first < 3; ++first) {
        for (int second = 0; second < 2; ++second) {
            QueueDraws({first, second});
            orders.insert(Ids(GoodsItemModel::PickGoods(rows, 1, 1, 3)));
        }
    }
    // The multiset keeps repeats and the set drops them, so 6 in both means that no order came
    // twice.
    EXPECT_EQ(6u, orders.size());
    EXPECT_EQ(6u, std::set<std::vector<int>>(orders.begin(), orders.end()).size()) << "a biased shuffle repeats orders";
}

// Good 3 needs level 5, so at level 1 two regular goods are left for three slots. The extra
// follows the regular goods, here at index 2, and has to be 9 because 10 has weight 0.
TEST_F(BackyardTest, MoreSlotsThanGoodsOfferThemAllAndTheExtra) {
    const std::vector<GoodsItem> rows{Row(1, 1, 1), Row(2, 1, 1), Row(3, 1, 5), Row(9, 1, 1, 2, 30),
                                      Row(10, 1, 1, 2, 0)};
    const std::vector<Goods> offers = GoodsItemModel::PickGoods(rows, 1, 1, 3);
    ASSERT_EQ(3u, offers.size());
    EXPECT_EQ(9, offers[2].goodsItemId);
    for (const Goods& offer : offers) {
        EXPECT_EQ(offer.goodsItemId * 10, offer.count);
        EXPECT_EQ(0, offer.state);
    }
}

TEST_F(BackyardTest, ExtrasThatWeighNothingAddNothing) {
    const std::vector<GoodsItem> rows{Row(1, 1, 1), Row(9, 1, 1, 2, 0)};
    // The braces build a list holding the id 1; parentheses would build one element of value 0.
    EXPECT_EQ(std::vector<int>{1}, Ids(GoodsItemModel::PickGoods(rows, 1, 1, 2)));
}

// The level limit applies to the current season's goods alone. At level 1 of season 2, good 1 of
// season 1 is offered despite its level 9, while 13 of season 2 at level 2 is not. The ids are
// sorted because the shuffle leaves their order open.
TEST_F(BackyardTest, SeasonTwoAlsoOffersEveryGoodOfSeasonOne) {
    const std::vector<GoodsItem> rows{Row(1, 1, 9), Row(12, 2, 1), Row(13, 2, 2)};
    std::vector<int> ids = Ids(GoodsItemModel::PickGoods(rows, 1, 2, 5));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ((std::vector<int>{1, 12}), ids);
}

TEST_F(BackyardTest, BuyingMarksTheOfferSoldAndTheLastOneSendsTheMerchantAway) {
    StartUp();
    VisitorSystem& visitor = *VisitorSystem::Existing();
    // The merchant is set up by hand, since whoever the start-up roll brought depends on its
    // draws.
    visitor._VisitorDetail.exsit = 1;
    visitor._VisitorDetail.type = 1;
    visitor._VisitorDetail.goodsList = {Goods{1, 10, 0}, Goods{2, 20, 0}};
    visitor._VisitorDetail.exp = 0;
    Watch(GameSystemEvents::WoodenUpdate);
    Watch(GameSystemEvents::ShopGoodsListUpdate);
    saves().clear();

    visitor.BuyShopItem(Goods{1, 10, 0});
    EXPECT_EQ(1, visitor._VisitorDetail.goodsList[0].state);
    EXPECT_EQ(0, visitor._VisitorDetail.goodsList[0].count);
    EXPECT_EQ(1, visitor._VisitorDetail.exsit);
    EXPECT_EQ(1, visitor._VisitorDetail.exp);
    EXPECT_EQ(1u, SavesOf(SaveDataType::Visitor).size());
    ASSERT_EQ(1, Seen(GameSystemEvents::WoodenUpdate));
    // A purchase announces the wood without an amount, unlike AddWood and RequestWood, so a
    // listener has to cope with an empty payload.
    EXPECT_TRUE(PayloadsOf(GameSystemEvents::WoodenUpdate)[0].empty());
    ASSERT_EQ(1, Seen(GameSystemEvents::ShopGoodsListUpdate));

    visitor.BuyShopItem(Goods{1, 10, 0});
    visitor.BuyShopItem(Goods{7, 1, 0});
    EXPECT_EQ(1, visitor._VisitorDetail.exp) << "a sold or unknown offer changes nothing";
    EXPECT_EQ(1, Seen(GameSystemEvents::WoodenUpdate));

    // With both offers at state 1 nothing is left to sell, and exsit drops to 0. Experience still
    // grows by one for this last sale.
    visitor.BuyShopItem(Goods{2, 20, 0});
    EXPECT_EQ(0, visitor._VisitorDetail.exsit);
    EXPECT_EQ(2, visitor._VisitorDetail.exp);
}

TEST_F(BackyardTest, TheStartUpRollIsSavedEvenInTheSameSlot) {
    StartUp();
    EXPECT_EQ(1u, SavesOf(SaveDataType::Visitor).size());
    VisitorSystem& visitor = *VisitorSystem::Existing();
    // A copy, because CheckEvent works on the same record and a reference would compare it with
    // itself.
    const VisitorDetail before = visitor._VisitorDetail;
    saves().clear();
    visitor.CheckEvent();
    EXPECT_EQ(1u, SavesOf(SaveDataType::Visitor).size());
    EXPECT_EQ(before.totalDayIndex, visitor._VisitorDetail.totalDayIndex);
    // Compares addresses: the manager hands out the visitor system's own list, so a change made
    // through either is seen by both.
    EXPECT_EQ(&visitor.GetShopList(), &Game()->GetShopList());
}

TEST_F(BackyardTest, WoodChangesAreAnnouncedWithTheirAmountAfterTheCount) {
    StartUp();
    ResourcesSystem& resources = *ResourcesSystem::Existing();
    EXPECT_EQ(100, resources.Wooden) << "the sign-in data's wood";
    std::vector<int> countsSeen;
    // The handler reads the count while the event is being sent. Were the event sent before the
    // count changed, it would record 100 instead of 125 for the first change.
    KEventSystem::RegisterEvent(GameSystemEvents::WoodenUpdate, OnEvent([&](int, const engine::Payload&) {
                                    countsSeen.push_back(ResourcesSystem::Existing()->Wooden);
                                }));
    Watch(GameSystemEvents::WoodenUpdate);

    resources.AddWood(0);
    EXPECT_EQ(0, Seen(GameSystemEvents::WoodenUpdate));
    resources.AddWood(25);
    EXPECT_TRUE(resources.RequestWood(0));
    EXPECT_TRUE(resources.RequestWood(125));
    EXPECT_EQ(0, resources.Wooden);
    std::vector<int> changes;
    for (const engine::Payload& payload : PayloadsOf(GameSystemEvents::WoodenUpdate)) {
        // The fallback 999 is no expected amount, so a payload without one fails the comparison
        // instead of passing as 0.
        changes.push_back(engine::PayloadGetOr<int>(payload, 0, 999));
    }
    // Adding 0 is silent, but requesting 0 is announced. From 100 the count goes 100 + 25 = 125,
    // 125 - 0 = 125, 125 - 125 = 0.
    EXPECT_EQ((std::vector<int>{25, 0, -125}), changes);
    EXPECT_EQ((std::vector<int>{125, 125, 0}), countsSeen);
}

TEST_F(BackyardTest, ADriftedCountIsReadAgainFromTheServer) {
    std::function<void(int)> pending;
    int asked = 0;
    // The answer is kept instead of given, so the test can look at the state between the question
    // and the answer.
    ResourcesSystem::requestWoodCount = [&](std::function<void(int)> answer) {
        ++asked;
        pending = std::move(answer);
    };
    StartUp();
    ResourcesSystem& resources = *ResourcesSystem::Existing();
    Watch(GameSystemEvents::WoodenUpdate);
    // 130 is more than the 100 held: the request fails, takes nothing, and asks the server for its
    // count.
    EXPECT_FALSE(resources.RequestWood(130));
    EXPECT_EQ(100, resources.Wooden);
    EXPECT_EQ(1, asked);
    EXPECT_EQ(0, Seen(GameSystemEvents::WoodenUpdate));
    ASSERT_TRUE(pending);
    pending(40);
    EXPECT_EQ(40, resources.Wooden);
    ASSERT_EQ(1, Seen(GameSystemEvents::WoodenUpdate));
    // The announced amount is the difference to the old count, 40 - 100 = -60, not the new count.
    EXPECT_EQ(-60, engine::PayloadGetOr<int>(PayloadsOf(GameSystemEvents::WoodenUpdate)[0], 0, 0));
}

TEST_F(BackyardTest, CompletingATutorialTwiceSavesOnce) {
    GameManager& game = StartUp();
    saves().clear();
    EXPECT_FALSE(game.HasTutorialed(3));
    game.CompleteTutorial(3);
    game.CompleteTutorial(3);
    EXPECT_TRUE(game.HasTutorialed(3));
    EXPECT_EQ(1u, SavesOf(SaveDataType::SystemInfo).size());
    EXPECT_EQ(std::vector<int>{3}, game.GameInfo->tutoialList);
}

TEST_F(BackyardTest, TheServersBagDropsEmptyEntries) {
    GameManager& game = StartUp();
    game.UpdateItemList({Attachment{30001, 2}, Attachment{20002, 0}});
    ASSERT_TRUE(game._AttachmentDetail);
    ASSERT_EQ(1u, game._AttachmentDetail->itemList.size());
    EXPECT_EQ(30001, game._AttachmentDetail->itemList[0].itemid);
}

TEST_F(BackyardTest, LettersShowOnceTheGameClockReachesThem) {
    GameManager& game = StartUp();
    game.GameInfo->GamePause = false;
    game.GameInfo->GamePauseTime = 0;
    const std::int64_t now = game.GetCurrentTime();
    // A letter shows once its time is at or below the clock: now - 1 has been reached, now + 100
    // has not.
    game._VisitorMail->mails = {VisitorMailDetail{7, now - 1, 0}, VisitorMailDetail{8, now + 100, 0}};
    std::vector<int> visible;
    for (const VisitorMailDetail& mail : game.GetVisitorMail()) visible.push_back(mail.id);
    EXPECT_EQ(std::vector<int>{7}, visible);

    // Paused at -1 (after the very first story) the clock shows no letter yet.
    game.GameInfo->GamePause = true;
    game.GameInfo->TarrowBackTime = -1;
    // While paused the clock reads TarrowBackTime, here -1, so even a letter due at 0 is still
    // ahead of it.
    game._VisitorMail->mails = {VisitorMailDetail{9, 0, 0}};
    EXPECT_TRUE(game.GetVisitorMail().empty());
}

}  // namespace
}  // namespace gametest
