/*
 * Drives the account binding widget through the booted game: a guest start, a tap on an identity
 * button, a scripted sign-in from the host's dialogs, then a wait until the stored preferences or
 * a message box show the outcome. Success is judged by the preferences, because the next start
 * signs in from them, and by the player's UID staying the same. The real-name rules are switched
 * off, so a guest reaches the game without the form. Sign-ins have to be queued before the tap
 * that uses them.
 */
#include <gtest/gtest.h>

#include "RealNameFixture.h"
#include "engine/io/PreferenceStore.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/message/MessageTips.h"
#include "core/settings/GameSetting.h"
#include "framework/manager/UIMgr.h"
#include "online/binding/BindingAccount.h"
#include "online/bridge/ChannelType.h"
#include "online/server/ServerLoadingPanel.h"
#include "online/server/ServerManager.h"

namespace realnametest {
namespace {

// Text numbers, turned into the expected wording by Doc, so the tests compare with the game's own
// texts.
constexpr int kTakenDoc = 867;
constexpr int kBoundDoc = 871;
// Values of the "loginType" preference: a guest start leaves 2, and a successful binding through
// account1 replaces it with 1.
constexpr int kLoginAccount = 2;
constexpr int kLoginQQ = 1;

// A button counts only when its parents are active too, so one inside a hidden widget is not
// shown. A null reference gives false.
bool Shown(const engine::Ref<engine::Button>& button) {
    return button && button->gameObject()->activeInHierarchy();
}

class BindingFlowTest : public RealNameFixture {
protected:
    void SetUp() override {
        // The base turns the real-name rule on, so it runs first and the override follows. Both
        // come before the server starts, since it is built from settings_.
        RealNameFixture::SetUp();
        // Binding is for everyone; the rules stay out of the way here.
        settings_.playTime.realNameRequired = false;
        StartClockedServer();
    }
    // A first run as the device's guest, up to the started game.
    int GuestStarted() {
        // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand
        // in a function that returns int. After a failed start this gives 0 when there is no
        // ServerManager, which the caller's check for a UID above 0 catches.
        EXPECT_TRUE(BootToButtons());
        Tap(Boot_().GuestButton);
        EXPECT_TRUE(WaitStarted());
        return ServerManager::Instance() ? ServerManager::Instance()->UID : 0;
    }
    BindingAccount* OpenWidget() { return BindingAccount::Open(Boot_().transform()); }
    engine::PreferenceStore& Preferences() { return engine::PreferenceStore::Default(); }
};

TEST_F(BindingFlowTest, ABoundGuestIsSignedInWithTheIdentityFromTheNextStart) {
    const int uid = GuestStarted();
    ASSERT_GT(uid, 0);
    BindingAccount* widget = OpenWidget();
    ASSERT_TRUE(widget);
    // The desktop build's channel offers WeChat and QQ only.
    EXPECT_TRUE(Shown(widget->account0));
    EXPECT_TRUE(Shown(widget->account1));
    for (const auto* hidden : {&widget->account2, &widget->account3, &widget->account4, &widget->account5}) {
        EXPECT_FALSE(Shown(*hidden));
    }

    int successes = 0;
    // Kept in a variable because registering and unregistering must name the same handler. It
    // writes to the local counter, so it has to be unregistered while that counter still exists.
    const OnEvent counted([&successes](int, const engine::Payload&) { ++successes; });
    KEventSystem::RegisterEvent(GameSystemEvents::BindingAccountSuc, counted);
    dialogs_->signIns.push_back(engine::host::SignInCredentials{"woodfan", "sawdust-7"});
    Tap(widget->account1);
    // Binding takes several frames and a server answer, so the test pumps until the stored kind
    // changes from the guest's 2 to 1.
    ASSERT_TRUE(Pump([this] { return Preferences().GetInt("loginType", -1) == kLoginQQ; }));
    KEventSystem::UnRegisterEvent(GameSystemEvents::BindingAccountSuc, counted);
    EXPECT_EQ(1, successes);
    EXPECT_EQ(kLoginQQ, Preferences().GetInt("lastloginType", -1));
    EXPECT_FALSE(Preferences().GetString("openid").empty());
    EXPECT_EQ("woodfan", Preferences().GetString("nickName")) << "QQ keeps the host's nickname";
    EXPECT_TRUE(Pump([this] {
        return MessageTips::MessageTipsInstance() && MessageTips::MessageTipsInstance()->CurShowTips() == Doc(kBoundDoc);
    })) << "no toast";
    EXPECT_EQ(uid, ServerManager::Instance()->UID) << "the running game keeps its player";
    EXPECT_FALSE(log_.Contains("sawdust-7"));
    EXPECT_FALSE(log_.Contains(Preferences().GetString("openid"))) << "the identity token was logged";

    // The user folder is unchanged, so this start finds the openid and login type just stored. No
    // sign-in is queued for it.
    Boot();
    ASSERT_TRUE(WaitStarted()) << "the bound identity is replayed";
    EXPECT_EQ(uid, ServerManager::Instance()->UID);
    EXPECT_EQ(0, dialogs_->signInsAsked) << "the replay asks the host nothing";
}

TEST_F(BindingFlowTest, AnIdentityThatBelongsToAnotherPlayerIsRefused) {
    // Two user folders play two devices against one server. The first binds the identity to its
    // own guest, so when the second offers the same credentials the server already knows them
    // under another player.
    userFolder_ = "owner";
    GuestStarted();
    dialogs_->signIns.push_back(engine::host::SignInCredentials{"woodfan", "sawdust-7"});
    Tap(OpenWidget()->account1);
    ASSERT_TRUE(Pump([this] { return Preferences().GetInt("loginType", -1) == kLoginQQ; }));
    Shutdown();

    userFolder_ = "other-device";
    GuestStarted();
    // Read before the attempt, so the last check can show that the refusal changed nothing.
    const std::string storedOpenId = Preferences().GetString("openid");
    dialogs_->signIns.push_back(engine::host::SignInCredentials{"woodfan", "sawdust-7"});
    Tap(OpenWidget()->account1);
    ASSERT_TRUE(WaitForBox(Doc(kTakenDoc)));
    EXPECT_EQ(kLoginAccount, Preferences().GetInt("loginType", -1)) << "a refusal leaves the stored sign-in";
    EXPECT_EQ(storedOpenId, Preferences().GetString("openid"));
}

TEST_F(BindingFlowTest, TheGooglePlayBuildBindsGoogleOrFacebookAndTheOverlayGoesAtOnce) {
    struct Case {
        const char* name;
        // A pointer to member lets one loop tap a different button of each newly opened widget.
        engine::Ref<engine::Button> BindingAccount::*button;
        int storedKind;
    };
    const Case cases[] = {{"Google", &BindingAccount::account4, 4}, {"Facebook", &BindingAccount::account5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        userFolder_ = std::string("user-") + c.name;
        const int uid = GuestStarted();
        // Set after the guest start and before the widget opens, since the channel decides which
        // buttons it offers.
        GameSetting::Instance()->channelType = static_cast<int>(ChannelType::GooglePlay);
        BindingAccount* widget = OpenWidget();
        ASSERT_TRUE(widget);
        EXPECT_FALSE(Shown(widget->account0));
        EXPECT_FALSE(Shown(widget->account1));
        EXPECT_TRUE(Shown(widget->account4));
        EXPECT_TRUE(Shown(widget->account5));
        dialogs_->signIns.push_back(engine::host::SignInCredentials{std::string("fan-") + c.name, "sawdust-7"});
        Tap(widget->*c.button);
        ASSERT_TRUE(Pump([this, &c] { return Preferences().GetInt("loginType", -1) == c.storedKind; }));
        EXPECT_EQ(std::string("fan-") + c.name, Preferences().GetString("nickName"));
        // No panel at all is as good as a hidden one, so null passes too.
        const ServerLoadingPanel* overlay = UIMgr::GetPanel<ServerLoadingPanel>();
        EXPECT_FALSE(overlay && overlay->gameObject()->activeInHierarchy()) << "the overlay is gone";
        app_->StepFrames(5);
        EXPECT_EQ(nullptr, Box()) << "no time-out box follows";

        Boot();
        ASSERT_TRUE(WaitStarted()) << "the bound identity is replayed";
        EXPECT_EQ(uid, ServerManager::Instance()->UID);
        // The game is closed before the next case switches to another user folder, which gives
        // that case a guest and preferences of its own.
        Shutdown();
    }
}

TEST_F(BindingFlowTest, CloseHidesTheWidgetAndOpeningAgainShowsTheSameOne) {
    GuestStarted();
    BindingAccount* widget = OpenWidget();
    ASSERT_TRUE(widget);
    Tap(widget->chooseClose);
    EXPECT_FALSE(widget->gameObject()->activeSelf());
    // The same pointer shows that closing only deactivates the widget and that Open finds it again
    // instead of building a second one.
    EXPECT_EQ(widget, OpenWidget());
    EXPECT_TRUE(widget->gameObject()->activeSelf());
}

}  // namespace
}  // namespace realnametest
