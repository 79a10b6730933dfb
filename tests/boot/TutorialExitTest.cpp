// The tutorial's last step leaves through the boot screen's exit timeline:
// the step's action runs when the timeline stops, and the end is announced a
// moment later, when the timeline's template is put away.
#include <functional>

#include "BootTest.h"
#include "engine/core/app/Time.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/events/OnEvent.h"

namespace boottest {
namespace {

class TutorialExitTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        StartServer();
    }
    void TearDown() override {
        KEventSystem::UnRegisterEvent(GameSystemEvents::PlayNewGuideExitOver, over_);
        BootTest::TearDown();
    }
    engine::GameObject* ExitTemplate() {
        const engine::Ref<engine::TimelinePlayer>& player = Boot_().directorExit;
        return player && player->transform()->parent() ? player->transform()->parent()->gameObject() : nullptr;
    }

    OnEvent over_;
};

TEST_F(TutorialExitTest, TheActionRunsWhenTheTimelineStopsAndTheEndIsAnnouncedAMomentLater) {
    ASSERT_TRUE(BootToButtons());
    Tap(Boot_().GuestButton);
    ASSERT_TRUE(WaitStarted());
    ASSERT_TRUE(ExitTemplate());
    EXPECT_FALSE(ExitTemplate()->activeSelf()) << "hidden until the tutorial leaves";

    int overs = 0;
    double overAt = -1.0;
    over_ = OnEvent([&](int, const engine::Payload&) {
        ++overs;
        overAt = engine::Time::RealtimeSinceStartup();
    });
    KEventSystem::RegisterEvent(GameSystemEvents::PlayNewGuideExitOver, over_);

    KEventSystem::SendEvent(GameSystemEvents::PlayNewGuideExit, engine::Payload{});
    app_->StepFrames(30);
    EXPECT_EQ(0, overs) << "an exit without its action is ignored";
    EXPECT_FALSE(ExitTemplate()->activeSelf());

    int actions = 0;
    double actionAt = -1.0;
    const std::function<void()> action = [&] {
        ++actions;
        actionAt = engine::Time::RealtimeSinceStartup();
    };
    KEventSystem::SendEvent(GameSystemEvents::PlayNewGuideExit, engine::Payload{action});
    EXPECT_TRUE(ExitTemplate()->activeSelf()) << "the exit timeline shows while it plays";
    ASSERT_TRUE(Pump([&] { return overs > 0; }));
    EXPECT_EQ(1, actions);
    // 0.7 s of real time, counted in whole frames from the frame of the stop
    // (which counts as the first one).
    constexpr double kFrame = 1.0 / 30.0;
    EXPECT_GE(overAt - actionAt, 0.7 - kFrame - 1e-6) << "the end follows the action after 0.7 s";
    EXPECT_LE(overAt - actionAt, 0.7 + kFrame + 1e-6);
    EXPECT_FALSE(ExitTemplate()->activeSelf()) << "put away with the announcement";
    app_->StepFrames(30);
    EXPECT_EQ(1, overs);
    EXPECT_EQ(1, actions);
}

}  // namespace
}  // namespace boottest
