// Step 3: the first carving order, from the make spot to the make button.
#include "StepsTest.h"

#include "core/game/GameManager.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/world/TimeUtil.h"
#include "engine/ui/scroll/RecyclingListView.h"
#include "engine/ui/scroll/ScrollRect.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "screens/carving/MakeWoodenPanel.h"
#include "screens/carving/UnLockWoodenItem.h"

namespace stepstest {
namespace {

// Plays step 3 through frames 0 to 7: make spot, blank slot, a blank, scent slot, a scent, item
// slot, item list, make button. ToCarvingScreen reaches the blank slot, ChooseIn taps a slot and
// then a cell of its list, and ToMakeButton strings these together up to the order. The tap on
// frame 7 sends the order to the server, and id 4 is completed only when that order is accepted.
// The tests also force a refusal, close the screen early and quit midway.
constexpr int kStep = 3;

class CarvingOrderStepTest : public StepsTest {
protected:
    void SetUp() override {
        StepsTest::SetUp();
        Tutorials({1, 2, 3});
    }
    static MakeWoodenPanel* Carving() { return UIMgr::GetPanel<MakeWoodenPanel>(); }
    // Also false while the carving screen is not open.
    static bool ListScrolls() {
        MakeWoodenPanel* carving = Carving();
        return carving && carving->woodenList->scrollRect()->horizontal();
    }
    // Changes the wood in the server's storage without telling the client. The change is committed
    // as a difference: with 50 stored, asking for 0 commits -50, and asking for 50 afterwards
    // commits +50.
    void SetServerWood(int wood) {
        server::GameChange change;
        change.uid = uid_;
        change.now = TimeUtil::GetCurrentTime();
        change.reason = "test wood";
        change.woodDelta = wood - ServerWood();
        storage_->CommitGameChange(change);
    }
    void ToCarvingScreen() {
        EnterHouse();
        ASSERT_EQ(kStep, Running());
        ASSERT_TRUE(Until([this] { return SpotlightOn(kStep, 0); }, 1.0)) << "no spotlight on the make spot";
        TapFrame(kStep, 0);
        ASSERT_TRUE(Until([this] { return SpotlightOn(kStep, 1); }, 2.0)) << "no spotlight on the blank slot";
    }
    // Taps a slot and then the cell the step points at in its list.
    void ChooseIn(int slotFrame, int cellFrame) {
        TapFrame(kStep, slotFrame);
        ASSERT_TRUE(Until([this, cellFrame] { return SpotlightOn(kStep, cellFrame); }, 2.0)) << cellFrame;
        // The list must hold still while one of its cells is spotlit, or the cell could slide out
        // from under the hole.
        EXPECT_FALSE(ListScrolls());
        TapFrame(kStep, cellFrame);
    }
    void ToMakeButton() {
        ToCarvingScreen();
        ChooseIn(1, 2);
        ASSERT_TRUE(Until([this] { return SpotlightOn(kStep, 3); }, 1.0)) << "no spotlight on the scent slot";
        EXPECT_TRUE(ListScrolls());
        ChooseIn(3, 4);
        ASSERT_TRUE(Until([this] { return SpotlightOn(kStep, 5); }, 1.0)) << "no spotlight on the item slot";
        // ChooseIn does not fit here: frame 6 covers the item list as a whole and no item is
        // picked from it.
        TapFrame(kStep, 5);
        ASSERT_TRUE(Until([this] { return SpotlightOn(kStep, 6); }, 2.0)) << "no spotlight on the item list";
        EXPECT_TRUE(BlockerShown());
        // The step takes a tap anywhere only after a short delay, so the wait comes first. Unlike
        // in the refusal test, TapOutside is meant to be accepted here.
        StepSeconds(0.9);
        TapOutside();
        // Checked without waiting: the spotlight must have moved by the time the tap returns.
        ASSERT_TRUE(SpotlightOn(kStep, 7)) << "no spotlight on the make button";
    }
};

TEST_F(CarvingOrderStepTest, LeadsThroughTheSlotsToAnOrderTheServerAccepts) {
    ASSERT_NO_FATAL_FAILURE(ToMakeButton());
    EXPECT_EQ(-1, Carving()->AttachSelectIdx()) << "no item is chosen in this step";
    EXPECT_EQ((engine::Vector2{200.0f, 200.0f}), Frame(kStep, 7)->sizeDelta());
    EXPECT_TRUE(ListScrolls());
    EXPECT_FALSE(Done(4));

    const int woodBefore = ServerWood();
    TapFrame(kStep, 7);
    ASSERT_TRUE(Until([this] { return Done(4); }, 3.0)) << "the accepted order did not complete id 4";
    // Strictly less, since an accepted order has to cost wood.
    EXPECT_LT(ServerWood(), woodBefore);
    EXPECT_EQ(-1, Running());
    EXPECT_FALSE(GuidePanel::IsGuiding);
    // The step must report its end exactly once, under its own number.
    EXPECT_EQ(std::vector<int>{3}, stepsOver);
    EXPECT_TRUE(log_.Contains("[ GuidePanel:]over"));
}

TEST_F(CarvingOrderStepTest, ARefusedOrderLeavesTheMakeButtonToTryAgain) {
    ASSERT_NO_FATAL_FAILURE(ToMakeButton());
    // The server's wood no longer pays for it (the client still counts the
    // old amount): the server refuses the order.
    Settle();
    // Kept so that the same amount can be put back for the second try.
    const int wood = ServerWood();
    SetServerWood(0);
    TapFrame(kStep, 7);
    Settle();
    Step(10);
    EXPECT_FALSE(Done(4));
    EXPECT_EQ(kStep, Running());
    EXPECT_TRUE(SpotlightOn(kStep, 7));
    EXPECT_TRUE(stepsOver.empty());
    // A guard left held would stand in the way of the second order below.
    EXPECT_FALSE(Game().IsOrdering()) << "the refusal still holds the order guard";

    // With the wood back, the next tap orders at once and its acceptance ends the step.
    SetServerWood(wood);
    TapFrame(kStep, 7);
    ASSERT_TRUE(Until([this] { return Done(4); }, 3.0)) << "the second order did not go through";
    EXPECT_LT(ServerWood(), wood);
    EXPECT_EQ(-1, Running());
    EXPECT_EQ(std::vector<int>{3}, stepsOver);
}

// The spotlight lets through only taps on the highlighted cell, so the last blank is chosen by
// calling the click handler directly. The step must follow the choice itself, not the cell it
// points at.
TEST_F(CarvingOrderStepTest, AnyBlankMovesTheStepOn) {
    ASSERT_NO_FATAL_FAILURE(ToCarvingScreen());
    TapFrame(kStep, 1);
    ASSERT_TRUE(Until([this] { return SpotlightOn(kStep, 2); }, 2.0));
    // Another blank than the highlighted first one, picked in code.
    Carving()->OnWoodenItemClick(Carving()->woodenList->itemCount() - 1, {});
    ASSERT_TRUE(Until([this] { return SpotlightOn(kStep, 3); }, 1.0));
}

TEST_F(CarvingOrderStepTest, TapsOutsideTheSpotlightAreRefused) {
    ASSERT_NO_FATAL_FAILURE(ToCarvingScreen());
    TapOutside();
    Step(10);
    EXPECT_TRUE(SpotlightOn(kStep, 1));
    // No slot's list may have opened behind the refused tap.
    EXPECT_EQ(MakeWoodenPanel::kModeClosed, Carving()->SelectAttachment);
}

TEST_F(CarvingOrderStepTest, AClosedCarvingScreenEndsTheStepCleanly) {
    ASSERT_NO_FATAL_FAILURE(ToCarvingScreen());
    UIMgr::ClosePanel(std::string(MakeWoodenPanel::NAME));
    Step(3);
    // Asks only that step 3 has stopped, not that no step is running.
    EXPECT_NE(kStep, Running());
    EXPECT_FALSE(Done(4));
}

TEST_F(CarvingOrderStepTest, AQuitInTheMiddleRunsTheStepAgainFromItsStart) {
    ASSERT_NO_FATAL_FAILURE(ToCarvingScreen());
    ChooseIn(1, 2);
    QuitAndRestart();
    EXPECT_FALSE(Done(4));
    // The carving screen is closed before the new arrival, so that the step can begin again at the
    // make spot in the house.
    UIMgr::ClosePanel(std::string(MakeWoodenPanel::NAME));
    Step(3);
    ArriveAgain();
    ASSERT_EQ(kStep, Running());
    ASSERT_TRUE(Until([this] { return SpotlightOn(kStep, 0); }, 1.0));
}

}  // namespace
}  // namespace stepstest
