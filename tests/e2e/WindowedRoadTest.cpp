// The same main road in a window on an X display of the test's own (Xvfb):
// a screenshot at each step into <build>/screenshots/e2e/, each read back to
// see that the screen on top drew its texts rather than a blank window.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "ChildProcess.h"
#include "RoadTest.h"
#include "engine/io/Screen.h"
#include "engine/render/SdlWindowRenderer.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/manager/KUIManager.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"

namespace roadtest {
namespace {

struct Box {
    int left = 0, bottom = 0, right = 0, top = 0;
};

class WindowedRoadTest : public RoadTest {
protected:
    void SetUp() override {
        std::string error;
        if (!display_.Start(error)) GTEST_SKIP() << "no X display for the window: " << error;
        setenv("DISPLAY", display_.name().c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The display's libraries that SDL loads for a real window keep a few
        // allocations and are unloaded at exit, so the leak checker can
        // neither name nor suppress them. What is allocated while the window
        // lives is left out of the leak check; the same road runs headless
        // with the leak check on.
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
        leakCheckOff_ = true;
#endif
        RoadTest::SetUp();
        folder_ = std::filesystem::path(WOODCARVER_BINARY_DIR) / "screenshots" / "e2e";
        std::filesystem::create_directories(folder_);
        afterStep = [this](const std::string& step) { Shoot(step); };
    }
    void TearDown() override {
        RoadTest::TearDown();
        unsetenv("DISPLAY");
#if defined(__SANITIZE_ADDRESS__)
        if (leakCheckOff_) __lsan_enable();
        leakCheckOff_ = false;
#endif
    }
    bool leakCheckOff_ = false;
    void BeforeBoot(engine::Application& app) override { window_ = engine::InstallSdlWindow(app); }

    // The panel a player sees on top at this step.
    static engine::GameObject* TopScreen() {
        if (MessageBox::IsShow()) return MessageBox::MessageBoxInstance()->gameObject();
        for (const char* name : {"NewRewardPanel", "StoryPanel", "CollectItemPanel", "StudyPanel", "ShopPanel",
                                 "MakeWoodenPanel", "WorkPanel", "MainPanel", "OutSidePanel"}) {
            if (UIPanel* panel = Shown(name)) return panel->gameObject();
        }
        return nullptr;
    }

    Box BoxOf(engine::GameObject* object, const engine::FrameImage& frame) const {
        auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
        if (!rect) return {};
        const auto corners = rect->GetWorldCorners();
        const engine::Camera* camera = KUIManager::Instance()->UICamera();
        const engine::Vector2 low = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
        const engine::Vector2 high = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
        // The frame may hold another pixel size than the screen's points.
        const float sx = static_cast<float>(frame.width) / static_cast<float>(engine::Screen::Width());
        const float sy = static_cast<float>(frame.height) / static_cast<float>(engine::Screen::Height());
        return {static_cast<int>(low.x * sx), static_cast<int>(low.y * sy), static_cast<int>(high.x * sx),
                static_cast<int>(high.y * sy)};
    }

    // Pixels inside the box that stand out from the colour at its corner: the
    // glyphs. Under the guide's dark veil they stand out by less.
    static int Ink(const engine::FrameImage& frame, const Box& box, int contrast) {
        const engine::Rgba paper = frame.At(box.left + 1, box.bottom + 1);
        int ink = 0;
        for (int y = box.bottom; y < box.top; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                const engine::Rgba p = frame.At(x, y);
                const int diff = std::abs(p.r - paper.r) + std::abs(p.g - paper.g) + std::abs(p.b - paper.b);
                ink += diff > contrast ? 1 : 0;
            }
        }
        return ink;
    }

    void Shoot(const std::string& step) {
        app_->StepFrames(4);
        ASSERT_TRUE(window_);
        const std::filesystem::path file = folder_ / (step + ".png");
        // A screen that fades in is given its fade (a few seconds at most).
        engine::FrameImage frame;
        std::set<std::uint32_t> colours;
        for (int wait = 0; wait < 12 && colours.size() <= 200u; ++wait) {
            if (wait > 0) StepSeconds(0.5);
            frame = window_->ReadFrame();
            colours.clear();
            for (const engine::Rgba& p : frame.pixels) colours.insert((p.r << 16) | (p.g << 8) | p.b);
        }
        ASSERT_FALSE(frame.empty()) << step;
        EXPECT_TRUE(window_->SaveScreenshot(file)) << file;
        EXPECT_GT(colours.size(), 200u) << step << ": a blank window (" << file << ")";

        engine::GameObject* top = TopScreen();
        ASSERT_TRUE(top) << step << ": no screen on top";
        int texts = 0;
        int inked = 0;
        const int contrast = GuideSpotlight() || GuideStepRunning() >= 0 ? 30 : 90;
        for (engine::Text* text : top->GetComponentsInChildren<engine::Text>(false)) {
            if (!text->enabled() || text->text().empty()) continue;
            ++texts;
            if (Ink(frame, BoxOf(text->gameObject(), frame), contrast) > 20) ++inked;
        }
        EXPECT_GT(texts, 0) << step << ": " << top->name() << " shows no text";
        EXPECT_GT(inked, 0) << step << ": none of the " << texts << " texts of " << top->name() << " was drawn (" << file
                            << ")";
    }

    apptest::VirtualDisplay display_;
    engine::SdlWindowRenderer* window_ = nullptr;
    std::filesystem::path folder_;
};

TEST_F(WindowedRoadTest, TheMainRoadDrawsEachStep) {
    ASSERT_NO_FATAL_FAILURE(PlayTheMainRoad());
    ASSERT_NO_FATAL_FAILURE(ServerRestartsInTheMiddle());
}

}  // namespace
}  // namespace roadtest
