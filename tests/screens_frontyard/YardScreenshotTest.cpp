// The front yard with its calendar tip, and the resource bar with a wood
// gain, drawn by the window renderer (SDL's dummy driver, no display) in each
// language, written as PNGs under the build folder ("screenshots/") for a
// look, and checked for the words a player must see inside their boxes.
#if WOODCARVER_YARD_SCREENSHOTS
#include <cstdlib>
#include <filesystem>

#include "YardTest.h"
#include "core/game/systems/ResourcesSystem.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/render/SdlSession.h"
#include "engine/render/SdlWindowRenderer.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/manager/KUIManager.h"
#include "framework/manager/UIMgr.h"
#include "screens/frontyard/OutSidePanel.h"
#include "screens/resbar/ResToolPanel.h"

namespace yardtest {
namespace {

struct PixelBox {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
};

class YardScreenshot : public YardTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        session_ = engine::SdlSession::Acquire(error);
        if (!session_) GTEST_SKIP() << "SDL cannot start even its dummy video driver: " << error;
        YardTest::SetUp();
        engine::SdlWindowOptions options;
        options.width = 750;
        options.height = 1334;
        options.hidden = true;
        window = engine::InstallSdlWindow(*app_, options);
        ASSERT_TRUE(window) << "the offscreen window did not open";
        ASSERT_TRUE(window->fonts()) << window->fontError();
        engine::GameObject* atlases = engine::GameObject::Create("Atlases");
        atlases->AddComponent<AtlasManager>();
        engine::DontDestroyOnLoad(atlases);
        SetLanguage(GetParam());
    }

    void TearDown() override {
        YardTest::TearDown();
        session_.reset();
    }

    static std::string LanguageName() {
        static const char* names[] = {"en", "zh_cn", "zh_hk"};
        return names[GetParam()];
    }

    std::filesystem::path Save(const std::string& name) {
        const auto folder = std::filesystem::path(WOODCARVER_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        const auto file = folder / (name + "_" + LanguageName() + ".png");
        EXPECT_TRUE(window->SaveScreenshot(file)) << file;
        return file;
    }

    static PixelBox BoxOf(engine::GameObject* object) {
        auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
        const auto corners = rect->GetWorldCorners();
        const engine::Camera* camera = KUIManager::Instance()->UICamera();
        const engine::Vector2 low = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
        const engine::Vector2 high = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
        return {static_cast<int>(low.x), static_cast<int>(low.y), static_cast<int>(high.x), static_cast<int>(high.y)};
    }

    // Pixels of a text's ink against the colour of its box's corner.
    int InkIn(engine::GameObject* object) {
        const engine::FrameImage frame = window->ReadFrame();
        EXPECT_FALSE(frame.empty());
        if (frame.empty()) return 0;
        const PixelBox box = BoxOf(object);
        const engine::Rgba paper = frame.At(box.left + 1, box.bottom + 1);
        int count = 0;
        for (int y = box.bottom; y < box.top; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                const engine::Rgba p = frame.At(x, y);
                count += std::abs(p.r - paper.r) + std::abs(p.g - paper.g) + std::abs(p.b - paper.b) > 200 ? 1 : 0;
            }
        }
        return count;
    }

    engine::SdlWindowRenderer* window = nullptr;

private:
    std::shared_ptr<engine::SdlSession> session_;
};

TEST_P(YardScreenshot, TheFrontYardShowsItsCalendarTipAndItsWayIn) {
    LoadPlaces({});
    OutSidePanel* panel = UIMgr::OpenPanel<OutSidePanel>();
    ASSERT_TRUE(panel);
    StepSeconds(1.5);  // the fade has cleared
    PressOn(panel->leftTop->gameObject());
    Step(2);
    ASSERT_TRUE(panel->weatherTouch->gameObject()->activeInHierarchy());
    Save("frontyard_calendar");
    EXPECT_GT(InkIn(panel->weatherTips->gameObject()), 150) << "the calendar tip shows no words";
    EXPECT_GT(InkIn(panel->mainBtn->gameObject()), 100) << "the house button has no caption";
}

TEST_P(YardScreenshot, TheResourceBarShowsTheWoodAndItsGain) {
    LoadPlaces({});
    ResourcesSystem::Existing()->Wooden = 60;
    ResToolPanel* bar = UIMgr::OpenPanel<ResToolPanel>(UILevel::TopMenu);
    ASSERT_TRUE(bar);
    KEventSystem::SendEvent(GameSystemEvents::OnPanelShow, engine::Payload{std::string("MainPanel")});
    KEventSystem::SendEvent(GameSystemEvents::ChackFeedbackRedpoint, engine::Payload{true});
    ResourcesSystem::Existing()->AddWood(40);
    Step(3);  // the label is still bright, the count on its way
    ASSERT_TRUE(bar->gameObject()->activeInHierarchy());
    Save("resbar_gain");
    EXPECT_GT(InkIn(bar->addWood->gameObject()), 60) << "the gain label is not drawn";
    EXPECT_GT(InkIn(bar->bagBtn->gameObject()), 60) << "the bag button has no caption";
    StepSeconds(0.6);
    Save("resbar_counted");
    EXPECT_EQ("100", bar->woodenNum->text());
    EXPECT_GT(InkIn(bar->woodenNum->gameObject()), 80) << "the wood count is not drawn";
}

std::string LanguageCaseName(const ::testing::TestParamInfo<int>& info) {
    static const char* const kNames[] = {"English", "SimplifiedChinese", "TraditionalChinese"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Languages, YardScreenshot, ::testing::Values(0, 1, 2), LanguageCaseName);

}  // namespace
}  // namespace yardtest
#endif
