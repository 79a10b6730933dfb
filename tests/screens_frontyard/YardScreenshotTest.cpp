// The front yard with its calendar tip, and the resource bar with a wood
// gain, drawn by the window renderer (SDL's dummy driver, no display) in each
// language, written as PNGs under the build folder ("screenshots/frontyard/") for a
// look, and checked for the words a player must see inside their boxes.
#if WOODCARVER_YARD_SCREENSHOTS
#include <filesystem>

#include "Screenshots.h"
#include "YardTest.h"
#include "core/game/systems/ResourcesSystem.h"
#include "engine/render/SdlWindowRenderer.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/UIMgr.h"
#include "screens/frontyard/OutSidePanel.h"
#include "screens/resbar/ResToolPanel.h"

namespace yardtest {
namespace {

class YardScreenshot : public YardTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        std::string error;
        if (!shots_.Start(error)) GTEST_SKIP() << error;
        YardTest::SetUp();
        window = shots_.Open(*app_, error);
        ASSERT_TRUE(window) << error;
        screenshots::AddAtlases();
        SetLanguage(GetParam());
    }

    void TearDown() override {
        YardTest::TearDown();
        shots_.Stop();
    }

    std::filesystem::path Save(const std::string& name) { return shots_.Save(name, GetParam()); }
    int InkIn(engine::GameObject* object) { return shots_.InkIn(object); }

    engine::SdlWindowRenderer* window = nullptr;

private:
    screenshots::ScreenshotWindow shots_;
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

INSTANTIATE_TEST_SUITE_P(Languages, YardScreenshot, screenshots::AllLanguages(), screenshots::LanguageCaseName);

}  // namespace
}  // namespace yardtest
#endif
