// The settings panel over the whole game: what it shows of the player and
// the build, the switches saved at once and kept across a restart, the
// sign-in kind's layout, the store and support pages, and sign-out.
#include <string>
#include <vector>

#include "SettingsTest.h"
#include "core/audio/AudioManager.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/GameSetting.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/UrlOpener.h"
#include "engine/ui/rect/RectTransform.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "online/bridge/ChannelType.h"
#include "online/server/ServerManager.h"
#include "engine/core/data/ComponentRegistry.h"
#include "engine/core/data/Resources.h"
#include "framework/manager/UIMgr.h"
#include "framework/panel/UIElement.h"
#include "screens/settings/ReviewBuildSettings.h"

namespace settingstest {
namespace {

// The document id of the question asked before signing out.
constexpr int kSignOutDoc = 852;

// The store the game itself reads, so a value written here is seen by the panel at its next
// refresh.
engine::PreferenceStore& Preferences() { return engine::PreferenceStore::Default(); }

// A button without a RectTransform gives the zero vector, which fails the checks on the height of
// -202.
engine::Vector2 PositionOf(const engine::Ref<engine::Button>& button) {
    auto* rect = dynamic_cast<engine::RectTransform*>(button->transform());
    return rect ? rect->anchoredPosition() : engine::Vector2{};
}

// Looks at the object's own flag, not at its parents'. A missing component counts as not shown.
bool Shown(const engine::Component* component) { return component && component->gameObject()->activeSelf(); }

// Stands for the binding element where the game has no template of its own for it.
class StandInBinding : public UIElement {
public:
    // The same name as in the template below.
    std::string ComponentName() const override { return "BindingAccount"; }
};

// The second component's type is the name under which the test registers StandInBinding, and the
// two must match for the element to be built.
constexpr const char* kStandInBinding = R"({
  "name": "BindingAccount", "layer": "UI",
  "components": [{"type": "RectTransform"}, {"type": "StandInBinding"}]
})";

class SettingPanelTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // Records each address instead of opening it, and returns true to report success. The
        // handler that was there before is kept for TearDown.
        previousOpener_ = engine::UrlOpener::SetHandler([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The recording handler captures this fixture, so it has to be replaced before the fixture
        // goes away.
        engine::UrlOpener::SetHandler(std::move(previousOpener_));
        SettingsTest::TearDown();
    }

    // The five switches in the panel's order with what each stands for.
    struct Switch {
        // The name labels a failure in the trace and plays no part in the checks.
        const char* name;
        // Pointers to members let the same table serve the panel of each new start, where pointers
        // to the toggles would go stale.
        engine::Ref<engine::Toggle> SettingPanel::*toggle;
        bool (GameInnerSetting::*stored)() const;
        // The quotes are part of the text searched for, so a key cannot be matched by the tail of
        // a longer one.
        const char* fileKey;
    };
    static std::vector<Switch> Switches() {
        return {{"voice-over", &SettingPanel::tips1Toggle, &GameInnerSetting::voiceOverSwitch, "\"VoiceOverSwitch\""},
                {"captions", &SettingPanel::tips2Toggle, &GameInnerSetting::voiceOverTips, "\"VoiceOverTips\""},
                {"notifications", &SettingPanel::tips3Toggle, &GameInnerSetting::notification, "\"Notification\""},
                {"music", &SettingPanel::tips4Toggle, &GameInnerSetting::bgmSwitch, "\"BGMSwitch\""},
                {"sound", &SettingPanel::tips5Toggle, &GameInnerSetting::audioSwitch, "\"AudioSwitch\""}};
    }
    // Clicks each switch and checks that the value is in the file at once.
    void ClickEverySwitchTo(SettingPanel& panel, bool value) {
        for (const Switch& s : Switches()) {
            SCOPED_TRACE(s.name);
            engine::Toggle* toggle = (panel.*s.toggle).Get();
            ASSERT_TRUE(toggle);
            // The switch must start on the opposite side, or the checks below would hold without
            // the click having done anything.
            ASSERT_NE(value, toggle->isOn());
            toggle->SetIsOn(value);
            EXPECT_EQ(value, (GameInnerSetting::Instance().*s.stored)());
            const std::string file = SettingsFile();
            // Looks for the key and its value as they stand in the file, with no space between,
            // such as "BGMSwitch":false.
            EXPECT_NE(std::string::npos, file.find(std::string(s.fileKey) + ":" + (value ? "true" : "false")))
                << file;
        }
    }
    // Compares three places that have to agree: the panel's toggles, the stored settings and the
    // audio manager.
    void ExpectEverySwitch(SettingPanel& panel, bool value) {
        for (const Switch& s : Switches()) {
            SCOPED_TRACE(s.name);
            EXPECT_EQ(value, (panel.*s.toggle)->isOn());
            EXPECT_EQ(value, (GameInnerSetting::Instance().*s.stored)());
        }
        ASSERT_TRUE(AudioManager::Instance());
        // Muting is the inverse of the switch: music on means MusicMute is false. The helper
        // passes one value for all switches, so both channels are expected alike.
        EXPECT_EQ(!value, AudioManager::Instance()->MusicMute());
        EXPECT_EQ(!value, AudioManager::Instance()->ShotMute());
    }
    // A returning player's next start, through the stored sign-in.
    SettingPanel* Restart() {
        // Boots again without clearing what is stored, so both the sign-in and the settings come
        // from the last run. Panels obtained before this call belong to the earlier game.
        Boot();
        EXPECT_TRUE(WaitStarted());
        return OpenSettings();
    }

    // The addresses in the order they were asked for. Comparing the whole list also catches a page
    // opened twice.
    std::vector<std::string> opened_;
    // The handler found at SetUp, moved back in TearDown.
    engine::UrlOpener::Handler previousOpener_;
};

TEST_F(SettingPanelTest, ShowsTheSignedInGuestTheChannelAndTheVersion) {
    const int uid = StartAsGuest();
    SettingPanel* panel = OpenSettings();
    ASSERT_TRUE(panel);
    EXPECT_EQ("UID: " + std::to_string(uid), panel->playerUID->text());
    EXPECT_EQ("Guest login", panel->playerNameText->text());
    EXPECT_EQ(GameSetting::Instance()->Version, panel->versionText->text());
    // 0 is the channel the test game starts with.
    EXPECT_EQ(ChannelTypeName(0), panel->channelText->text());
    EXPECT_EQ(GameInnerSetting::Instance().LanguageString(), panel->languageName->text());
    EXPECT_TRUE(Shown(panel->loginType.Get()));
    ASSERT_TRUE(panel->loginType->sprite());
    EXPECT_TRUE(Shown(panel->cDKEYBtn.Get()));
    // The chooser and the credits are part of the panel from the start but stay hidden until their
    // buttons are pressed.
    EXPECT_FALSE(Shown(panel->choosePanel.Get()));
    EXPECT_FALSE(Shown(panel->makerList.Get()));
}

TEST_F(SettingPanelTest, OnlyGuestsAndAccountsSeeTheBindingButtonBesideSignOut) {
    struct Case {
        int loginType;
        bool binding;
        bool icon;
    };
    // Of these values, 2, the one a guest sign-in stores, is alone in showing the binding button.
    // 7 and -1 have no icon either.
    const Case cases[] = {{0, false, true}, {1, false, true}, {2, true, true},   {3, false, true},
                          {4, false, true}, {5, false, true}, {7, false, false}, {-1, false, false}};
    StartAsGuest();
    SettingPanel* panel = OpenSettings();
    ASSERT_TRUE(panel);
    for (const Case& c : cases) {
        SCOPED_TRACE("loginType " + std::to_string(c.loginType));
        // The kind is changed in the store and the panel refreshed, which spares a sign-in for
        // each case.
        Preferences().SetInt("loginType", c.loginType);
        panel->Refresh();
        EXPECT_EQ(c.binding, Shown(panel->bindingBtn.Get()));
        EXPECT_EQ(c.icon, Shown(panel->loginType.Get()));
        const engine::Vector2 signOut = PositionOf(panel->logoutBtn);
        // Two buttons stand side by side at -110 and 110. When the binding button is hidden,
        // sign-out moves to the middle at 0, and the height stays at -202.
        EXPECT_FLOAT_EQ(c.binding ? 110.0f : 0.0f, signOut.x);
        EXPECT_FLOAT_EQ(-202.0f, signOut.y);
        if (c.binding) {
            EXPECT_FLOAT_EQ(-110.0f, PositionOf(panel->bindingBtn).x);
            EXPECT_FLOAT_EQ(-202.0f, PositionOf(panel->bindingBtn).y);
        }
    }
}

TEST_F(SettingPanelTest, EverySwitchIsSavedAtOnceAndHoldsAcrossARestart) {
    StartAsGuest();
    SettingPanel* panel = OpenSettings();
    ASSERT_TRUE(panel);
    // A first start has everything on. ClickEverySwitchTo depends on this, as it refuses a switch
    // that already has the wanted value.
    ExpectEverySwitch(*panel, true);

    ClickEverySwitchTo(*panel, false);
    // Checked before any frame is run or the game restarts, so the mute has to come from the click
    // itself.
    EXPECT_TRUE(AudioManager::Instance()->MusicMute()) << "the music is muted at once";
    EXPECT_TRUE(AudioManager::Instance()->ShotMute()) << "the sounds are muted at once";

    // The old panel went with the old game, so the pointer must be replaced before it is used
    // again.
    panel = Restart();
    ASSERT_TRUE(panel);
    ExpectEverySwitch(*panel, false);

    // The way back is tested too: a load that always gave false would pass the first restart but
    // not this one.
    ClickEverySwitchTo(*panel, true);
    panel = Restart();
    ASSERT_TRUE(panel);
    ExpectEverySwitch(*panel, true);
}

TEST_F(SettingPanelTest, ANotificationSwitchTheSystemForbidsIsWrittenOffWhenThePanelShows) {
    // The host is set before the game starts, so notifications are already forbidden when the
    // panel first shows.
    SetHost(0, false);
    StartAsGuest();
    // Starting the game leaves the stored value on. It is opening the panel that writes it off.
    ASSERT_TRUE(GameInnerSetting::Instance().notification());
    SettingPanel* panel = OpenSettings();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->tips3Toggle->isOn());
    EXPECT_FALSE(GameInnerSetting::Instance().notification());

    // Switching it on asks the host to open the system's settings; the switch stays on.
    log_.Clear();
    panel->tips3Toggle->SetIsOn(true);
    EXPECT_TRUE(GameInnerSetting::Instance().notification());
    // The log was cleared just before the click, so this line can come from nothing earlier.
    EXPECT_TRUE(log_.Contains("no notification settings to open")) << "the host was not asked";
}

TEST_F(SettingPanelTest, TheReviewButtonOpensTheChannelsStorePageAndGiftCodesHideOnTheAppStore) {
    struct Case {
        ChannelType channel;
        std::string_view page;
        bool giftCodes;
    };
    // The App Store alone hides the gift codes, and HuaWei shares the page of TapTap.
    const Case cases[] = {{ChannelType::AppStore, kAppStoreReviewUrl, false},
                          {ChannelType::GooglePlay, kGooglePlayReviewUrl, true},
                          {ChannelType::TapTap, kTapTapReviewUrl, true},
                          {ChannelType::HuaWei, kTapTapReviewUrl, true}};
    StartAsGuest();
    SettingPanel* panel = OpenSettings();
    ASSERT_TRUE(panel);
    for (const Case& c : cases) {
        SCOPED_TRACE(ChannelTypeName(static_cast<int>(c.channel)));
        // The channel is changed in the running game; the refresh makes the panel read it again.
        GameSetting::Instance()->channelType = static_cast<int>(c.channel);
        panel->Refresh();
        EXPECT_EQ(c.giftCodes, Shown(panel->cDKEYBtn.Get()));
        EXPECT_EQ(ChannelTypeName(static_cast<int>(c.channel)), panel->channelText->text());
        // Emptied so that the comparison below sees the pages of this press alone.
        opened_.clear();
        Press(panel->commentBtn.Get());
        EXPECT_EQ(std::vector<std::string>{std::string(c.page)}, opened_);
    }
}

TEST_F(SettingPanelTest, SupportOpensTheSupportPageAndTheMarkerFollowsReplies) {
    StartAsGuest();
    SettingPanel* panel = OpenSettings();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(Shown(panel->redPoint.Get()));
    Press(panel->supportBtn.Get());
    EXPECT_EQ(std::vector<std::string>{kSupportAddress}, opened_);

    // The event carries whether there is a reply to read. No frame is run before the check, so the
    // panel has to react while the event is being sent.
    KEventSystem::SendEvent(GameSystemEvents::ChackFeedbackRedpoint, {true});
    EXPECT_TRUE(Shown(panel->redPoint.Get()));
    KEventSystem::SendEvent(GameSystemEvents::ChackFeedbackRedpoint, {false});
    EXPECT_FALSE(Shown(panel->redPoint.Get()));
}

TEST_F(SettingPanelTest, ASuccessfulBindingRefreshesThePanel) {
    StartAsGuest();
    SettingPanel* panel = OpenSettings();
    ASSERT_TRUE(panel);
    // Without this the later check could pass on a button that was never there.
    ASSERT_TRUE(Shown(panel->bindingBtn.Get()));
    // What the binding stores before it announces itself: the bound kind.
    Preferences().SetInt("loginType", 0);
    Preferences().SetString("nickName", "Linked friend");
    // The event carries no data, so the panel has to read the new kind and name from the store.
    // Both must therefore be written before it is sent.
    KEventSystem::SendEvent(GameSystemEvents::BindingAccountSuc, {});
    EXPECT_FALSE(Shown(panel->bindingBtn.Get()));
    EXPECT_EQ("Linked friend", panel->playerNameText->text());
    // Sign-out moves from 110 back to the middle once the binding button is gone.
    EXPECT_FLOAT_EQ(0.0f, PositionOf(panel->logoutBtn).x);
}

TEST_F(SettingPanelTest, TheBindingButtonShowsTheBindingByNameAndASuccessHidesIt) {
    StartAsGuest();
    // Registered before the panel can ask for the template, which names this type.
    engine::ComponentRegistry::Register<StandInBinding>("StandInBinding");
    if (!app_->resources().Locate(SettingPanel::kBindingTemplate)) {
        ASSERT_TRUE(app_->resources().AddTemplate(std::string(SettingPanel::kBindingTemplate), kStandInBinding));
    }
    SettingPanel* panel = OpenSettings();
    ASSERT_TRUE(panel);
    // The binding may be a screen held by UIMgr or an element under the settings panel, so both
    // are searched by name, the screen first. If neither is found it counts as hidden, which is
    // the state before the first press.
    const auto bindingShown = [panel] {
        if (UIPanel* screen = UIMgr::GetPanel(std::string(SettingPanel::kBindingName))) {
            return screen->gameObject()->activeSelf();
        }
        engine::Transform* element = panel->transform()->Find(SettingPanel::kBindingName);
        return element && element->gameObject()->activeSelf();
    };
    EXPECT_FALSE(bindingShown());
    Press(panel->bindingBtn.Get());
    EXPECT_TRUE(bindingShown());

    KEventSystem::SendEvent(GameSystemEvents::BindingAccountSuc, {});
    app_->StepFrames(1);
    EXPECT_FALSE(bindingShown());
    // Shown again, it is the same element.
    engine::GameObject* first = panel->bindingAccount.Get();
    Press(panel->bindingBtn.Get());
    EXPECT_TRUE(bindingShown());
    // Comparing addresses shows that the second press brings back the hidden element instead of
    // building another.
    EXPECT_EQ(first, panel->bindingAccount.Get());
}

TEST_F(SettingPanelTest, SignOutForgetsTheStoredSignInAndRestartsIntoTheSignInButtons) {
    StartAsGuest();
    SettingPanel* panel = OpenSettings();
    ASSERT_TRUE(panel);
    // Kept so that a cancelled sign-out can be shown to leave it alone.
    const std::string openid = Preferences().GetString("openid");

    Press(panel->logoutBtn.Get());
    EXPECT_EQ(Doc(kSignOutDoc), MessageText());
    AnswerMessage(false);
    // 2 is the guest kind. The fallback of -1 differs from it, so a key that had been removed
    // would fail here.
    EXPECT_EQ(2, Preferences().GetInt("loginType", -1)) << "cancelled: nothing forgotten";
    EXPECT_EQ(openid, Preferences().GetString("openid"));

    Press(panel->logoutBtn.Get());
    AnswerMessage(true);
    // The fallbacks here and on the next check differ from the expected values. Sign-out therefore
    // has to overwrite the entries, because a removed key would read as 0 or "unset".
    EXPECT_EQ(-1, Preferences().GetInt("loginType", 0));
    EXPECT_EQ("", Preferences().GetString("openid", "unset"));
    // Cleared after the answer, so the message looked for below must be written during the
    // restart.
    log_.Clear();
    ASSERT_TRUE(WaitRestarted());
    EXPECT_TRUE(log_.Contains("signed out")) << "the host was told";
    EXPECT_EQ(1, UIRoot::Instance()->restartGame) << "the restart skips the health advice";
    ASSERT_TRUE(Pump([this] { return ButtonsShown(); })) << "no sign-in buttons after the sign-out";
    // The game stands at the sign-in buttons and has not gone on into play by itself.
    EXPECT_NE(UIRoot::kStarted, UIRoot::Instance()->LoginState);
    // The last kind has a key of its own, which sign-out leaves in place, as it does the nickname.
    EXPECT_EQ(2, Preferences().GetInt("lastloginType", -1)) << "the last kind stays marked";
    EXPECT_EQ("Guest login", Preferences().GetString("nickName"));

    // The next start, too, waits for a sign-in.
    Boot();
    // Shows that the sign-out was stored and did not merely hold for the game that was running.
    ASSERT_TRUE(Pump([this] { return ButtonsShown(); }));
}

}  // namespace
}  // namespace settingstest
