/*
 * Runs the screen tests with a window renderer attached, once per language. The renderer starts
 * before the game, so a machine that cannot draw skips the test without starting a server, and it
 * stops after the game is gone.
 */
#include "ScreenshotFixture.h"

#if WOODCARVER_SCREENS_SCREENSHOTS

namespace screenstest {

void ScreensScreenshot::SetUp() {
    std::string error;
    if (!shots_.Start(error)) GTEST_SKIP() << error;
    ScreensOverServer::SetUp();
    window = shots_.Open(*app_, error);
    ASSERT_TRUE(window) << error;
    SetLanguage(GetParam());
}

void ScreensScreenshot::TearDown() {
    ScreensOverServer::TearDown();
    shots_.Stop();
}

std::filesystem::path ScreensScreenshot::Save(const std::string& name) { return shots_.Save(name, GetParam()); }

int ScreensScreenshot::InkIn(engine::GameObject* object) { return shots_.InkIn(object, 150); }

std::string LanguageCaseName(const ::testing::TestParamInfo<int>& info) { return screenshots::LanguageCaseName(info); }

}  // namespace screenstest
#endif
