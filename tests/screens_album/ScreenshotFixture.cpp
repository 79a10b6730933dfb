#include "ScreenshotFixture.h"

#if WOODCARVER_SCREENS_SCREENSHOTS
#include <cstdlib>

#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/manager/KUIManager.h"

namespace screenstest {

void ScreensScreenshot::SetUp() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    session_ = engine::SdlSession::Acquire(error);
    if (!session_) GTEST_SKIP() << "SDL cannot start even its dummy video driver: " << error;
    ScreensOverServer::SetUp();
    engine::SdlWindowOptions options;
    options.width = 750;
    options.height = 1334;
    options.hidden = true;
    window = engine::InstallSdlWindow(*app_, options);
    ASSERT_TRUE(window) << "the offscreen window did not open";
    ASSERT_TRUE(window->fonts()) << window->fontError();
    SetLanguage(GetParam());
}

void ScreensScreenshot::TearDown() {
    ScreensOverServer::TearDown();
    session_.reset();
}

std::filesystem::path ScreensScreenshot::Save(const std::string& name) {
    static const char* names[] = {"en", "zh_cn", "zh_hk"};
    const auto folder = std::filesystem::path(WOODCARVER_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    const auto file = folder / (name + "_" + names[GetParam()] + ".png");
    EXPECT_TRUE(window->SaveScreenshot(file)) << file;
    return file;
}

int ScreensScreenshot::InkIn(engine::GameObject* object) {
    const engine::FrameImage frame = window->ReadFrame();
    EXPECT_FALSE(frame.empty());
    if (frame.empty() || !object) return 0;
    auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
    const auto corners = rect->GetWorldCorners();
    const engine::Camera* camera = KUIManager::Instance()->UICamera();
    const engine::Vector2 low = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
    const engine::Vector2 high = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
    const engine::Rgba paper = frame.At(static_cast<int>(low.x) + 1, static_cast<int>(low.y) + 1);
    int count = 0;
    for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y) {
        for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) {
            const engine::Rgba p = frame.At(x, y);
            count += std::abs(p.r - paper.r) + std::abs(p.g - paper.g) + std::abs(p.b - paper.b) > 150 ? 1 : 0;
        }
    }
    return count;
}

std::string LanguageCaseName(const ::testing::TestParamInfo<int>& info) {
    static const char* const kNames[] = {"English", "SimplifiedChinese", "TraditionalChinese"};
    return kNames[info.param];
}

}  // namespace screenstest
#endif
