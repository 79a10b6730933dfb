// The first play from the album's close to the first use of an item, in
// one run, drawn by the window renderer (SDL's dummy driver) in each
// language: a picture of every spotlight under <build>/screenshots/.
#if WOODCARVER_STEPS_SCREENSHOTS
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "StepsTest.h"
#include "core/game/GameManager.h"
#include "core/scenes/ScenesManager.h"
#include "core/settings/GameInnerSetting.h"
#include "engine/render/SdlSession.h"
#include "engine/render/SdlWindowRenderer.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/manager/KUIManager.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "screens/bag/BagPanel.h"
#include "screens/carving/MakeWoodenPanel.h"
#include "screens/shop/ShopPanel.h"
#include "screens/shop/ShopPanelData.h"

namespace stepstest {
namespace {

// Plays steps 2 to 6 without a break, once for each language, and saves a picture of each
// spotlight before tapping it. SetUp takes an SDL session first, then starts the game, then
// installs a hidden window and sets the language; TearDown releases the session last. Shot waits
// for a frame's spotlight and saves the picture, and TapFrame or TapOutside then moves the step
// on, so the two alternate. The pictures are not compared with anything: a run fails on a
// spotlight that does not come, a failed save, an empty frame or an id left open.
class FirstPlayScreenshot : public StepsTest, public ::testing::WithParamInterface<int> {
public:
    // The parameter indexes this table and the one in LanguageName without a range check, so both
    // must keep the same order and cover every value given to the suite: 1 is SimplifiedChinese
    // here and zh_cn there.
    static std::string LanguageCaseName(const ::testing::TestParamInfo<int>& info) {
        static const char* const kNames[] = {"English", "SimplifiedChinese", "TraditionalChinese"};
        return kNames[info.param];
    }

protected:
    void SetUp() override {
        // Must be set before SDL starts its video, which is when the driver is chosen; the final 1
        // replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        session_ = engine::SdlSession::Acquire(error);
        if (!session_) GTEST_SKIP() << "SDL cannot start even its dummy video driver: " << error;
        StepsTest::SetUp();
        // A fatal failure in the base only returns from the base's SetUp, so without this line the
        // code would go on to use app_ after a failed start.
        if (HasFatalFailure()) return;
        engine::SdlWindowOptions options;
        options.width = 750;
        options.height = 1334;
        options.hidden = true;
        window = engine::InstallSdlWindow(*app_, options);
        ASSERT_TRUE(window) << "the offscreen window did not open";
        ASSERT_TRUE(window->fonts()) << window->fontError();
        SetLanguage(GetParam());
        // Begins with notifications not allowed, since the test expects step 4 to ask for them.
        GameInnerSetting::Instance().userAllowNotification(false);
    }
    void TearDown() override {
        // The test confirms the permission box, so the setting is put back before the next
        // language runs.
        GameInnerSetting::Instance().userAllowNotification(false);
        StepsTest::TearDown();
        // Released after the base's teardown, because the window draws through this SDL session.
        session_.reset();
    }

    static std::string LanguageName() {
        static const char* names[] = {"en", "zh_cn", "zh_hk"};
        return names[GetParam()];
    }

    // Waits for the spotlight on the frame, lets it shrink, saves the
    // picture.
    void Shot(int step, int index, const std::string& name) {
        // The limit has to cover the slowest spotlight, the first of step 2, which waits for its
        // captions.
        ASSERT_TRUE(Until([this, step, index] { return SpotlightOn(step, index); }, 20.0)) << name;
        StepSeconds(0.7);
        const auto folder = std::filesystem::path(WOODCARVER_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        // For example, the name 3_make in the third language gives guide_3_make_zh_hk.png.
        const auto file = folder / ("guide_" + name + "_" + LanguageName() + ".png");
        EXPECT_TRUE(window->SaveScreenshot(file)) << file;
        ASSERT_FALSE(window->ReadFrame().empty());
    }

    engine::SdlWindowRenderer* window = nullptr;

private:
    std::shared_ptr<engine::SdlSession> session_;
};

TEST_P(FirstPlayScreenshot, EveryStepFromTheBackyardToTheBag) {
    Tutorials({1, 2});
    // Puts an item in the bag now, so that step 6 has something to point at and use.
    Grant({{40001, 1}});
    // As at start-up, the front yard lies under the house on the stack.
    ASSERT_TRUE(UIMgr::OpenPanel("OutSidePanel", UILevel::Level1));
    Step(2);
    EnterHouse();

    // Step 2.
    Shot(2, 0, "2_workplace");
    TapFrame(2, 0);
    Shot(2, 1, "2_woodpile");
    TapFrame(2, 1);
    Shot(2, 2, "2_cut");
    TapFrame(2, 2);
    Shot(2, 3, "2_door");
    TapFrame(2, 3);

    // Step 3.
    ASSERT_TRUE(Until([this] { return Running() == 3; }, 3.0));
    Shot(3, 0, "3_makespot");
    TapFrame(3, 0);
    Shot(3, 1, "3_blankslot");
    TapFrame(3, 1);
    Shot(3, 2, "3_blank");
    TapFrame(3, 2);
    Shot(3, 3, "3_scentslot");
    TapFrame(3, 3);
    Shot(3, 4, "3_scent");
    TapFrame(3, 4);
    Shot(3, 5, "3_itemslot");
    TapFrame(3, 5);
    Shot(3, 6, "3_items");
    // Shot has already let 0.7 s pass, so 0.2 s more makes 0.9 s, just over the delay.
    StepSeconds(0.2);  // the tap anywhere counts 0.8 s after the list slid in
    TapOutside();
    Shot(3, 7, "3_make");
    TapFrame(3, 7);
    // The id waits for the server to accept the order, unlike ids 6 and 7 below, which are checked
    // right after their taps.
    ASSERT_TRUE(Until([this] { return Done(4); }, 3.0));

    // Step 4: the carving screen closes behind its success, the player goes out.
    ASSERT_TRUE(Until([this] { return Running() == 4; }, 6.0)) << "the closed carving screen started no step 4";
    ASSERT_TRUE(Until([] { return MessageBox::IsShow(); }, 60.0)) << "no permission box";
    StepSeconds(0.5);
    // Saved directly rather than through Shot, which would wait for a spotlight; this step shows a
    // message box instead.
    window->SaveScreenshot(std::filesystem::path(WOODCARVER_BINARY_DIR) / "screenshots" /
                           ("guide_4_permission_" + LanguageName() + ".png"));
    ClickOk();
    Step(2);
    EXPECT_EQ(-1, Running());

    // Step 5: the merchant's shop.
    auto data = std::make_shared<ShopPanelData>();
    // The goods are handed to the panel here, so the shop opens with a filled list.
    data->goodsList = {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}};
    ASSERT_TRUE(UIMgr::OpenPanel(std::string(ShopPanel::NAME), UILevel::Level2, data));
    Shot(5, 0, "5_offer");
    StepSeconds(0.3);
    // Here a tap away from the spotlight is accepted and completes the step.
    TapOutside();
    EXPECT_TRUE(Done(6));
    UIMgr::HidePanel(std::string(ShopPanel::NAME));
    Step(2);

    // Step 6: home while the old man works.
    EnterHouse();
    ASSERT_TRUE(Until([this] { return Running() == 6; }, 1.0));
    Shot(6, 0, "6_bagbutton");
    TapFrame(6, 0);
    Shot(6, 1, "6_item");
    TapFrame(6, 1);
    Shot(6, 2, "6_use");
    TapFrame(6, 2);
    EXPECT_TRUE(Done(7));
    // Ids 1 and 2 come from the setup and 3 to 7 from the steps played, step 2 giving id 3 and
    // step 6 giving id 7. This is also the only check on id 5, from step 4.
    for (int id = 1; id <= 7; ++id) EXPECT_TRUE(Done(id)) << id;
    EXPECT_FALSE(GuidePanel::IsGuiding);
    EXPECT_TRUE(GameManager::EventMask.empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstPlayScreenshot, ::testing::Values(0, 1, 2),
                         FirstPlayScreenshot::LanguageCaseName);

}  // namespace
}  // namespace stepstest
#endif
