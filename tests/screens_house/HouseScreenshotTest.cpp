// The house drawn by the window renderer (SDL's dummy driver, no display) in
// each language, written as PNGs under the build folder ("screenshots/house/") for a
// look, and checked for the words a player must see on its buttons.
#if WOODCARVER_HOUSE_SCREENSHOTS
#include <filesystem>

#include "HouseTest.h"
#include "Screenshots.h"
#include "engine/render/SdlWindowRenderer.h"
#include "framework/manager/UIMgr.h"

namespace housetest {
namespace {

class HouseScreenshot : public HouseTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        std::string error;
        if (!shots_.Start(error)) GTEST_SKIP() << error;
        HouseTest::SetUp();
        window = shots_.Open(*app_, error);
        ASSERT_TRUE(window) << error;
        SetLanguage(GetParam());
    }

    void TearDown() override {
        HouseTest::TearDown();
        shots_.Stop();
    }

    void Save(const std::string& name) { shots_.Save(name, GetParam()); }
    // Pixels of a caption's ink against the colour of its box's corner.
    int InkIn(engine::GameObject* object) { return shots_.InkIn(object, 200, 2); }

    engine::SdlWindowRenderer* window = nullptr;

private:
    screenshots::ScreenshotWindow shots_;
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

// The cases keep the names they always had.
std::string LanguageCase(const ::testing::TestParamInfo<int>& test) {
    static const char* names[] = {"English", "Simplified", "Traditional"};
    return names[test.param];
}

INSTANTIATE_TEST_SUITE_P(Languages, HouseScreenshot, screenshots::AllLanguages(), LanguageCase);

}  // namespace
}  // namespace housetest
#endif
