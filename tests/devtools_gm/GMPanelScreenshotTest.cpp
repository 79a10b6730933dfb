// The developer panel as the window draws it (offscreen: SDL's dummy driver
// when there is no display), over the game booted in each language, with a
// collection, an error line and a calendar line in its log. The pictures
// are kept in the build folder (screenshots/gmpanel_<language>.png) to be
// looked at; the texts are checked for ink inside their boxes.
#include <cstdlib>

#include "BootTest.h"
#include "core/game/GameManager.h"
#include "core/settings/GameInnerSetting.h"
#include "devtools/gm/DeveloperPanel.h"
#include "devtools/gm/GMPanel.h"
#include "engine/io/Paths.h"
#include "engine/render/SdlWindowRenderer.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/log/Log.h"
#include "framework/manager/KUIManager.h"

namespace boottest {
namespace {

// The int parameter is the language the game is booted in, and it also indexes the name tables
// below.
class GMPanelScreenshotTest : public BootTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, because SDL reads the variable when its video starts.
        // The final 1 replaces a value that is already set.
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
        BootTest::SetUp();
        StartServer();
    }
    // Installs the hidden window before the game boots and keeps the renderer, which the test
    // later reads its frame from.
    void BeforeBoot(engine::Application& app) override {
        engine::SdlWindowOptions options;
        options.hidden = true;
        window_ = engine::InstallSdlWindow(app, options);
    }

    // Pixels far from the colour at the box's corner: a text's ink.
    int InkIn(const engine::FrameImage& frame, engine::GameObject* object) {
        auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
        // Corners 0 and 2 are opposite ends of the box, lower left and upper right, so two
        // projected points give the whole pixel rectangle.
        const auto corners = rect->GetWorldCorners();
        const engine::Camera* camera = KUIManager::Instance()->UICamera();
        const engine::Vector2 low = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
        const engine::Vector2 high = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
        // Clamped to the frame, so a box that hangs over the edge is counted only where it is
        // visible.
        const int left = std::max(0, static_cast<int>(low.x));
        const int bottom = std::max(0, static_cast<int>(low.y));
        const int right = std::min(frame.width, static_cast<int>(high.x));
        const int top = std::min(frame.height, static_cast<int>(high.y));
        // One pixel in from the lower left corner stands for the background, so the count relies
        // on no text being drawn there.
        const engine::Rgba paper = frame.At(left + 1, bottom + 1);
        int count = 0;
        for (int y = bottom; y < top; ++y) {
            for (int x = left; x < right; ++x) {
                const engine::Rgba p = frame.At(x, y);
                // Adds up the differences of the three colour channels and leaves alpha out. On
                // paper of 255, 255, 255 a pixel of 180, 180, 180 differs by 225 and counts, while
                // 200, 200, 200 differs by 165 and does not, so faint edges are ignored.
                count += std::abs(p.r - paper.r) + std::abs(p.g - paper.g) + std::abs(p.b - paper.b) > 200 ? 1 : 0;
            }
        }
        return count;
    }

    engine::SdlWindowRenderer* window_ = nullptr;
};

TEST_P(GMPanelScreenshotTest, ThePanelShowsItsPlayTimeLogAndButtons) {
    static const char* const kNames[] = {"en", "zh_CN", "zh_HK"};
    engine::Paths::SetPersistentDataPath((dir_ / "user").string());
    // The instance is dropped before the language is set, so the choice goes into the fresh
    // settings, and both happen before the boot.
    GameInnerSetting::ResetInstance();
    GameInnerSetting::Instance().Language(GetParam());
    GameInnerSetting::Instance().sloganShowed(true);
    ASSERT_TRUE(BootToButtons());
    ASSERT_TRUE(window_) << "no window";
    Tap(Boot_().GuestButton);
    ASSERT_TRUE(WaitStarted());
    // Filled before the panel opens, because opening is when the collection is written to its log.
    GameManager::Instance()->_CollectDetail = CollectDetail{{{101, 2, false, false}, {104, 1, true, false}}};

    GMPanel* panel = DeveloperPanel::Open();
    ASSERT_TRUE(panel);
    app_->StepFrames(12);
    // Logged after opening, since the panel takes in error lines only while it is shown.
    Log::E("a captured error line");
    panel->setWeather->Press();
    panel->testlevel->SetText("101");
    // Gives the new log lines and the typed id frames to be drawn in before the picture is read.
    app_->StepFrames(3);

    const engine::FrameImage frame = window_->ReadFrame();
    ASSERT_FALSE(frame.empty());
    const std::filesystem::path shots = std::filesystem::path(WOODCARVER_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    // Saved ahead of the ink checks, so the picture is there to look at when one of them fails.
    EXPECT_TRUE(window_->SaveScreenshot(shots / (std::string("gmpanel_") + kNames[GetParam()] + ".png")));

    // The limits are lower bounds on ink pixels, not exact counts: several lines of log need over
    // 400, the three digits of "101" only over 10.
    EXPECT_GT(InkIn(frame, panel->playtime->gameObject()), 60) << "the play time is not drawn";
    EXPECT_GT(InkIn(frame, panel->testlog->gameObject()), 400) << "the log is not drawn";
    EXPECT_GT(InkIn(frame, panel->setHour->gameObject()), 40) << "a button has no label";
    EXPECT_GT(InkIn(frame, panel->testlevel->gameObject()), 10) << "the story id is not drawn";
}

// Names each instance in the test output, so parameter 1 ends in "/SimplifiedChinese". GoogleTest
// needs these names to be unique and free of spaces and dashes.
std::string LanguageName(const ::testing::TestParamInfo<int>& info) {
    static const char* const kNames[] = {"English", "SimplifiedChinese", "TraditionalChinese"};
    return kNames[info.param];
}

// A new value needs an entry in both kNames tables, which are indexed without a range check.
INSTANTIATE_TEST_SUITE_P(Languages, GMPanelScreenshotTest, ::testing::Values(0, 1, 2), LanguageName);

}  // namespace
}  // namespace boottest
