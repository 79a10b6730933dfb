// Every pop-up and the caption drawn by the window renderer (SDL's dummy
// driver: drawn offscreen, no display needed) in each language, written as
// PNGs under the build folder ("screenshots/") for a look, and checked for
// what a player must see: each text whole and inked inside its box.
#if WOODCARVER_COMMON_SCREENSHOTS
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "CommonTest.h"
#include "core/tables/models/StoryModel.h"
#include "core/tables/models/WoodCarvingModel.h"
#include "engine/render/SdlSession.h"
#include "engine/render/SdlWindowRenderer.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/manager/KUIManager.h"
#include "framework/manager/UIMgr.h"
#include "screens/common/MessageClickTips.h"
#include "screens/common/NewRewardPanel.h"
#include "screens/common/TipsPanel.h"
#include "screens/common/VoiceOverPanel.h"
#include "screens/common/WatchAdPanel.h"

namespace commontest {
namespace {

// Draws each pop-up with known texts in a hidden window, saves the picture and counts the pixels
// that differ from the background inside each text's box. The whole suite runs once per language,
// and the language also names the files. Set-up acquires the SDL session, then starts the game and
// then opens the window on it. Each test opens a panel, steps until it has settled, and only then
// saves and reads the frame, since both work on what has been drawn so far.
struct PixelBox {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
};

struct ShotCase {
    const char* name;
    int language;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes.
void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class PopUpShots : public CommonTest, public ::testing::WithParamInterface<ShotCase> {
protected:
    void SetUp() override {
        // SDL reads the variable when its video starts, so it must be set before the session is
        // acquired. The final 1 overwrites a driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        session_ = engine::SdlSession::Acquire(error);
        if (!session_) GTEST_SKIP() << "SDL cannot start even its dummy video driver: " << error;
        CommonTest::SetUp();
        engine::SdlWindowOptions options;
        options.width = 750;
        options.height = 1334;
        options.hidden = true;
        window = engine::InstallSdlWindow(*app, options);
        ASSERT_TRUE(window) << "the offscreen window did not open";
        ASSERT_TRUE(window->fonts()) << window->fontError();
        SetLanguage(GetParam().language);
    }

    void TearDown() override {
        // The app goes before the session because the window installed on it needs SDL to be still
        // running. After a skip in SetUp this still runs, and resetting an empty pointer does
        // nothing.
        app.reset();
        session_.reset();
        CommonTest::TearDown();
    }

    void Save(const std::string& what) {
        const auto folder = std::filesystem::path(WOODCARVER_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        // The language is part of the name, so the runs do not overwrite each other: "offer" in
        // the second case becomes offer_zh_cn.png.
        const auto file = folder / (what + "_" + GetParam().name + ".png");
        EXPECT_TRUE(window->SaveScreenshot(file)) << file;
    }

    static PixelBox BoxOf(const engine::GameObject* object) {
        auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
        const auto corners = rect->GetWorldCorners();
        const engine::Camera* camera = KUIManager::Instance()->UICamera();
        // Corners 0 and 2 lie diagonally opposite, lower left and upper right, so these two are
        // enough for an upright box. The cast to whole pixels drops fractions.
        const engine::Vector2 low = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
        const engine::Vector2 high = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
        return {static_cast<int>(low.x), static_cast<int>(low.y), static_cast<int>(high.x), static_cast<int>(high.y)};
    }

    // The text is whole (no line cut off) and drawn: enough pixels of its box
    // stand far from the colour of the box's corner.
    void ExpectInked(const engine::FrameImage& frame, const engine::Ref<engine::Text>& handle, int least = 150) {
        const engine::Text& text = Must(handle);
        ASSERT_FALSE(text.text().empty()) << text.gameObject()->name();
        // Compares the lines the text was laid out in with those that fit its box; a longer
        // translation that overflows makes the two differ.
        EXPECT_EQ(text.lineCount(), static_cast<int>(text.VisibleLines().size()))
            << text.gameObject()->name() << ": a line is cut off";
        const PixelBox box = BoxOf(text.gameObject());
        // Taken one pixel inside the corner to stay off the box's edge. It serves as the
        // background only as long as no letter or ornament covers that spot.
        const engine::Rgba paper = frame.At(box.left + 1, box.bottom + 1);
        int ink = 0;
        for (int y = box.bottom; y < box.top; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                const engine::Rgba p = frame.At(x, y);
                // Adds up the differences of the three colour channels, at most 765. On paper of
                // 250, 240, 230 a letter pixel of 60, 50, 40 differs by 570 and counts, while a
                // faint edge of 200, 190, 180 differs by 150 and does not.
                ink += std::abs(p.r - paper.r) + std::abs(p.g - paper.g) + std::abs(p.b - paper.b) > 200 ? 1 : 0;
            }
        }
        EXPECT_GT(ink, least) << text.gameObject()->name() << " is not drawn";
    }

    engine::SdlWindowRenderer* window = nullptr;

private:
    std::shared_ptr<engine::SdlSession> session_;
};

TEST_P(PopUpShots, TheRewardOfAStoryAndOfAScent) {
    auto data = std::make_shared<NewRewardPanelData>();
    data->story = Must(StoryModel::Instance().GetStoryById(103));
    NewRewardPanel& panel = Must(UIMgr::OpenPanel<NewRewardPanel>(UILevel::Level2, data));
    Step(5);
    Save("reward_story");
    engine::FrameImage frame = window->ReadFrame();
    ExpectInked(frame, panel.name);
    // Takes the first reward away before the second is opened.
    TapOn(Must(panel.closeBtn).gameObject());

    // A fresh data object leaves the story unset, so the panel has only the item to show.
    data = std::make_shared<NewRewardPanelData>();
    data->newItem = Must(WoodCarvingModel::Instance().GetWoodCarvingById(202));
    UIMgr::OpenPanel<NewRewardPanel>(UILevel::Level2, data);
    Step(5);
    Save("reward_scent");
    frame = window->ReadFrame();
    ExpectInked(frame, panel.name);
    ExpectInked(frame, panel.desc);
}

TEST_P(PopUpShots, TheOffer) {
    auto data = std::make_shared<WatchAdPanelData>();
    data->title = Doc(566);
    data->content = Doc(562);
    data->iconname = "icon_wood";
    data->count = 60;
    WatchAdPanel& panel = Must(UIMgr::OpenPanel<WatchAdPanel>(UILevel::Level2, data));
    Step(5);
    Save("offer");
    const engine::FrameImage frame = window->ReadFrame();
    ExpectInked(frame, panel.title);
    ExpectInked(frame, panel.content);
    // The count is just a short number and covers few pixels, so the usual minimum of 150 would be
    // too strict.
    ExpectInked(frame, panel.count, 60);
    ExpectInked(frame, panel.desc);
}

TEST_P(PopUpShots, TheTipsAndTheClickTip) {
    auto tips = std::make_shared<TipsPanelData>();
    tips->tips = Doc(1207);
    TipsPanel& panel = Must(UIMgr::OpenPanel<TipsPanel>(UILevel::Level3, tips));
    Step(5);
    Save("tips");
    ExpectInked(window->ReadFrame(), panel.tips);
    // Opened on Level3, the tips would otherwise still be in the picture when the click tip is
    // shot.
    TapOn(Must(panel.closebtn).gameObject());

    auto click = std::make_shared<MessageClickTipsData>();
    click->content = Doc(52);
    MessageClickTips& tip = Must(UIMgr::OpenPanel<MessageClickTips>(UILevel::Level2, click));
    Step(5);
    Save("click_tips");
    ExpectInked(window->ReadFrame(), tip.content);
}

TEST_P(PopUpShots, TheCaption) {
    auto data = std::make_shared<VoiceOverPanelData>();
    data->contents = {Doc(103), Doc(104)};
    VoiceOverPanel& panel = Must(VoiceOverPanel::Open(data));
    // Into the first line's stay: the panel and the line fully shown.
    StepSeconds(0.6 + 1.5 + 1.5 + 0.5);
    Save("caption");
    ExpectInked(window->ReadFrame(), panel.content);
}

// The lambda makes the test names readable, such as TheOffer/zh_cn. GoogleTest accepts only
// letters, digits and underscores there, which is why the case names have no hyphen.
INSTANTIATE_TEST_SUITE_P(Languages, PopUpShots,
                         ::testing::Values(ShotCase{"en", 0}, ShotCase{"zh_cn", 1}, ShotCase{"zh_hk", 2}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace commontest
#endif
