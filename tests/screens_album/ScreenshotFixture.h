#pragma once
// The album and mail screens drawn by the window renderer (SDL's dummy
// driver, no display) in each language, written as PNGs under the build
// folder ("screenshots/<suite>/") for a look, with a check that a text's box holds ink.
#if WOODCARVER_SCREENS_SCREENSHOTS
#include <filesystem>
#include <memory>
#include <string>

#include "ScreensOverServer.h"
#include "Screenshots.h"
#include "engine/render/SdlWindowRenderer.h"

namespace screenstest {

class ScreensScreenshot : public ScreensOverServer, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path Save(const std::string& name);
    // Pixels of a text's ink against the colour of its box's corner.
    int InkIn(engine::GameObject* object);

    engine::SdlWindowRenderer* window = nullptr;

private:
    screenshots::ScreenshotWindow shots_;
};

std::string LanguageCaseName(const ::testing::TestParamInfo<int>& info);

}  // namespace screenstest
#endif
