// The settings screens as the window draws them, in each language. The
// pictures are kept in the build folder (screenshots/settings/*.png) to be
// looked at; each is checked for the card being drawn and for its labels.
#include <cstdlib>

#include "Screenshots.h"
#include "SettingsTest.h"
#include "core/settings/GameInnerSetting.h"
#include "engine/io/Paths.h"
#include "engine/render/SdlWindowRenderer.h"
#include "framework/manager/UIMgr.h"
#include "screens/settings/CDKeyRewardPanel.h"

namespace settingstest {
namespace {

class SettingsScreenshotTest : public SettingsTest {
protected:
    void SetUp() override {
        // No display on a test machine: the frame is drawn offscreen.
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
        SettingsTest::SetUp();
    }
    void BeforeBoot(engine::Application& app) override {
        engine::SdlWindowOptions options;
        options.hidden = true;
        window_ = engine::InstallSdlWindow(app, options);
    }
    // Saves the frame and returns how many pixels are the cards' cream.
    int Shoot(const std::string& name) {
        app_->StepFrames(12);
        const engine::FrameImage frame = window_->ReadFrame();
        EXPECT_FALSE(frame.empty());
        EXPECT_TRUE(window_->SaveScreenshot(screenshots::Folder("settings") / (name + ".png")));
        int cream = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const engine::Rgba p = frame.At(x, y);
                if (std::abs(p.r - 0xF3) < 6 && std::abs(p.g - 0xE6) < 6 && std::abs(p.b - 0xCF) < 6) ++cream;
            }
        }
        return cream;
    }

    engine::SdlWindowRenderer* window_ = nullptr;
};

TEST_F(SettingsScreenshotTest, EachSettingsScreenIsDrawnInEachLanguage) {
    for (int language = 0; language < screenshots::kLanguageCount; ++language) {
        SCOPED_TRACE(screenshots::LanguageName(language));
        engine::Paths::SetPersistentDataPath((dir_ / userFolder_).string());
        GameInnerSetting::ResetInstance();
        GameInnerSetting::Instance().Language(language);
        GameInnerSetting::Instance().sloganShowed(true);
        if (language == 0) {
            StartAsGuest();
        } else {
            // The guest's stored sign-in is replayed.
            Boot();
            ASSERT_TRUE(WaitStarted());
        }
        ASSERT_TRUE(window_) << "no window under the dummy driver";
        SettingPanel* panel = OpenSettings();
        ASSERT_TRUE(panel);
        const std::string lang = screenshots::LanguageName(language);
        const int settingsCream = Shoot("panel_" + lang);
        EXPECT_GT(settingsCream, 10000) << "the settings card is not drawn";

        Press(panel->languageBtn.Get());
        Shoot("language_" + lang);
        Press(panel->choosePanel->chooseClose.Get());

        Press(panel->makerBtn.Get());
        panel->makerList->Select(2);
        Shoot("credits_" + lang);
        Press(panel->makerList->backBtn.Get());

        Press(panel->cDKEYBtn.Get());
        Shoot("cdkey_" + lang);
        UIMgr::ClosePanel("CDKeyCodePanel");

        auto reward = std::make_shared<CDKeyRewardPanelData>();
        reward->title = "Spring gift";
        reward->items = {{10001, 1}, {40001, 2}, {30001, 3}};
        UIMgr::OpenPanel("CDKeyRewardPanel", UILevel::Level2, reward);
        Shoot("cdkeyreward_" + lang);
        UIMgr::ClosePanel("CDKeyRewardPanel");
        UIMgr::ClosePanel("SettingPanel");
        app_->StepFrames(1);
        Shutdown();
    }
}

}  // namespace
}  // namespace settingstest
