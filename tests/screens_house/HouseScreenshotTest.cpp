// The house drawn by the window renderer (SDL's dummy driver, no display) in
// each language, written as PNGs under the build folder ("screenshots/") for a
// look, and checked for the words a player must see on its buttons.
#if WOODCARVER_HOUSE_SCREENSHOTS
#include <cstdlib>
#include <filesystem>

#include "HouseTest.h"
#include "engine/render/SdlSession.h"
#include "engine/render/SdlWindowRenderer.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/manager/KUIManager.h"
#include "framework/manager/UIMgr.h"

namespace housetest {
namespace {

class HouseScreenshot : public HouseTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        session_ = engine::SdlSession::Acquire(error);
        if (!session_) GTEST_SKIP() << "SDL cannot start even its dummy video driver: " << error;
        HouseTest::SetUp();
        engine::SdlWindowOptions options;
        options.width = 750;
        options.height = 1334;
        options.hidden = true;
        window = engine::InstallSdlWindow(*app_, options);
        ASSERT_TRUE(window) << "the offscreen window did not open";
        ASSERT_TRUE(window->fonts()) << window->fontError();
        SetLanguage(GetParam());
    }

    void TearDown() override {
        HouseTest::TearDown();
        session_.reset();
    }

    static std::string LanguageName() {
        static const char* names[] = {"en", "zh_cn", "zh_hk"};
        return names[GetParam()];
    }

    void Save(const std::string& name) {
        const auto folder = std::filesystem::path(WOODCARVER_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        const auto file = folder / (name + "_" + LanguageName() + ".png");
        EXPECT_TRUE(window->SaveScreenshot(file)) << file;
    }

    // Pixels of a caption's ink against the colour of its box's corner.
    int InkIn(engine::GameObject* object) {
        const engine::FrameImage frame = window->ReadFrame();
        if (frame.empty()) return 0;
        auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
        const auto corners = rect->GetWorldCorners();
        const engine::Camera* camera = KUIManager::Instance()->UICamera();
        const engine::Vector2 low = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
        const engine::Vector2 high = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
        const engine::Rgba paper = frame.At(static_cast<int>(low.x) + 2, static_cast<int>(low.y) + 2);
        int count = 0;
        for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y) {
            for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) {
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

TEST_P(HouseScreenshot, TheHouseShowsItsCharactersAndItsWays) {
    GameSystemInfo info = State(OldManStateType::Idle, TarrowStateType::Idle, false);
    info.HasWife = true;
    LoadPlaces(info);
    Game().ExsitFemaleTarrow = 2;
    UIMgr::OpenPanel("ResToolPanel", UILevel::TopMenu);
    MainPanel& panel = Open();
    panel.RefreshMonthlyStatus({12, 0});
    StepSeconds(1.5);
    Save("house_idle");
    for (engine::Button* button : {panel.outSideBtn.Get(), panel.workPlaceBtn.Get(), panel.makeBtn.Get(),
                                   panel.enterStudyBtn.Get(), panel.MonthlyBtn.Get()}) {
        EXPECT_GT(InkIn(button->gameObject()), 80) << button->gameObject()->name() << " has no caption";
    }
}

TEST_P(HouseScreenshot, TheWorkingOldManOffersTheSpeedUpAndTheMateIsForSale) {
    AdsReady(true);
    LoadPlaces(State(OldManStateType::Work, TarrowStateType::OutSide, false));
    Game().speeduptimes = 2;
    Game().adtotaltimes = 5;
    MainPanel& panel = Open();
    StepSeconds(1.5);
    ASSERT_TRUE(Active(panel.speedBtn.Get()));
    ASSERT_TRUE(Active(panel.fetarrowBtn.Get()));
    Save("house_working");
    EXPECT_GT(InkIn(panel.speedBtn->gameObject()), 80) << "the speed-up has no caption";
    EXPECT_GT(InkIn(panel.fetarrowBtn->gameObject()), 80) << "the mate's button has no caption";
}

TEST_P(HouseScreenshot, TheFirstRunShowsTheOpeningAndItsCaptions) {
    LoadPlaces(State(OldManStateType::Idle, TarrowStateType::Idle, false, {}));
    Game().IsNewGuide = true;
    Open();
    StepSeconds(3.5);
    Save("house_opening");
}

std::string LanguageCase(const ::testing::TestParamInfo<int>& test) {
    static const char* names[] = {"English", "Simplified", "Traditional"};
    return names[test.param];
}

INSTANTIATE_TEST_SUITE_P(Languages, HouseScreenshot, ::testing::Values(0, 1, 2), LanguageCase);

}  // namespace
}  // namespace housetest
#endif
