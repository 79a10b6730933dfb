// The real-name form and the binding widget as the window draws them, in
// each language. The pictures are kept in the build folder
// (screenshots/authentication_<language>.png, binding_<language>.png).
#include <cstdlib>

#include "RealNameFixture.h"
#include "core/settings/GameInnerSetting.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/io/Paths.h"
#include "framework/layer/KLayerLogic.h"
#include "engine/render/SdlWindowRenderer.h"
#include "online/binding/BindingAccount.h"

namespace realnametest {
namespace {

// The number goes to the language setting; the name makes the user folder and the picture's file
// name.
struct LanguageCase {
    int language;
    const char* name;
};

class RealNameScreenshotTest : public RealNameFixture {
protected:
    void SetUp() override {
        // Without a display SDL's dummy video driver lets the test run on a machine with no
        // screen. It has to be chosen before SDL starts its video, so before any boot.
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
        RealNameFixture::SetUp();
        StartClockedServer();
    }
    // Runs for each boot, so window_ is replaced with every new application.
    void BeforeBoot(engine::Application& app) override {
        engine::SdlWindowOptions options;
        options.hidden = true;
        window_ = engine::InstallSdlWindow(app, options);
    }
    // The order matters: the path has to point at this language's folder before the settings
    // singleton is dropped, so that the fresh instance belongs to that folder. The game must not
    // be running yet.
    void UseLanguage(const LanguageCase& c) {
        userFolder_ = std::string("user-") + c.name;
        engine::Paths::SetPersistentDataPath((dir_ / userFolder_).string());
        GameInnerSetting::ResetInstance();
        GameInnerSetting::Instance().Language(c.language);
        GameInnerSetting::Instance().sloganShowed(true);
    }
    engine::FrameImage Shoot(const std::string& file) {
        // Gives the screen some frames to be laid out and drawn before it is read.
        app_->StepFrames(12);
        engine::FrameImage frame = window_ ? window_->ReadFrame() : engine::FrameImage{};
        const std::filesystem::path shots = std::filesystem::path(WOODCARVER_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(shots);
        if (window_) {
            EXPECT_TRUE(window_->SaveScreenshot(shots / file));
        }
        return frame;
    }
    // Pixels near colour inside the rectangle (canvas units from the frame's
    // centre, y up; half sizes).
    static int Near(const engine::FrameImage& frame, engine::Rgba colour, float cx, float cy, float hw, float hh) {
        const float scale = static_cast<float>(frame.width) / 750.0f;
        const int x0 = frame.width / 2 + static_cast<int>((cx - hw) * scale);
        const int x1 = frame.width / 2 + static_cast<int>((cx + hw) * scale);
        const int y0 = frame.height / 2 + static_cast<int>((cy - hh) * scale);
        const int y1 = frame.height / 2 + static_cast<int>((cy + hh) * scale);
        int count = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const engine::Rgba p = frame.At(x, y);
                // Each channel may be off by up to 13, which allows for blended edges. Alpha is
                // ignored.
                if (std::abs(p.r - colour.r) < 14 && std::abs(p.g - colour.g) < 14 && std::abs(p.b - colour.b) < 14) {
                    ++count;
                }
            }
        }
        return count;
    }
    static int Area(const engine::FrameImage& frame, float hw, float hh) {
        const float scale = static_cast<float>(frame.width) / 750.0f;
        // Half sizes, hence the 4: 180 by 36 gives 25920 pixels at scale 1. Callers ask for more
        // than half of it, so text over the surface does no harm.
        return static_cast<int>(4 * hw * hh * scale * scale);
    }

    engine::SdlWindowRenderer* window_ = nullptr;
};

constexpr engine::Rgba kCard{0xF3, 0xE6, 0xCF, 0xFF};
constexpr engine::Rgba kWood{0x8A, 0x5A, 0x2B, 0xFF};
constexpr engine::Rgba kInk{0x3B, 0x2A, 0x1A, 0xFF};

TEST_F(RealNameScreenshotTest, TheFormAndTheBindingWidgetInEachLanguage) {
    const LanguageCase cases[] = {{0, "en"}, {1, "zh_CN"}, {2, "zh_HK"}};
    // Ink pixels of the title for each language, compared after the loop. Different text should
    // cover a different number of pixels, so equal counts hint that the language did not change.
    std::vector<int> titleInk;
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseLanguage(c);
        ASSERT_TRUE(GuestToForm());
        ASSERT_TRUE(window_) << "no window under the dummy driver";
        const engine::FrameImage form = Shoot(std::string("authentication_") + c.name + ".png");
        ASSERT_FALSE(form.empty());
        // The card stands in the middle, the confirm button 180 below it.
        EXPECT_GT(Near(form, kCard, -240, 0, 40, 300), Area(form, 40, 300) / 2) << "no card";
        EXPECT_GT(Near(form, kWood, 0, -180, 180, 36), Area(form, 180, 36) / 2) << "no confirm button";
        const int ink = Near(form, kInk, 0, 320, 240, 26);
        EXPECT_GT(ink, 20) << "the title is not drawn";
        titleInk.push_back(ink);

        // The guest is within the trial, so this button closes the form and starts the game that
        // the widget needs.
        Tap(Form()->guestBtn);
        ASSERT_TRUE(WaitStarted());
        // In the game it stands inside the settings panel; here on the dialogs' layer.
        KLayerLogic* layers = engine::FindObjectOfType<KLayerLogic>();
        ASSERT_TRUE(layers);
        ASSERT_TRUE(BindingAccount::Open(layers->LayerRoot(UILevel::Level2)));
        const engine::FrameImage binding = Shoot(std::string("binding_") + c.name + ".png");
        EXPECT_GT(Near(binding, kCard, -240, 0, 40, 220), Area(binding, 40, 220) / 2) << "no card";
        EXPECT_GT(Near(binding, kWood, 0, -22, 180, 30), Area(binding, 180, 30) / 2) << "no first identity button";
        // Ends this language's game, so that UseLanguage can switch folder and settings for the
        // next one.
        Shutdown();
    }
    ASSERT_EQ(3u, titleInk.size());
    EXPECT_NE(titleInk[0], titleInk[1]);
    EXPECT_NE(titleInk[1], titleInk[2]);
}

}  // namespace
}  // namespace realnametest
