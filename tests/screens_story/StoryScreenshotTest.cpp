// The story drawn by the window renderer (SDL's dummy driver: the frame is
// drawn offscreen, no display needed) in each language: a line of each
// speaker in its box, the choice and the chat log, written as PNGs under the
// build folder ("screenshots/") for a look, and checked for what a player
// must see: the typed line inside its box, in a font that has the glyphs.
#if WOODCARVER_STORY_SCREENSHOTS
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "StoryTest.h"
#include "engine/core/object/GameObject.h"
#include "engine/io/Screen.h"
#include "engine/render/SdlSession.h"
#include "engine/render/SdlWindowRenderer.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/manager/KUIManager.h"
#include "framework/manager/UIMgr.h"

namespace storytest {
namespace {

// Screen pixels with y growing upwards, so bottom is the smaller value. Count treats left and
// bottom as inside the box, and right and top as just outside.
struct PixelBox {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
};

class StoryScreenshot : public StoryTest {
protected:
    void SetUp() override {
        // Must be set before the session starts SDL's video, which reads it then. The last
        // argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        session_ = engine::SdlSession::Acquire(error);
        // Skipping returns from SetUp at once, so neither the base SetUp nor the test body runs,
        // but TearDown still does.
        if (!session_) GTEST_SKIP() << "SDL cannot start even its dummy video driver: " << error;
        StoryTest::SetUp();
        engine::SdlWindowOptions options;
        options.width = 750;
        options.height = 1334;
        options.hidden = true;
        // The window is installed on app, which the base SetUp has to provide first. The
        // assertions after it stop the test body when there is no window or no font to draw with.
        window = engine::InstallSdlWindow(*app, options);
        ASSERT_TRUE(window) << "the offscreen window did not open";
        ASSERT_TRUE(window->fonts()) << window->fontError();
        // Portraits come through the atlas manager; missing pictures draw as labelled boxes.
        engine::GameObject::Create("Atlases")->AddComponent<AtlasManager>();
    }

    void TearDown() override {
        // The app goes before the session because the window installed on it needs SDL to be
        // running still.
        app.reset();
        session_.reset();
        StoryTest::TearDown();
    }

    // Taps until the node with that id is typed out whole and waits.
    void PlayUntilNode(int nodeId) {
        // Only works for nodes ahead of the choice, since a wait for an answer is not a wait for a
        // tap and fails. A fatal failure in here leaves just this helper, and the calling test
        // runs on.
        for (int guard = 0; guard < 50; ++guard) {
            const Waiting waiting = RunUntilWaiting();
            ASSERT_EQ(waiting, Waiting::ForTap) << "node " << nodeId << " never came";
            if (Player().CurNode.ID == nodeId) return;
            TapScreen();
        }
        FAIL() << "node " << nodeId << " never came";
    }

    std::filesystem::path Save(const std::string& name) {
        const auto folder = std::filesystem::path(WOODCARVER_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        const auto file = folder / (name + ".png");
        // A failed write is recorded without stopping the test, as the pixel checks read the frame
        // from the renderer and not from the PNG.
        EXPECT_TRUE(window->SaveScreenshot(file)) << file;
        return file;
    }

    // The screen pixels a UI object covers.
    static PixelBox BoxOf(engine::GameObject* object) {
        // The object must have a RectTransform, as the cast is not checked. Corners 0 and 2 serve
        // as lower left and upper right, and fractions are cut off, so 10.8 to 40.2 becomes 10 to
        // 40.
        auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
        const auto corners = rect->GetWorldCorners();
        const engine::Camera* camera = KUIManager::Instance()->UICamera();
        const engine::Vector2 low = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
        const engine::Vector2 high = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
        return {static_cast<int>(low.x), static_cast<int>(low.y), static_cast<int>(high.x), static_cast<int>(high.y)};
    }

    static int Count(const engine::FrameImage& frame, const PixelBox& box,
                     const std::function<bool(engine::Rgba)>& match) {
        int count = 0;
        // A box 5 wide and 4 high visits 20 pixels, and an empty or inverted one visits none and
        // counts 0.
        for (int y = box.bottom; y < box.top; ++y) {
            for (int x = box.left; x < box.right; ++x) count += match(frame.At(x, y)) ? 1 : 0;
        }
        return count;
    }

    // Ink of a text against its box: far darker or far lighter than the box's own colour.
    static std::function<bool(engine::Rgba)> InkAgainst(engine::Rgba paper) {
        return [paper](engine::Rgba p) {
            // Sums the differences of the three channels. On paper (250, 240, 220), a pixel (40,
            // 30, 20) differs by 210 + 210 + 200 = 620 and counts as ink, while (200, 180, 150)
            // differs by 180 and does not, which leaves out faint glyph edges.
            const int d = std::abs(p.r - paper.r) + std::abs(p.g - paper.g) + std::abs(p.b - paper.b);
            return d > 200;
        };
    }

    engine::SdlWindowRenderer* window = nullptr;

private:
    std::shared_ptr<engine::SdlSession> session_;
};

// The name serves both as the test's name and as the PNG's, so it has to be unique within its
// suite and use only letters, digits and underscores.
struct ShotCase {
    const char* name;
    int language;
    int nodeId;  // of story 101: 0 narrator, 1 creature, 2 visitor
    StoryPlayMode mode = StoryPlayMode::Live;
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class SpeechBoxShots : public StoryScreenshot, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(SpeechBoxShots, TheTypedLineStandsInsideItsBox) {
    SetLanguage(GetParam().language);
    ASSERT_TRUE(Open(101, GetParam().mode));
    PlayUntilNode(GetParam().nodeId);
    EXPECT_EQ(Must(Player().endTalkBtn).gameObject()->activeInHierarchy(), GetParam().mode == StoryPlayMode::Replay);
    Step(2);
    StoryPanel& panel = Player();
    // Follows the speakers of story 101 as listed in ShotCase; an id other than 0 or 1 is taken
    // for the visitor's.
    engine::Text* text = GetParam().nodeId == 0   ? panel.PBDlgText.Get()
                         : GetParam().nodeId == 1 ? panel.TarrowDlgText.Get()
                                                  : panel.VisitorDlgText.Get();
    ASSERT_TRUE(text);
    ASSERT_FALSE(text->text().empty());
    EXPECT_EQ(VisibleText(*text), text->text()) << "the whole line shows once it waits for the tap";
    EXPECT_EQ(text->lineCount(), static_cast<int>(text->VisibleLines().size())) << "no line is cut off";

    Save(GetParam().name);
    const engine::FrameImage frame = window->ReadFrame();
    ASSERT_FALSE(frame.empty());
    const PixelBox box = BoxOf(text->gameObject());
    // Samples the paper two pixels in from the lower right corner, a spot the text has to leave
    // free. A glyph there would make its ink the reference colour, and the count would measure the
    // paper instead.
    const engine::Rgba paper = frame.At(box.right - 2, box.bottom + 2);
    EXPECT_GT(Count(frame, box, InkAgainst(paper)), 300) << "the line is not drawn in its box";
    // Nothing of the line spills out sideways past the box it belongs to.
    const PixelBox outer = BoxOf(text->transform()->parent()->gameObject());
    // Rules out a box without width, which could pass both containment checks below.
    EXPECT_LT(box.left, box.right);
    EXPECT_GE(box.left, outer.left);
    EXPECT_LE(box.right, outer.right);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, SpeechBoxShots,
    ::testing::Values(ShotCase{"story_en_narrator", 0, 0}, ShotCase{"story_en_creature", 0, 1},
                      ShotCase{"story_en_visitor", 0, 2}, ShotCase{"story_zh_cn_narrator", 1, 0},
                      ShotCase{"story_zh_cn_creature", 1, 1}, ShotCase{"story_zh_cn_visitor", 1, 2},
                      ShotCase{"story_zh_hk_creature", 2, 1}, ShotCase{"story_zh_hk_visitor", 2, 2},
                      ShotCase{"story_zh_hk_replay_narrator", 2, 0, StoryPlayMode::Replay}),
    [](const auto& param) { return std::string(param.param.name); });

class ChoiceShots : public StoryScreenshot, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ChoiceShots, TheChoiceAndTheChatLogDraw) {
    SetLanguage(GetParam().language);
    ASSERT_TRUE(Open(101, StoryPlayMode::Live));
    // Taps through the lines until something other than a tap is awaited. Asking once more after
    // the loop is harmless, because the choice stays until it is answered.
    for (int guard = 0; guard < 20 && RunUntilWaiting() == Waiting::ForTap; ++guard) TapScreen();
    ASSERT_EQ(RunUntilWaiting(), Waiting::ForChoice);
    Step(4);
    Save(std::string(GetParam().name) + "_choice");
    const engine::FrameImage frame = window->ReadFrame();
    // Each answer is measured against paper sampled in its own box, so one drawn caption cannot
    // make up for a missing one.
    for (const auto& answer : Player().PlayerSelection) {
        const PixelBox box = BoxOf(Must(answer).gameObject());
        const engine::Rgba paper = frame.At(box.right - 3, box.bottom + 3);
        EXPECT_GT(Count(frame, box, InkAgainst(paper)), 100) << "an answer without its caption";
    }

    TapOn(Must(Player().chatLog).gameObject());
    Step(12);
    auto* log = UIMgr::GetPanel<ChatLogPanel>();
    // The panel lookup can give null, so this has to hold before its list is measured.
    ASSERT_TRUE(log && log->gameObject()->activeInHierarchy());
    Save(std::string(GetParam().name) + "_chatlog");
    const engine::FrameImage logFrame = window->ReadFrame();
    const PixelBox list = BoxOf(Must(log->chatList).gameObject());
    // Sampled at the lower left here, one pixel inside the list, as the reference for the
    // background behind the log's lines.
    const engine::Rgba paper = logFrame.At(list.left + 1, list.bottom + 1);
    EXPECT_GT(Count(logFrame, list, InkAgainst(paper)), 500) << "the chat log shows no lines";
}

INSTANTIATE_TEST_SUITE_P(Languages, ChoiceShots,
                         ::testing::Values(ShotCase{"story_en", 0, 0}, ShotCase{"story_zh_cn", 1, 0},
                                           ShotCase{"story_zh_hk", 2, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// The window's own mouse and key events play a story to its end: a click
// or Space goes on, 1 and 2 answer.
class WindowPlay : public StoryScreenshot {
protected:
    // SDL_PushEvent copies the event, so the caller may reuse its own. It returns 1 when the event
    // was queued, 0 when a filter dropped it and a negative number on an error.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void Click(int x, int windowY) {
        // Press and release each get a step of their own, so the app sees them in different
        // frames, and one more step follows for the click to take effect.
        for (const bool down : {true, false}) {
            SDL_Event event{};
            event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = windowY;
            Push(event);
            Step();
        }
        Step();
    }
    void Key(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        Push(event);
        Step();
        // Reusing the event keeps the same key code, so the release matches the press.
        event.type = SDL_KEYUP;
        Push(event);
        Step();
    }
};

TEST_F(WindowPlay, AStoryPlaysThroughWithTheMouseAndTheKeys) {
    ASSERT_TRUE(Open(101, StoryPlayMode::Live));
    int lines = 0;
    // The bound only stops a play that never closes: story 101 needs eight lines and one answer
    // here.
    for (int guard = 0; guard < 40; ++guard) {
        const Waiting waiting = RunUntilWaiting();
        if (waiting == Waiting::Closed) break;
        ASSERT_NE(waiting, Waiting::Stuck);
        if (waiting == Waiting::ForChoice) {
            Key(SDLK_2);
            continue;
        }
        // Window rows count down from the top: 334 is the upper middle of the screen.
        if (lines++ % 2 == 0) {
            // 375 is the middle of the 750 wide window, and row 334 of 1334 lies 1000 pixels above
            // the bottom edge.
            Click(375, 334);
        } else {
            Key(SDLK_SPACE);
        }
    }
    Step();
    EXPECT_FALSE(PanelOpen());
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(letters, std::vector<int>{1012}) << "the second answer, by its key";
    EXPECT_EQ(lines, 8) << "five lines before the choice, three after the second answer";
}

}  // namespace
}  // namespace storytest
#endif
