// The boot screen keeps asking the host about unread support replies for the
// whole run: the marker on its support button follows the answer, and the
// other screens hear it by event, every five seconds and no more often.
#include <filesystem>
#include <fstream>
#include <vector>

#include "BootTest.h"
#include "engine/core/app/Time.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/events/OnEvent.h"

namespace boottest {
namespace {

class SupportMarkTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        StartServer();
        std::filesystem::create_directories(dir_ / userFolder_);
        std::ofstream(dir_ / userFolder_ / "desktop-host.json") << R"({"feedbackRedPoint":true})";
        heard_ = OnEvent([this](int, const engine::Payload& payload) {
            marks_.push_back(engine::PayloadGet<bool>(payload, 0).value_or(false));
            times_.push_back(engine::Time::RealtimeSinceStartup());
        });
    }
    void TearDown() override {
        KEventSystem::UnRegisterEvent(GameSystemEvents::ChackFeedbackRedpoint, heard_);
        BootTest::TearDown();
    }

    OnEvent heard_;
    std::vector<bool> marks_;
    std::vector<double> times_;
};

TEST_F(SupportMarkTest, TheMarkerFollowsTheHostAndIsAnnouncedEveryFiveSeconds) {
    ASSERT_TRUE(BootToButtons());
    ASSERT_TRUE(Boot_().redPoint);
    EXPECT_TRUE(Boot_().redPoint->activeSelf()) << "shown as soon as the boot screen sets up";

    // Listened to once the boot has started: a boot clears the event bus.
    KEventSystem::RegisterEvent(GameSystemEvents::ChackFeedbackRedpoint, heard_);
    app_->StepFrames(12 * 30);  // twelve seconds
    ASSERT_GE(marks_.size(), 2u);
    EXPECT_LE(marks_.size(), 3u);
    for (std::size_t i = 0; i < marks_.size(); ++i) EXPECT_TRUE(marks_[i]) << i;
    for (std::size_t i = 1; i < times_.size(); ++i) EXPECT_GT(times_[i] - times_[i - 1], 5.0) << i;
    EXPECT_TRUE(Boot_().redPoint->activeSelf());
}

}  // namespace
}  // namespace boottest
