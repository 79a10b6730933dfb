// What the server's switches do to the boot (an outdated client or a closed
// server stop on the boot screen with their message; the second season and
// purchases follow their switches), and the first-language chooser that a
// layout may show.
#include <string>
#include <utility>
#include <vector>

#include "BootTest.h"
#include "core/game/GameManager.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/LanguageType.h"
#include "engine/io/PreferenceStore.h"

namespace boottest {
namespace {

constexpr int kOutdatedDoc = 80;
constexpr const char* kMaintenance = "Closed for maintenance until noon";

using Switches = std::vector<std::pair<std::string, std::string>>;

void SetSwitches(server::ServerSettings& settings, const Switches& changes) {
    settings.switches = server::DefaultSwitches();
    for (const auto& [key, value] : changes) {
        bool found = false;
        for (auto& [name, current] : settings.switches) {
            if (name == key) {
                current = value;
                found = true;
            }
        }
        if (!found) settings.switches.emplace_back(key, value);
    }
}

class BootSwitchesTest : public BootTest {
protected:
    // Boots against a server answering these switches; the previous run's
    // program and server are gone first.
    void BootWith(const Switches& changes) {
        Shutdown();
        StopServer();
        SetSwitches(settings_, changes);
        StartServer();
        Boot();
    }
};

struct StopCase {
    const char* name;
    Switches switches;
    int doc;               // the message's text id, or 0 for the server's own text
    const char* text;
};

TEST_F(BootSwitchesTest, AnOutdatedClientOrAClosedServerStopsOnTheBootScreenWithItsMessage) {
    const std::vector<StopCase> cases{
        {"outdated", {{"old_ver", "1"}}, kOutdatedDoc, ""},
        {"outdated while closed", {{"old_ver", "1"}, {"server_status", "0"}, {"maintain_notice", kMaintenance}},
         kOutdatedDoc, ""},
        {"closed", {{"server_status", "0"}, {"maintain_notice", kMaintenance}}, 0, kMaintenance},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        BootWith(c.switches);
        ASSERT_TRUE(Pump([this] { return !BootMessage().empty(); }));
        EXPECT_EQ(c.doc != 0 ? Doc(c.doc) : std::string(c.text), BootMessage());
        app_->StepFrames(60);
        EXPECT_FALSE(ButtonsShown()) << "nothing follows the stop";
        EXPECT_EQ(0, Boot_().LoginState);
        EXPECT_EQ(-1, engine::PreferenceStore::Default().GetInt("loginType", -1));
    }
}

struct SwitchCase {
    const char* name;
    Switches switches;
    int season2;
    bool purchases;
};

TEST_F(BootSwitchesTest, TheSecondSeasonAndPurchasesFollowTheirSwitches) {
    // The desktop build's channel is the makers' own (not Google Play), so
    // purchases need the Android switch beside the general one.
    const std::vector<SwitchCase> cases{
        {"season open, purchases off", {{"openseason2", "1"}, {"iap", "0"}, {"iap_android", "1"}}, 1, false},
        {"season closed", {{"openseason2", "0"}, {"iap", "1"}, {"iap_android", "1"}}, 0, true},
        {"purchases on but not for Android", {{"openseason2", "2"}, {"iap", "1"}, {"iap_android", "0"}}, 0, false},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        BootWith(c.switches);
        ASSERT_TRUE(Pump([this] { return ButtonsShown(); }));
        ASSERT_TRUE(GameManager::Instance());
        EXPECT_EQ(c.season2, GameManager::Instance()->openSeason2);
        EXPECT_EQ(c.purchases, GameInnerSetting::Instance().Iap());
    }
}

TEST_F(BootSwitchesTest, TheFirstLanguageChooserTakesButtonsThreeAndFourAsTraditionalChinese) {
    StartServer();
    ASSERT_TRUE(BootToButtons());
    UIRoot& boot = Boot_();
    ASSERT_TRUE(boot.ChoosePanel);
    boot.ChoosePanel->SetActive(true);  // what a layout that shows the chooser does

    struct Choice {
        engine::Ref<engine::Button>* button;
        LanguageType language;
    };
    const std::vector<Choice> choices{
        {&boot.language2Btn, LanguageType::ZH_CN}, {&boot.language3Btn, LanguageType::ZH_HK},
        {&boot.language1Btn, LanguageType::EN_US}, {&boot.language4Btn, LanguageType::ZH_HK},
    };
    for (const Choice& choice : choices) {
        Tap(*choice.button);
        const int language = static_cast<int>(choice.language);
        EXPECT_EQ(language, boot._InitLanguage);
        EXPECT_EQ(language != 0, boot.language1Btn->interactable());
        EXPECT_EQ(language != 1, boot.language2Btn->interactable());
        EXPECT_EQ(language != 2, boot.language3Btn->interactable());
        EXPECT_TRUE(boot.language4Btn->interactable()) << "the fourth button is never greyed";
    }

    Tap(boot.LangOKBtn);
    EXPECT_EQ(static_cast<int>(LanguageType::ZH_HK), GameInnerSetting::Instance().Language());
    EXPECT_EQ(1, engine::PreferenceStore::Default().GetInt("ChooseLanguage", 0));
}

}  // namespace
}  // namespace boottest
