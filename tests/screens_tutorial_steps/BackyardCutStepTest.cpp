// Step 2: from the house to the backyard, one cut and back home.
#include "StepsTest.h"

#include "core/game/GameManager.h"
#include "core/scenes/ScenesManager.h"
#include "framework/manager/UIMgr.h"
#include "screens/backyard/WorkPanel.h"
#include "screens/common/VoiceOverManager.h"

namespace stepstest {
namespace {

// Drives step 2 by waiting for a spotlight, tapping its frame and waiting for the next one,
// through frames 0 to 3 in order: workplace button, wood pile, cut button, door home. The helpers
// chain, ToCutButton running ToWoodPile and that one running ToWorkplaceButton, so a test can stop
// partway and try a quit or a wrong tap there. Along the way the tests watch the place, the tap
// mask, the completed ids and the server's record.
constexpr int kStep = 2;

class BackyardCutStepTest : public StepsTest {
protected:
    // With ids 1 and 2 done and 3 open, entering the house starts step 2. Step n completes id n +
    // 1, so this step's own id is 3.
    void SetUp() override {
        StepsTest::SetUp();
        Tutorials({1, 2});
    }
    static int Place() { return ScenesManager::Instance()->CurScene(); }
    // From entering the house to the workplace button's spotlight.
    void ToWorkplaceButton() {
        EnterHouse();
        ASSERT_EQ(kStep, Running());
        // The captions play before this spotlight, so its limit is far longer than those of the
        // later waits.
        ASSERT_TRUE(Until([this] { return SpotlightOn(kStep, 0); }, 15.0)) << "no spotlight after the captions";
    }
    void ToWoodPile() {
        ToWorkplaceButton();
        TapFrame(kStep, 0);
        ASSERT_TRUE(Until([this] { return SpotlightOn(kStep, 1); }, 4.0)) << "no spotlight on the wood pile";
        // Place 3 is the backyard and place 2 the house.
        ASSERT_EQ(3, Place());
    }
    void ToCutButton() {
        ToWoodPile();
        TapFrame(kStep, 1);
        ASSERT_TRUE(Until([this] { return SpotlightOn(kStep, 2); }, 2.0)) << "no spotlight on the cut button";
    }
};

TEST_F(BackyardCutStepTest, LeadsFromTheHouseThroughOneCutAndBackHome) {
    // A failed ASSERT inside a helper only leaves the helper; this wrapper makes it end the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(ToWorkplaceButton());
    EXPECT_TRUE(GuidePanel::IsGuiding);
    EXPECT_TRUE(VoiceOverManager::GlobalPause);
    EXPECT_FALSE(BlockerShown());

    TapFrame(kStep, 0);
    // Scene taps are ignored during the wait in the backyard.
    ASSERT_TRUE(Until([] { return Place() == 3; }, 3.0));
    EXPECT_FALSE(FrameShown(kStep, 1));
    ASSERT_TRUE(Until([this] { return SpotlightOn(kStep, 1); }, 2.0));
    EXPECT_EQ(std::vector<NPCType>{NPCType::WoodButotn}, GameManager::EventMask);

    TapFrame(kStep, 1);
    ASSERT_TRUE(Until([this] { return SpotlightOn(kStep, 2); }, 2.0));
    // Opening the cutting view is not enough to complete the id; that takes the tap on the cut
    // button.
    EXPECT_FALSE(Done(3));

    const int woodBefore = ServerWood();
    TapFrame(kStep, 2);
    // The id is completed at the tap, before the cut's result.
    EXPECT_TRUE(Done(3));
    ASSERT_TRUE(Until([this] { return SpotlightOn(kStep, 3); }, 5.0)) << "no spotlight on the door home";
    // An equal count passes too: the cut must not cost wood, but no gain is demanded.
    EXPECT_GE(ServerWood(), woodBefore);
    EXPECT_EQ(std::vector<NPCType>{NPCType::B2HDoor}, GameManager::EventMask);

    StepSeconds(0.3);  // scene taps stay blocked a moment after the cutting view
    TapFrame(kStep, 3);
    // Guiding ends with the tap on the door, before the place has changed.
    EXPECT_FALSE(GuidePanel::IsGuiding);
    ASSERT_TRUE(Until([] { return Place() == 2; }, 3.0)) << "the door did not lead home";
    // Arriving home starts the carving step.
    ASSERT_TRUE(Until([this] { return Running() == 3; }, 1.0));
    // Either mask passes, but step 2's hold on the door must be gone.
    EXPECT_TRUE(GameManager::EventMask.empty() ||
                GameManager::EventMask == std::vector<NPCType>{NPCType::MakeButton});
}

TEST_F(BackyardCutStepTest, TapsOutsideTheSpotlightAreRefused) {
    ASSERT_NO_FATAL_FAILURE(ToWorkplaceButton());
    TapOutside();
    EXPECT_EQ(2, Place());
    EXPECT_TRUE(SpotlightOn(kStep, 0));

    TapFrame(kStep, 0);
    ASSERT_TRUE(Until([this] { return SpotlightOn(kStep, 1); }, 4.0));
    TapOutside();
    Step(10);
    EXPECT_TRUE(SpotlightOn(kStep, 1));
    WorkPanel* backyard = UIMgr::GetPanel<WorkPanel>();
    ASSERT_TRUE(backyard);
    EXPECT_FALSE(backyard->cutTree && backyard->cutTree->activeSelf()) << "the cutting view opened without the pile";
}

TEST_F(BackyardCutStepTest, ACaptionCutShortByAFadeStillMovesTheStepOn) {
    EnterHouse();
    ASSERT_EQ(kStep, Running());
    Step(30);
    // The event carries an empty callback, so the captions are interrupted without a real change
    // of place. The limit of 3 instead of 15 shows that they were cut short.
    KEventSystem::SendEvent(GameSystemEvents::PreChangeScene, engine::Payload{std::function<void()>([] {})});
    ASSERT_TRUE(Until([this] { return SpotlightOn(kStep, 0); }, 3.0));
}

TEST_F(BackyardCutStepTest, AQuitAfterTheCutLeavesTheStepDoneAndTheCarvingStepNext) {
    ASSERT_NO_FATAL_FAILURE(ToCutButton());
    TapFrame(kStep, 2);
    // Done(3) holds from the tap, but the restart depends on what was saved, so this waits until
    // the server lists three ids: 1, 2 and the new 3.
    ASSERT_TRUE(Until([this] { return ServerTutorials().size() == 3; }, 3.0));
    QuitAndRestart();
    EnterHouse();
    EXPECT_EQ(3, Running());
}

TEST_F(BackyardCutStepTest, AQuitBeforeTheCutRunsTheStepAgainFromItsStart) {
    ASSERT_NO_FATAL_FAILURE(ToWoodPile());
    QuitAndRestart();
    EXPECT_FALSE(Done(3));
    EXPECT_EQ(-1, Running());
    // The restart must also drop the mask that the wood pile's spotlight had set.
    EXPECT_TRUE(GameManager::EventMask.empty());
    // Home again, the step starts over with its captions.
    ASSERT_NO_FATAL_FAILURE(ToWorkplaceButton());
}

}  // namespace
}  // namespace stepstest
