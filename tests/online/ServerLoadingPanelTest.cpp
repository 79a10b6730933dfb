/*
 * Checks how long the server loading panel lives, which of its two callbacks run and in what
 * order. A test opens the panel with a record whose callbacks append to one shared trace, moves
 * game time forward by stepping frames, and then looks at the panel or the trace. The waits stop a
 * quarter of a second before a deadline and then go a quarter past it, so a timer that is off by
 * more than that shows up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OnlineTest.h"
#include "engine/core/app/Time.h"
#include "engine/ui/graphics/Text.h"
#include "framework/manager/KUIManager.h"
#include "framework/manager/UIMgr.h"
#include "online/server/ServerLoadingPanel.h"

namespace onlinetest {
namespace {

class ServerLoadingPanelTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // Scaled steps are capped at a third of a second, so a quarter keeps
        // game time equal to the clock.
        app_->manualClock()->SetFrameDelta(0.25);
    }

    // A duration of zero leaves the panel its own limit, thirty seconds in the first test. Both
    // callbacks write into trace_, so the order of its entries is the order of the calls.
    std::shared_ptr<ServerLoadingPanelData> Record(const std::string& name, int duration = 0) {
        auto data = std::make_shared<ServerLoadingPanelData>();
        data->duration = duration;
        data->callback = [this, name] { trace_.push_back(name + " callback"); };
        data->timeoutCallback = [this, name] { trace_.push_back(name + " timeout"); };
        return data;
    }

    static ServerLoadingPanel* Open(const std::shared_ptr<ServerLoadingPanelData>& data) {
        return UIMgr::OpenPanel<ServerLoadingPanel>(UILevel::AlwayTop, data);
    }

    static bool Visible() {
        const ServerLoadingPanel* panel = UIMgr::GetPanel<ServerLoadingPanel>();
        return panel && panel->gameObject()->activeInHierarchy();
    }

    // Steps whole frames until that much game time has passed since now.
    void Wait(double seconds) {
        // The tolerance below keeps a rounding error from costing an extra frame: Wait(0.5) is two
        // steps of a quarter second.
        const double until = engine::Time::TimeAsDouble() + seconds;
        while (engine::Time::TimeAsDouble() < until - 1e-9) app_->Step();
    }

    std::vector<std::string> trace_;
};

TEST_F(ServerLoadingPanelTest, ClosesItselfAfterThirtySecondsRunningTheTimeOutThenTheCallback) {
    ASSERT_TRUE(Open(Record("first")));
    ASSERT_TRUE(Visible());
    EXPECT_EQ(static_cast<int>(UILevel::AlwayTop), UIMgr::GetPanel<ServerLoadingPanel>()->UILayerType());
    // 119 frames reach 29.75 seconds. Two more reach 30.25, past the limit, and one further frame
    // lets the closing finish.
    Wait(29.75);
    EXPECT_TRUE(Visible());
    EXPECT_TRUE(trace_.empty());
    Wait(0.5);
    app_->Step();
    EXPECT_FALSE(Visible());
    EXPECT_EQ(nullptr, UIMgr::GetPanel<ServerLoadingPanel>()) << "closed, not hidden";
    EXPECT_EQ((std::vector<std::string>{"first timeout", "first callback"}), trace_);
}

TEST_F(ServerLoadingPanelTest, HiddenBeforeItsTimeOnlyTheCallbackRuns) {
    ASSERT_TRUE(Open(Record("first")));
    Wait(5);
    UIMgr::HidePanel<ServerLoadingPanel>();
    EXPECT_FALSE(Visible());
    EXPECT_EQ(std::vector<std::string>{"first callback"}, trace_);
    Wait(60);
    EXPECT_EQ(std::vector<std::string>{"first callback"}, trace_) << "the time-out never runs";
}

TEST_F(ServerLoadingPanelTest, OpeningItAgainWhileVisibleKeepsTheFirstTimerAndRecord) {
    ASSERT_TRUE(Open(Record("first")));
    Wait(20);
    // The second record is ignored whole, so its name never enters the trace. A timer restarted
    // here would run until 50 seconds, yet the panel is gone soon after 30.
    Open(Record("second"));
    Wait(9.75);
    EXPECT_TRUE(Visible());
    Wait(0.5);
    app_->Step();
    EXPECT_FALSE(Visible());
    EXPECT_EQ((std::vector<std::string>{"first timeout", "first callback"}), trace_);
}

TEST_F(ServerLoadingPanelTest, ShowingItAgainStartsAFreshTimerWithTheNewRecord) {
    ASSERT_TRUE(Open(Record("first")));
    Wait(10);
    UIMgr::HidePanel<ServerLoadingPanel>();
    // The new limit counts from this opening: 5 lies between the checks at 4.75 and 5.25. The
    // first record's callback already ran when the panel was hidden, so it heads the trace.
    ASSERT_TRUE(Open(Record("second", 5)));
    Wait(4.75);
    EXPECT_TRUE(Visible());
    Wait(0.5);
    app_->Step();
    EXPECT_FALSE(Visible());
    EXPECT_EQ((std::vector<std::string>{"first callback", "second timeout", "second callback"}), trace_);
}

TEST_F(ServerLoadingPanelTest, ShowsTheRecordsTextOrKeepsTheTemplates) {
    auto data = Record("first");
    data->text = "Signing in";
    ServerLoadingPanel* panel = Open(data);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->content);
    EXPECT_EQ("Signing in", panel->content->text());
    // Closing discards the panel, so the next opening shows the template's "..." and not the text
    // set above.
    UIMgr::ClosePanel<ServerLoadingPanel>();
    app_->Step();

    panel = UIMgr::OpenPanel<ServerLoadingPanel>(UILevel::AlwayTop);
    ASSERT_TRUE(panel);
    EXPECT_EQ("...", panel->content->text());
    ASSERT_TRUE(panel->mData) << "opened without a record it makes an empty one";
    Wait(30.25);
    app_->Step();
    EXPECT_FALSE(Visible());
}

TEST_F(ServerLoadingPanelTest, TheTimeOutRunsInGameTime) {
    ASSERT_TRUE(Open(Record("first", 2)));
    app_->time().SetTimeScale(0.0f);
    // Forty frames are ten seconds of clock against a limit of two, while game time stands still.
    // Wait would never return here, because it loops until game time moves.
    app_->StepFrames(40);
    EXPECT_TRUE(Visible());
    app_->time().SetTimeScale(1.0f);
    Wait(2.25);
    app_->Step();
    EXPECT_FALSE(Visible());
}

TEST_F(ServerLoadingPanelTest, ARestartThatDestroysTheOverlayStopsItsTimer) {
    ASSERT_TRUE(Open(Record("first")));
    Wait(1);
    KUIManager::UnInit();
    app_->Step();
    // Goes well past the thirty-second limit: neither callback may run once the overlay is gone.
    Wait(40);
    EXPECT_TRUE(trace_.empty());
    EXPECT_FALSE(ServerLoadingPanel::delayTween);
}

}  // namespace
}  // namespace onlinetest
