// The boot screen as the window draws it, in each language: the sign-in
// buttons with their labels, read back from the drawn frame. The pictures are
// kept in the build folder (screenshots/boot_<language>.png) to be looked at.
#include <cstdlib>

#include "BootTest.h"
#include "core/settings/GameInnerSetting.h"
#include "engine/io/Paths.h"
#include "engine/render/SdlWindowRenderer.h"

namespace boottest {
namespace {

struct LanguageCase {
    int language;
    const char* name;
};

class BootScreenshotTest : public BootTest {
protected:
    void SetUp() override {
        // No display on a test machine: the frame is drawn offscreen.
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
        BootTest::SetUp();
        StartServer();
    }
    void BeforeBoot(engine::Application& app) override {
        engine::SdlWindowOptions options;
        options.hidden = true;
        window_ = engine::InstallSdlWindow(app, options);
    }
    // Pixels close to the labels' cream inside the rectangle (frame pixels,
    // centre and half sizes, y from the bottom).
    static int CreamPixels(const engine::FrameImage& frame, int cx, int cy, int hw, int hh) {
        int count = 0;
        for (int y = cy - hh; y <= cy + hh; ++y) {
            for (int x = cx - hw; x <= cx + hw; ++x) {
                const engine::Rgba p = frame.At(x, y);
                if (p.r > 200 && p.g > 190 && p.b > 160) ++count;
            }
        }
        return count;
    }
    static int WoodPixels(const engine::FrameImage& frame, int cx, int cy, int hw, int hh) {
        int count = 0;
        for (int y = cy - hh; y <= cy + hh; ++y) {
            for (int x = cx - hw; x <= cx + hw; ++x) {
                const engine::Rgba p = frame.At(x, y);
                if (std::abs(p.r - 0x8A) < 12 && std::abs(p.g - 0x5A) < 12 && std::abs(p.b - 0x34) < 12) ++count;
            }
        }
        return count;
    }

    engine::SdlWindowRenderer* window_ = nullptr;
};

TEST_F(BootScreenshotTest, TheSignInButtonsShowTheirLabelsInEachLanguage) {
    const LanguageCase cases[] = {{0, "en"}, {1, "zh_CN"}, {2, "zh_HK"}};
    std::vector<int> labelInk;
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A player who chose the language before: no first-start slogan.
        engine::Paths::SetPersistentDataPath((dir_ / "user").string());
        GameInnerSetting::ResetInstance();
        GameInnerSetting::Instance().Language(c.language);
        GameInnerSetting::Instance().sloganShowed(true);
        ASSERT_TRUE(BootToButtons());
        ASSERT_TRUE(window_) << "no window under the dummy driver";
        app_->StepFrames(3);
        const engine::FrameImage frame = window_->ReadFrame();
        ASSERT_FALSE(frame.empty());
        const std::filesystem::path shots = std::filesystem::path(WOODCARVER_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(shots);
        EXPECT_TRUE(window_->SaveScreenshot(shots / (std::string("boot_") + c.name + ".png")));

        // The guest button stands 40 canvas units below the middle, 440 by 84.
        const float scale = static_cast<float>(frame.width) / 750.0f;
        const int cx = frame.width / 2;
        const int cy = frame.height / 2 - static_cast<int>(40 * scale);
        const int hw = static_cast<int>(200 * scale);
        const int hh = static_cast<int>(36 * scale);
        EXPECT_GT(WoodPixels(frame, cx, cy, hw, hh), hw * hh) << "the guest button is not drawn";
        const int ink = CreamPixels(frame, cx, cy, hw, hh);
        EXPECT_GT(ink, 30) << "the guest button has no label";
        labelInk.push_back(ink);
        Shutdown();
    }
    ASSERT_EQ(3u, labelInk.size());
    EXPECT_NE(labelInk[0], labelInk[1]) << "English and simplified Chinese labels look the same";
    EXPECT_NE(labelInk[1], labelInk[2]) << "simplified and traditional Chinese labels look the same";
}

}  // namespace
}  // namespace boottest
