// Steps 5 and 6: the merchant's first offer, and the first use of an item.
#include "StepsTest.h"

#include "core/game/GameManager.h"
#include "core/records/StateTypes.h"
#include "engine/ui/scroll/RecyclingListView.h"
#include "engine/ui/scroll/ScrollRect.h"
#include "framework/manager/UIMgr.h"
#include "framework/widgets/ItemDataView.h"
#include "screens/bag/BagListItem.h"
#include "screens/bag/BagPanel.h"
#include "screens/common/VoiceOverManager.h"
#include "screens/resbar/ResToolPanel.h"
#include "screens/shop/ShopPanel.h"
#include "screens/shop/ShopPanelData.h"

namespace stepstest {
namespace {

// Each axis is compared on its own with a tolerance of one unit: (100, 50) and (100.8, 50) count
// as the same point, while a gap of 1.5 on either axis fails.
void ExpectSamePoint(engine::Vector2 a, engine::Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1.0f);
    EXPECT_NEAR(a.y, b.y, 1.0f);
}

// Opening the shop is what starts step 5, so a test picks its offers first and then reads the
// step's progress from the spotlight, the blocker and the list's vertical flag.
class ShopStepTest : public StepsTest {
protected:
    // The offers travel in the panel's data, so they are there when the shop is shown. The result
    // is null if the opened panel is not a ShopPanel.
    ShopPanel* OpenShop(std::vector<Goods> goods) {
        auto data = std::make_shared<ShopPanelData>();
        data->goodsList = std::move(goods);
        auto* shop = dynamic_cast<ShopPanel*>(UIMgr::OpenPanel(std::string(ShopPanel::NAME), UILevel::Level2, data));
        Step(2);
        return shop;
    }
    // The step switches vertical scrolling off while it points at a row, so the spotlight and the
    // offer cannot drift apart; true means the list has been given back.
    static bool ListScrolls(ShopPanel& shop) { return shop.listView->scrollRect()->vertical(); }
};

TEST_F(ShopStepTest, PointsAtTheFirstOfferAndEndsAtATapAnywhere) {
    Tutorials({1, 2, 3});  // no later id is needed
    ShopPanel* shop = OpenShop({{1, 1, 0}, {2, 1, 0}});
    ASSERT_TRUE(shop);
    ASSERT_EQ(5, Running());
    ASSERT_TRUE(Until([this] { return SpotlightOn(5, 0); }, 1.0));
    // A list cell is a whole row that holds several offers, so the first offer is the front item
    // of row 0 and not the row itself.
    auto* row = dynamic_cast<MultiDataItem*>(shop->listView->ShownCellByIndex(0));
    ASSERT_TRUE(row);
    ExpectSamePoint(ScreenPointOf(row->items.front()->gameObject()), ScreenPointOf(Frame(5, 0)->gameObject()));
    EXPECT_FALSE(ListScrolls(*shop));
    EXPECT_TRUE(BlockerShown());

    // Too early: the tap does nothing.
    TapOutside();
    EXPECT_EQ(5, Running());
    // The same tap that was refused a moment ago is accepted after this wait, so the delay alone
    // makes the difference.
    StepSeconds(0.9);
    // Read right before the tap, so the comparison below covers just what the tap did.
    const int woodBefore = ServerWood();
    TapOutside();
    EXPECT_TRUE(Done(6));
    EXPECT_EQ(-1, Running());
    EXPECT_TRUE(ListScrolls(*shop));
    EXPECT_FALSE(BlockerShown());
    EXPECT_FALSE(VoiceOverManager::GlobalPause);
    EXPECT_EQ(woodBefore, ServerWood()) << "nothing is bought";
}

// With nothing to point at, the step gives up by itself. Id 6 stays open, so the step can still
// run later, and the list and the blocker are released.
TEST_F(ShopStepTest, AShopWithoutOffersEndsTheStepWithoutCompletingIt) {
    ShopPanel* shop = OpenShop({});
    ASSERT_TRUE(shop);
    StepSeconds(0.5);
    EXPECT_EQ(-1, Running());
    EXPECT_FALSE(Done(6));
    EXPECT_FALSE(BlockerShown());
    EXPECT_TRUE(ListScrolls(*shop));
}

TEST_F(ShopStepTest, AQuitInTheMiddleShowsTheOfferAgainNextTime) {
    ShopPanel* shop = OpenShop({{1, 1, 0}});
    ASSERT_TRUE(Until([this] { return SpotlightOn(5, 0); }, 1.0));
    QuitAndRestart();
    // The shop outlives the tutorial host, which is all that QuitAndRestart closes, so the dying
    // step itself has to unlock the list.
    EXPECT_TRUE(ListScrolls(*shop));
    // Hidden first, so that the OpenShop below is a new showing and not a call on a shop that is
    // already up.
    UIMgr::HidePanel(std::string(ShopPanel::NAME));
    Step(2);
    OpenShop({{1, 1, 0}});
    EXPECT_EQ(5, Running());
}

class BagStepTest : public StepsTest {
protected:
    // Step 6 runs with ids 1 to 5 done. Id 6, which the shop step completes, is left out, so the
    // bag step does not depend on the shop step. OMState survives QuitAndRestart, which replaces
    // just the id list in GameInfo.
    void SetUp() override {
        StepsTest::SetUp();
        Tutorials({1, 2, 3, 4, 5});
        Game().GameInfo->OMState = static_cast<int>(OldManStateType::Work);
    }
    static BagPanel* Bag() { return UIMgr::GetPanel<BagPanel>(); }
    // Null when the row is not shown or holds another kind of item. The column is not checked and
    // must lie within the row.
    static BagListItem* Cell(int row, int column) {
        auto* line = dynamic_cast<MultiDataItem*>(Bag()->bagListView->ShownCellByIndex(row));
        return line ? dynamic_cast<BagListItem*>(line->items[static_cast<std::size_t>(column)].Get()) : nullptr;
    }
    // Searches the shown rows alone, so an item in a row that is not shown gives null. For a cell
    // that is not a MultiDataItem an empty list stands in, and the search goes on.
    static BagListItem* CellOf(int itemId) {
        for (int row = 0; row < Bag()->bagListView->ShownCellCount(); ++row) {
            auto* line = dynamic_cast<MultiDataItem*>(Bag()->bagListView->ShownCellByIndex(row));
            for (const auto& item : line ? line->items : std::vector<engine::Ref<ItemDataView>>{}) {
                auto* cell = dynamic_cast<BagListItem*>(item.Get());
                if (cell && cell->ItemId() == itemId) return cell;
            }
        }
        return nullptr;
    }
    // Grant the items before calling this. Its ASSERTs leave only this helper, so callers wrap it
    // in ASSERT_NO_FATAL_FAILURE to stop as well.
    void ToBagButton() {
        EnterHouse();
        ASSERT_EQ(6, Running());
        ASSERT_TRUE(Until([this] { return SpotlightOn(6, 0); }, 1.0));
        EXPECT_TRUE(GameManager::ClickEventMasked());
    }
};

TEST_F(BagStepTest, PointsAtTheTimeSkipItemAndEndsAtItsUse) {
    // Two kinds of item are granted, so the frame has to pick out 40001 among others.
    Grant({{10001, 1}, {40001, 2}});
    ASSERT_NO_FATAL_FAILURE(ToBagButton());
    TapFrame(6, 0);
    ASSERT_TRUE(Bag());
    ASSERT_TRUE(Until([this] { return SpotlightOn(6, 1); }, 1.0));
    EXPECT_FALSE(Bag()->bagListView->scrollRect()->vertical());
    BagListItem* skip = CellOf(40001);
    ASSERT_TRUE(skip);
    ExpectSamePoint(ScreenPointOf(skip->Icon->gameObject()), ScreenPointOf(Frame(6, 1)->gameObject()));

    TapFrame(6, 1);
    ASSERT_TRUE(Until([this] { return SpotlightOn(6, 2); }, 2.0)) << "no spotlight on the use button";
    // The list is held only while the item is pointed at; it scrolls again once the spotlight has
    // moved to the use button.
    EXPECT_TRUE(Bag()->bagListView->scrollRect()->vertical());
    // Opening the item's detail is not enough: id 7 is completed by the tap on the use button.
    EXPECT_FALSE(Done(7));
    TapFrame(6, 2);
    EXPECT_TRUE(Done(7));
    EXPECT_EQ(-1, Running());
    EXPECT_FALSE(GameManager::ClickEventMasked());
    EXPECT_FALSE(VoiceOverManager::GlobalPause);
}

TEST_F(BagStepTest, AnyItemsDetailMovesTheStepOnAndTheFirstCellStandsInForAMissingItem) {
    Grant({{10001, 1}});
    ASSERT_NO_FATAL_FAILURE(ToBagButton());
    TapFrame(6, 0);
    ASSERT_TRUE(Until([this] { return SpotlightOn(6, 1); }, 1.0));
    // Without 40001 the frame falls back to the first cell of the first row, and a tap there still
    // leads on to the use button.
    ExpectSamePoint(ScreenPointOf(Cell(0, 0)->Icon->gameObject()), ScreenPointOf(Frame(6, 1)->gameObject()));
    TapFrame(6, 1);
    ASSERT_TRUE(Until([this] { return SpotlightOn(6, 2); }, 2.0));
}

TEST_F(BagStepTest, TapsOutsideTheSpotlightAreRefused) {
    Grant({{40001, 1}});
    ASSERT_NO_FATAL_FAILURE(ToBagButton());
    TapOutside();
    // The bag may never have been created or may exist hidden; both count as not opened.
    EXPECT_FALSE(Bag() && Bag()->gameObject()->activeSelf());
    EXPECT_TRUE(SpotlightOn(6, 0));
}

TEST_F(BagStepTest, AnEmptyBagEndsTheStepWithoutCompletingIt) {
    ASSERT_NO_FATAL_FAILURE(ToBagButton());
    TapFrame(6, 0);
    StepSeconds(0.5);
    EXPECT_EQ(-1, Running());
    EXPECT_FALSE(Done(7));
    EXPECT_FALSE(GameManager::ClickEventMasked());
    ASSERT_TRUE(Bag());
    EXPECT_TRUE(Bag()->bagListView->scrollRect()->vertical());
}

TEST_F(BagStepTest, ABagClosedUnderTheStepEndsItCleanly) {
    Grant({{40001, 1}});
    ASSERT_NO_FATAL_FAILURE(ToBagButton());
    TapFrame(6, 0);
    ASSERT_TRUE(Until([this] { return SpotlightOn(6, 1); }, 1.0));
    UIMgr::ClosePanel(std::string(BagPanel::NAME));
    // The step's target is gone with the bag, and within these three frames the step must end and
    // lift its click mask.
    Step(3);
    EXPECT_EQ(-1, Running());
    EXPECT_FALSE(GameManager::ClickEventMasked());
}

TEST_F(BagStepTest, AQuitInTheMiddleRunsTheStepAgainOnTheNextEntry) {
    Grant({{40001, 1}});
    ASSERT_NO_FATAL_FAILURE(ToBagButton());
    TapFrame(6, 0);
    ASSERT_TRUE(Until([this] { return SpotlightOn(6, 1); }, 1.0));
    QuitAndRestart();
    EXPECT_FALSE(GameManager::ClickEventMasked());
    // The bag is still open after the restart, so it is closed before the house announces the
    // arrival that starts the step again.
    UIMgr::ClosePanel(std::string(BagPanel::NAME));
    Step(2);
    ArriveAgain();
    EXPECT_EQ(6, Running());
}

}  // namespace
}  // namespace stepstest
