// The spotlights of the first play's opening steps drawn by the window
// renderer (SDL's dummy driver) in each language: a picture of each under
// <build>/screenshots/ with the step's frame shown.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BootTest.h"
#include "core/game/GameManager.h"
#include "core/scenes/ScenesManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "core/settings/GameInnerSetting.h"
#include "engine/render/SdlSession.h"
#include "engine/render/SdlWindowRenderer.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/manager/KUIManager.h"
#include "framework/manager/UIMgr.h"
#include "online/server/ServerManager.h"
#include "screens/ScreensSetup.h"
#include "screens/frontyard/OutSidePanel.h"
#include "screens/tutorial/GuidePanel.h"
#include "screens/tutorial/GuideStep.h"

namespace boottest {
namespace {

class FirstPlayScreenshot : public BootTest, public ::testing::WithParamInterface<int> {
public:
    static std::string LanguageCaseName(const ::testing::TestParamInfo<int>& info) {
        static const char* const kNames[] = {"English", "SimplifiedChinese", "TraditionalChinese"};
        return kNames[info.param];
    }

protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        session_ = engine::SdlSession::Acquire(error);
        if (!session_) GTEST_SKIP() << "SDL cannot start even its dummy video driver: " << error;
        BootTest::SetUp();
        StartServer();
    }
    void TearDown() override {
        BootTest::TearDown();
        session_.reset();
    }
    void BeforeBoot(engine::Application& app) override {
        ScreensSetup::InstallHooks();
        engine::SdlWindowOptions options;
        options.width = 750;
        options.height = 1334;
        options.hidden = true;
        window_ = engine::InstallSdlWindow(app, options);
    }

    static GuidePanel* Host() { return GuidePanel::Instance(); }
    bool WaitStep(int index) {
        return Pump([index] { return Host() && Host()->RunningStep() == index; });
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) app_->Step();
    }
    static engine::Vector2 ScreenPoint(engine::RectTransform* rect) {
        const auto corners = rect->GetWorldCorners();
        return engine::RectTransformUtility::WorldToScreenPoint(KUIManager::Instance()->UICamera(),
                                                                (corners[0] + corners[2]) * 0.5f);
    }
    static bool Shown(const std::string& name) {
        UIPanel* panel = UIMgr::GetPanel(name);
        return panel && panel->gameObject()->activeInHierarchy();
    }
    static std::string LanguageName() {
        static const char* names[] = {"en", "zh_cn", "zh_hk"};
        return names[GetParam()];
    }

    void Shot(int step, int index, const std::string& name) {
        ASSERT_TRUE(window_) << "the offscreen window did not open";
        Frames(40);
        const auto folder = std::filesystem::path(WOODCARVER_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        const auto file = folder / ("guide_" + name + "_" + LanguageName() + ".png");
        EXPECT_TRUE(window_->SaveScreenshot(file)) << file;
        // The picture is looked at by hand: the window renderer does not cut
        // the spotlight's hole yet, so its pixels are not compared here.
        EXPECT_FALSE(window_->ReadFrame().empty());
        EXPECT_TRUE(Host()->Step(step)->Frame(index)->gameObject()->activeInHierarchy()) << name;
    }

    std::shared_ptr<engine::SdlSession> session_;
    engine::SdlWindowRenderer* window_ = nullptr;
};

TEST_P(FirstPlayScreenshot, TheOutsideButtonAndTheBookrackUnderTheSpotlight) {
    ASSERT_TRUE(BootToButtons());
    Tap(Boot_().GuestButton);
    ASSERT_TRUE(WaitStarted());
    ASSERT_TRUE(WaitStep(0));
    // The language holds from the next start on.
    GameInnerSetting::Instance().Language(GetParam());
    Boot();
    ASSERT_TRUE(WaitStarted());
    ASSERT_TRUE(WaitStep(0));
    Shot(0, 0, "step0_outside");

    engine::InputSystem::For(*app_).Play(engine::InputScript().Tap(ScreenPoint(Host()->Step(0)->Frame(0))));
    ASSERT_TRUE(Pump([] { return UIMgr::GetPanel<OutSidePanel>() != nullptr; }));
    ASSERT_TRUE(Pump([] { return GameManager::Instance()->HasTutorialed(1); }));
    Boot();
    ASSERT_TRUE(WaitStarted());
    ASSERT_TRUE(Pump([] { return UIMgr::GetPanel<OutSidePanel>() != nullptr; }));
    UIMgr::GetPanel<OutSidePanel>()->OnMainBtnClick();
    // The visitor's story greets the first entry; it is left and its reward closed.
    ASSERT_TRUE(Pump([] { return Shown("StoryPanel") || (Host() && Host()->RunningStep() == 1); }));
    if (Shown("StoryPanel")) {
        UIMgr::ClosePanel("StoryPanel");
        Frames(30);
        if (!Shown("NewRewardPanel")) UIMgr::OpenPanel("NewRewardPanel", UILevel::Level2);
        Frames(5);
        UIMgr::ClosePanel("NewRewardPanel");
    }
    ASSERT_TRUE(WaitStep(1));
    Shot(1, 0, "step1_bookrack");
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstPlayScreenshot, ::testing::Values(0, 1, 2),
                         FirstPlayScreenshot::LanguageCaseName);

}  // namespace
}  // namespace boottest
