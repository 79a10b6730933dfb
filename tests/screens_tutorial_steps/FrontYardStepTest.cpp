// Step 4: after the first order, out to the front yard, the exit timeline,
// the second caption and the notification permission.
#include "StepsTest.h"

#include "core/game/GameManager.h"
#include "core/scenes/ScenesManager.h"
#include "core/settings/GameInnerSetting.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "screens/carving/MakeWoodenPanel.h"
#include "screens/common/VoiceOverManager.h"

namespace stepstest {
namespace {

constexpr int kStep = 4;

class FrontYardStepTest : public StepsTest {
protected:
    void SetUp() override {
        StepsTest::SetUp();
        Tutorials({1, 2, 3, 4});
        GameInnerSetting::Instance().userAllowNotification(false);
    }
    void TearDown() override {
        GameInnerSetting::Instance().userAllowNotification(false);
        StepsTest::TearDown();
    }
    static int Place() { return ScenesManager::Instance()->CurScene(); }
    // The house with the carving screen closed over it, as after the first order.
    void AfterTheOrder() {
        // As at start-up, the front yard lies under the house on the stack.
        ASSERT_TRUE(UIMgr::OpenPanel("OutSidePanel", UILevel::Level1));
        Step(2);
        EnterHouse();
        ASSERT_TRUE(UIMgr::OpenPanel(std::string(MakeWoodenPanel::NAME), UILevel::Level2));
        Step(2);
        UIMgr::ClosePanel(std::string(MakeWoodenPanel::NAME));
        // The order's success clears the carving screen's scene-tap block; closed without one, it stays.
        GameManager::ClickEventMask = false;
        Step(2);
        ASSERT_EQ(kStep, Running());
    }
    // Up to the end of the second caption.
    void ToTheEnd() {
        AfterTheOrder();
        ASSERT_TRUE(Until([] { return Place() == 1; }, 20.0)) << "not taken out to the front yard";
        ASSERT_TRUE(Until([this] { return exitTimelines == 1; }, 3.0)) << "no exit timeline";
        ASSERT_TRUE(Until([this] { return MessageBox::IsShow() || Running() != kStep; }, 25.0));
    }
};

TEST_F(FrontYardStepTest, CompletesItsIdOneSecondInBeforeAnythingElse) {
    ASSERT_NO_FATAL_FAILURE(AfterTheOrder());
    StepSeconds(0.5);
    EXPECT_FALSE(Done(5));
    StepSeconds(0.7);
    EXPECT_TRUE(Done(5));
    EXPECT_EQ(2, Place());
    EXPECT_TRUE(GuidePanel::IsGuiding);
}

TEST_F(FrontYardStepTest, TakesThePlayerOutAndAsksForNotifications) {
    ASSERT_NO_FATAL_FAILURE(ToTheEnd());
    EXPECT_TRUE(GameManager::ClickEventMasked());
    ASSERT_TRUE(MessageBox::IsShow());
    EXPECT_FALSE(GuidePanel::IsGuiding);
    // The uncovering ChangeScene in the front yard starts no other step.
    EXPECT_EQ(kStep, Running());
    ClickOk();
    Step(2);
    EXPECT_TRUE(GameInnerSetting::Instance().userAllowNotification());
    EXPECT_EQ(-1, Running());
    EXPECT_EQ(std::vector<int>{4}, stepsOver);
    EXPECT_FALSE(GameManager::ClickEventMasked());
    EXPECT_FALSE(VoiceOverManager::GlobalPause);
    EXPECT_EQ(1, Place());
}

TEST_F(FrontYardStepTest, CancelInThePermissionBoxStillEndsTheStep) {
    ASSERT_NO_FATAL_FAILURE(ToTheEnd());
    ASSERT_TRUE(MessageBox::IsShow());
    ClickCancel();
    Step(2);
    EXPECT_FALSE(GameInnerSetting::Instance().userAllowNotification());
    EXPECT_EQ(-1, Running());
    EXPECT_EQ(std::vector<int>{4}, stepsOver);
}

TEST_F(FrontYardStepTest, APlayerWhoAllowedNotificationsSeesNoBox) {
    GameInnerSetting::Instance().userAllowNotification(true);
    ASSERT_NO_FATAL_FAILURE(ToTheEnd());
    EXPECT_FALSE(MessageBox::IsShow());
    EXPECT_EQ(-1, Running());
    EXPECT_EQ(std::vector<int>{4}, stepsOver);
}

TEST_F(FrontYardStepTest, AQuitAfterTheFirstSecondDoesNotRunTheStepAgain) {
    ASSERT_NO_FATAL_FAILURE(AfterTheOrder());
    StepSeconds(1.5);
    ASSERT_TRUE(Until([this] { return ServerTutorials().size() == 5; }, 3.0));
    QuitAndRestart();
    EXPECT_FALSE(GameManager::ClickEventMasked());
    ASSERT_TRUE(UIMgr::OpenPanel(std::string(MakeWoodenPanel::NAME), UILevel::Level2));
    Step(2);
    UIMgr::ClosePanel(std::string(MakeWoodenPanel::NAME));
    GameManager::ClickEventMask = false;
    Step(2);
    EXPECT_EQ(-1, Running());
}

}  // namespace
}  // namespace stepstest
