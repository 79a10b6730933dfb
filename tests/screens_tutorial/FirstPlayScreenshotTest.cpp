// Every spotlight of the whole first play drawn by the window renderer
// (SDL's dummy driver) in each language: a picture of each under
// <build>/screenshots/ ("guide_<step>_<language>.png"), and the hole read
// back from the pixels: clear around the target's middle, dark beyond it.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "FirstPlayRoad.h"
#include "core/settings/GameInnerSetting.h"
#include "engine/io/Screen.h"
#include "engine/render/SdlSession.h"
#include "engine/render/SdlWindowRenderer.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/manager/KUIManager.h"
#include "screens/ScreensSetup.h"
#include "screens/tutorial/GuideStep.h"

namespace boottest {
namespace {

class FirstPlayScreenshot : public FirstPlayRoad, public ::testing::WithParamInterface<int> {
public:
    static std::string LanguageCaseName(const ::testing::TestParamInfo<int>& info) {
        static const char* const kNames[] = {"English", "SimplifiedChinese", "TraditionalChinese"};
        return kNames[info.param];
    }

protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        session_ = engine::SdlSession::Acquire(error);
        if (!session_) GTEST_SKIP() << "SDL cannot start even its dummy video driver: " << error;
        FirstPlayRoad::SetUp();
        lingersAtSpotlights_ = true;
    }
    void TearDown() override {
        FirstPlayRoad::TearDown();
        session_.reset();
    }
    void BeforeBoot(engine::Application& app) override {
        FirstPlayRoad::BeforeBoot(app);
        engine::SdlWindowOptions options;
        options.width = 750;
        options.height = 1334;
        options.hidden = true;
        window_ = engine::InstallSdlWindow(app, options);
    }
    // The language holds from the next start on: the player comes back in it.
    void AfterSignIn() override {
        GameInnerSetting::Instance().Language(GetParam());
        Boot();
        ASSERT_TRUE(WaitStarted());
    }

    static std::string LanguageName() {
        static const char* names[] = {"en", "zh_cn", "zh_hk"};
        return names[GetParam()];
    }
    engine::FrameImage Shot(const std::string& name) {
        EXPECT_TRUE(window_) << "the offscreen window did not open";
        if (!window_) return {};
        const auto folder = std::filesystem::path(WOODCARVER_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        const auto file = folder / ("guide_" + name + "_" + LanguageName() + ".png");
        EXPECT_TRUE(window_->SaveScreenshot(file)) << file;
        return window_->ReadFrame();
    }

    void AtScreen(const std::string& name) override {
        Frames(10);
        Shot(name);
    }

    // Brightness of the frame at a screen point (y up); -1 off the frame.
    static int Brightness(const engine::FrameImage& frame, engine::Vector2 p) {
        const int x = static_cast<int>(std::floor(p.x));
        const int y = static_cast<int>(std::floor(p.y));
        if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return -1;
        const engine::Rgba c = frame.At(x, y);
        return c.r + c.g + c.b;
    }

    void AtSpotlight(int step, int frameIndex, const std::string& name) override {
        Frames(30);  // the hole settles on its target
        const engine::FrameImage frame = Shot(name);
        ASSERT_FALSE(frame.empty());
        // The hole: a circle half the target's width across its middle.
        engine::RectTransform* target = Host()->Step(step)->Frame(frameIndex);
        const auto corners = target->GetWorldCorners();
        engine::Camera* ui = KUIManager::Instance()->UICamera();
        const engine::Vector2 left = engine::RectTransformUtility::WorldToScreenPoint(ui, corners[0]);
        const engine::Vector2 right = engine::RectTransformUtility::WorldToScreenPoint(ui, corners[3]);
        const float radius = (right - left).Magnitude() * 0.5f;
        const engine::Vector2 centre = ScreenPoint(target);
        ASSERT_GT(radius, 4.0f) << name << ": no hole to see";
        // The same directions just inside and well outside the hole: the
        // darkening takes about two thirds of the light outside only.
        int inside = 0;
        int outside = 0;
        int pairs = 0;
        for (int i = 0; i < 16; ++i) {
            const float angle = static_cast<float>(i) * 3.14159265f / 8.0f;
            const engine::Vector2 direction{std::cos(angle), std::sin(angle)};
            const int in = Brightness(frame, centre + direction * (radius * 0.6f));
            const int out = Brightness(frame, centre + direction * (radius * 1.6f + 8.0f));
            if (in < 0 || out < 0) continue;
            inside += in;
            outside += out;
            ++pairs;
        }
        ASSERT_GT(pairs, 3) << name << ": the hole lies off the screen";
        EXPECT_GT(inside, outside * 2 + pairs * 6)
            << name << ": not clear inside the hole (inside " << inside / pairs << ", outside " << outside / pairs << ")";
        // Far from the hole the screen is darkened.
        const engine::Vector2 far = FarCorner(centre);
        const engine::Rgba corner = frame.At(static_cast<int>(far.x), static_cast<int>(far.y));
        EXPECT_LT(corner.r + corner.g + corner.b, 3 * 90) << name << ": the far corner is not darkened";
    }

    std::shared_ptr<engine::SdlSession> session_;
    engine::SdlWindowRenderer* window_ = nullptr;
};

TEST_P(FirstPlayScreenshot, EverySpotlightOfTheFirstPlayShowsItsTargetInTheHole) {
    PlayTheWholeFirstPlay();
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstPlayScreenshot, ::testing::Values(0, 1, 2),
                         FirstPlayScreenshot::LanguageCaseName);

}  // namespace
}  // namespace boottest
