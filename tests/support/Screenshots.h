#pragma once
// What every screenshot test shares: a hidden window drawn offscreen by SDL's
// dummy driver (no display needed), the pictures saved under
// <build>/screenshots/<suite>/, the pixel box of a UI object in the drawn
// frame, the ink check (a text drew: enough pixels of its box stand far from
// the colour of the box's corner) and the three languages as a test parameter.
//
//   class MyShots : public MyFixture, public ::testing::WithParamInterface<int> {
//       void SetUp() override {
//           std::string error;
//           if (!shots.Start(error)) GTEST_SKIP() << error;
//           MyFixture::SetUp();
//           ASSERT_TRUE(shots.Open(*app_, error)) << error;
//       }
//       void TearDown() override { MyFixture::TearDown(); shots.Stop(); }
//       screenshots::ScreenshotWindow shots;  // pictures in screenshots/<suite>/
//   };
//   INSTANTIATE_TEST_SUITE_P(Languages, MyShots, screenshots::AllLanguages(), screenshots::LanguageCaseName);
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/FrameImage.h"
#include "engine/render/SdlWindowRenderer.h"

namespace engine {
class SdlSession;
}

namespace screenshots {

// A rectangle of frame pixels, y counted from the bottom.
struct PixelBox {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;

    int width() const { return right - left; }
    int height() const { return top - bottom; }
};

// The languages as the settings number them: 0 English, 1 simplified and 2 traditional Chinese.
inline constexpr int kLanguageCount = 3;
::testing::internal::ParamGenerator<int> AllLanguages();
// "en", "zh_cn", "zh_hk": the pictures' suffix or folder.
const char* LanguageName(int language);
// "English", "SimplifiedChinese", "TraditionalChinese": the parameterised cases' names.
std::string LanguageCaseName(const ::testing::TestParamInfo<int>& info);

// <build>/screenshots/<suite>, made when missing.
std::filesystem::path Folder(std::string_view suite);
// The running suite's name: the test program's, without "screens_" and
// "_tests" ("screens_bag_tests" is "bag"), so a fixture shared by two suites
// writes each one's pictures into its own folder.
std::string SuiteName();

// The object's rectangle as the UI camera shows it, in the frame's pixels
// (the frame may hold another pixel size than the screen's points).
PixelBox BoxOf(const engine::GameObject* object, const engine::FrameImage& frame);
// Pixels inside the box whose colour stands more than contrast (the sum over
// red, green and blue) from the pixel inset from the box's lower left corner.
int Ink(const engine::FrameImage& frame, const PixelBox& box, int contrast = 200, int inset = 1);

// Adds the sprite atlases' manager the screens' images come from (kept across places).
void AddAtlases();

// The offscreen window of one suite.
class ScreenshotWindow {
public:
    ScreenshotWindow() : suite_(SuiteName()) {}
    explicit ScreenshotWindow(std::string suite) : suite_(std::move(suite)) {}
    ~ScreenshotWindow();
    ScreenshotWindow(const ScreenshotWindow&) = delete;
    ScreenshotWindow& operator=(const ScreenshotWindow&) = delete;

    // Before the application: SDL under its dummy driver; false, with the reason, when it cannot start.
    bool Start(std::string& error);
    // A hidden window of 750 by 1334 on app; null, with the reason, when it
    // did not open or has no font to draw texts with.
    engine::SdlWindowRenderer* Open(engine::Application& app, std::string& error);
    // After the application is gone.
    void Stop();

    engine::SdlWindowRenderer* window() const { return window_; }
    const std::string& suite() const { return suite_; }
    // The last frame as <build>/screenshots/<suite>/<name>_<language>.png (a failure when it cannot be written).
    std::filesystem::path Save(const std::string& name, int language);
    // Ink inside the object's box in the last frame; 0 (and a failure) without a frame.
    int InkIn(const engine::GameObject* object, int contrast = 200, int inset = 1);

private:
    std::string suite_;
    std::shared_ptr<engine::SdlSession> session_;
    engine::SdlWindowRenderer* window_ = nullptr;
};

}  // namespace screenshots
