/*
 * Follows a local notification from the pause that schedules it to its delivery or its cancelling
 * on resume. The BridgeGame hooks read the fixture's fields, so a test sets the conditions by
 * assigning to them. Two clocks are involved: the fixture's own one decides how far away the
 * return is, and the app's manual clock brings the notification due. Delivered notifications are
 * collected in a list instead of reaching the desktop. The last two tests cover the desktop
 * command's arguments and the request for the system settings.
 */
#include <gtest/gtest.h>

#include "BridgeTest.h"
#include "core/settings/GameInnerSetting.h"
#include "engine/core/app/Clock.h"
#include "engine/host/LocalNotifications.h"
#include "online/bridge/BridgeGame.h"

namespace bridgetest {
namespace {

using engine::host::LocalNotifications;
using engine::host::NotificationState;

class NotificationTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        record.OMState = 1;
        record.TarrowBackTime = 50000;
        // The hooks capture this and look at the fields on every call, so later changes take
        // effect without installing them again.
        BridgeGame::Install({[this] { return initOver; }, [this] { return &record; }, [this] { return clock; }, {}});
        LocalNotifications::SetDeliverer([this](const engine::host::LocalNotification& n) {
            shown.push_back(n);
            return true;
        });
    }

    // The step after the change gives the game a frame to react before the records are read.
    void Pause() {
        app_->SetPaused(true);
        Step();
    }
    void Resume() {
        app_->SetPaused(false);
        Step();
    }
    const auto& Records() { return LocalNotifications::Instance().Records(); }

public:
    // Public because the condition table's lambdas reach these through a NotificationTest
    // reference, which protected access would not allow from a derived test class.
    bool initOver = true;
    GameSystemInfo record;
    // 50000 - 3600 = 46400, one hour before the return time set above.
    double clock = 50000.0 - 3600.0;
    std::vector<engine::host::LocalNotification> shown;
};

TEST_F(NotificationTest, TheTarrowsReturnIsNotifiedAtItsTimeAndCancelledOnReturn) {
    Pause();
    ASSERT_EQ(1u, Records().size());
    const auto& scheduled = Records()[0];
    EXPECT_EQ(3600, scheduled.dueAt - scheduled.scheduledAt);
    EXPECT_EQ(Doc(31), scheduled.notification.title);
    EXPECT_EQ(Doc(32), scheduled.notification.text);
    EXPECT_EQ("Ticker", scheduled.notification.ticker);
    EXPECT_EQ("app_icon", scheduled.notification.largeIcon);
    EXPECT_TRUE(scheduled.notification.sound && scheduled.notification.vibrate && scheduled.notification.lights);
    EXPECT_GE(scheduled.notification.id, 0);

    // The game keeps stepping in the background; the notification shows once its time has come.
    app_->manualClock()->Advance(3599.0);
    // One second short of the hour nothing may show yet; the next second brings it due.
    Step();
    EXPECT_TRUE(shown.empty());
    app_->manualClock()->Advance(1.0);
    Step(2);
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(NotificationState::Delivered, Records()[0].state);

    Pause();
    Resume();
    // The delivered record stays in the list, so the second pause's notification is at index 1.
    EXPECT_EQ(NotificationState::Cancelled, Records()[1].state) << "cancelled when the game comes back";
    // 4000 s is beyond the 3600 s delay, so a cancelled notification that was still alive would
    // show now.
    app_->manualClock()->Advance(4000.0);
    Step();
    EXPECT_EQ(1u, shown.size());
}

TEST_F(NotificationTest, NothingIsScheduledUnlessEveryConditionHolds) {
    // Each row breaks a single condition and leaves the others as the loop set them.
    struct Case {
        const char* what;
        std::function<void(NotificationTest&)> change;
    };
    // The time rows leave 0.5, -1 and 0 seconds to go, and none of these is enough to schedule.
    const std::vector<Case> cases{
        {"start-up not finished", [](NotificationTest& t) { t.initOver = false; }},
        {"notifications switched off", [](NotificationTest&) { GameInnerSetting::Instance().notification(false); }},
        {"old man idle", [](NotificationTest& t) { t.record.OMState = 0; }},
        {"old man after the visit", [](NotificationTest& t) { t.record.OMState = 3; }},
        {"return in half a second", [](NotificationTest& t) { t.clock = 50000.0 - 0.5; }},
        {"return already past", [](NotificationTest& t) { t.clock = 50001.0; }},
        {"clock frozen at the return", [](NotificationTest& t) { t.clock = 50000.0; }},
    };
    for (const Case& c : cases) {
        // Everything is put back to a state that does schedule, so an empty list can only come
        // from the row's own change.
        initOver = true;
        record.OMState = 2;
        clock = 50000.0 - 3600.0;
        GameInnerSetting::Instance().notification(true);
        c.change(*this);
        // Removes what earlier pauses left, since the check below expects no records at all.
        LocalNotifications::Instance().Clear();
        Pause();
        EXPECT_TRUE(Records().empty()) << c.what;
        // Leaves the paused state, so that the next row's Pause is a real change again.
        Resume();
    }
    // And with them all holding, the resting old man's return is scheduled.
    initOver = true;
    // The same values as in the loop, but with nothing broken. Without this check the rows would
    // also pass if scheduling never worked.
    record.OMState = 2;
    clock = 50000.0 - 3600.0;
    GameInnerSetting::Instance().notification(true);
    Pause();
    EXPECT_EQ(1u, Records().size());
}

TEST_F(NotificationTest, TheDesktopServiceGetsTitleAndTextAsPlainArguments) {
    engine::host::LocalNotification n;
    n.title = "--help";
    n.text = "$(rm -rf ~)";
    n.largeIcon = "app_icon";
    const std::vector<std::string> args = LocalNotifications::NotifySendArguments(n);
    // The "--" ends the options, so the title "--help" is shown as text. The body stays one
    // argument, exactly as written, with no shell to expand it.
    const std::vector<std::string> expected{"--app-name=Woodcarver", "--icon=app_icon", "--", "--help", "$(rm -rf ~)"};
    EXPECT_EQ(expected, args);
}

TEST_F(NotificationTest, TheSettingsScreenAsksForTheSystemSettingsOnlyWhenNotAllowed) {
    host_->Answer("IsAllowedNotification", true);
    Notifications().SetAllowedNotification();
    EXPECT_TRUE(host_->CallsOf("jumpToNotificationSettingIfNeed").empty());
    host_->Answer("IsAllowedNotification", false);
    Notifications().SetAllowedNotification();
    Notifications().InitNotification();
    // One request comes from SetAllowedNotification and one from InitNotification, both made while
    // the host says no.
    EXPECT_EQ(2u, host_->CallsOf("jumpToNotificationSettingIfNeed").size());
}

}  // namespace
}  // namespace bridgetest
