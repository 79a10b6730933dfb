/*
 * Feeds scripted or queued input into a real application and compares what a component sees in
 * Update, one text line per frame. A script is handed to the application's InputSystem first, and
 * stepping the frames then plays it. The probe turns touches, mouse button 0, the space key and
 * typed text into that line, so expected results read as a list of frames. Text scripts are parsed
 * into the same InputScript that the builder calls make.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

namespace engine::testing {
namespace {

// Records what game code sees in Update, frame by frame.
class InputProbe : public Component {
public:
    std::vector<std::string> frames;

protected:
    void Update() override {
        std::string line;
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch t = Input::GetTouch(i);
            // Indexed by the numeric value of the phase, so the names must stay in the order of
            // the enum.
            static const char* kPhases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
            // Coordinates are cut to whole numbers, so the tests use positions that are whole in
            // every frame.
            line += std::to_string(t.fingerId) + ":" + kPhases[static_cast<int>(t.phase)] + "@" +
                    std::to_string(static_cast<int>(t.position.x)) + "," + std::to_string(static_cast<int>(t.position.y)) + " ";
        }
        if (Input::GetMouseButtonDown(0)) line += "down ";
        if (Input::GetMouseButton(0)) line += "held ";
        if (Input::GetMouseButtonUp(0)) line += "up ";
        if (Input::GetKeyDown(KeyCode::Space)) line += "space-down ";
        if (Input::GetKey(KeyCode::Space)) line += "space ";
        if (Input::GetKeyUp(KeyCode::Space)) line += "space-up ";
        if (!Input::inputString().empty()) line += "typed:" + Input::inputString() + " ";
        // Each piece ends in a space, so exactly one is removed. Spaces that belong to typed text
        // stay.
        if (!line.empty()) line.pop_back();
        // Quiet frames are recorded as empty strings, which keeps the index in the list equal to
        // the frame number.
        frames.push_back(line);
    }
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<Application>();
        probe = GameObject::Create("Probe")->AddComponent<InputProbe>();
    }
    void Run(InputScript script, int frames) {
        // The script has to be in place before the first step, as its first entry is expected in
        // that very frame.
        InputSystem::For(*app).Play(std::move(script));
        app->StepFrames(frames);
    }
    std::unique_ptr<Application> app;
    InputProbe* probe = nullptr;
};

TEST_F(InputTest, TapIsABeganFrameThenAnEndedFrame) {
    // A tap takes two frames. The third shows that the ended touch is gone and the up flag lasts
    // for one frame only.
    Run(InputScript().Tap({10, 20}), 3);
    EXPECT_EQ(probe->frames, (std::vector<std::string>{"0:Began@10,20 down held", "0:Ended@10,20 up", ""}));
    EXPECT_EQ(Input::primaryDownPosition(), (Vector2{10, 20}));
    EXPECT_EQ(Input::primaryUpPosition(), (Vector2{10, 20}));
}

TEST_F(InputTest, DragMovesFrameByFrameAndHoldsBetween) {
    // Three steps over 30 units move 10 each. With the press, the release and one waiting frame
    // that makes six frames.
    Run(InputScript().Drag({0, 0}, {0, 30}, 3).Wait(1), 6);
    EXPECT_EQ(probe->frames, (std::vector<std::string>{"0:Began@0,0 down held", "0:Moved@0,10 held", "0:Moved@0,20 held",
                                                       "0:Moved@0,30 held", "0:Ended@0,30 up", ""}));
    EXPECT_EQ(Input::primaryDownPosition(), (Vector2{0, 0}));
    EXPECT_EQ(Input::primaryUpPosition(), (Vector2{0, 30}));
}

TEST_F(InputTest, KeysAndTypedCharacters) {
    // The fifth frame is past the script and shows that typed text is not repeated.
    Run(InputScript().KeyDown(KeyCode::Space).Wait(1).KeyUp(KeyCode::Space).Type("中a"), 5);
    EXPECT_EQ(probe->frames,
              (std::vector<std::string>{"space-down space", "space", "space-up", "typed:中a", ""}));
}

TEST_F(InputTest, QueuedDownAndUpInOneFrameStillGiveTwoFrames) {
    InputSystem& input = InputSystem::For(*app);
    app->Step();
    // Drops the line recorded by the step above, so the list starts at the queued events.
    probe->frames.clear();
    input.Queue(InputEvent::Down({5, 5}));
    // The release arrives in the same frame as the press but is held back to the next one, or code
    // that polls once a frame would miss the touch. The probe does not record T, so only its final
    // released state is checked.
    input.Queue(InputEvent::Up({6, 6}));
    input.Queue(InputEvent::PressKey(KeyCode::T));
    input.Queue(InputEvent::ReleaseKey(KeyCode::T));
    app->StepFrames(3);
    EXPECT_EQ(probe->frames, (std::vector<std::string>{"0:Began@5,5 down held", "0:Ended@6,6 up", ""}));
    EXPECT_FALSE(input.GetKey(KeyCode::T));
}

TEST_F(InputTest, TwoFingersAreSeparateTouches) {
    // Both fingers land in one frame and lift in separate ones. The mouse button follows finger 0,
    // so "up" appears while finger 1 is still down, and lifting finger 1 adds none.
    Run(InputScript().Frame({InputEvent::Down({1, 1}, 0), InputEvent::Down({9, 9}, 1)}).Release({1, 1}, 0).Release({9, 9}, 1), 3);
    EXPECT_EQ(probe->frames, (std::vector<std::string>{"0:Began@1,1 1:Began@9,9 down held", "0:Ended@1,1 1:Stationary@9,9 up",
                                                       "1:Ended@9,9"}));
}

TEST(KeyCodeTest, NamesFromScripts) {
    EXPECT_EQ(KeyFromName("1"), KeyCode::Alpha1);
    EXPECT_EQ(KeyFromName("T"), KeyCode::T);
    EXPECT_EQ(KeyFromName("space"), KeyCode::Space);
    // Names can be aliases: "back" gives Escape. An unknown name gives None instead of failing.
    EXPECT_EQ(KeyFromName("back"), KeyCode::Escape);
    EXPECT_EQ(KeyFromName("F12"), KeyCode::F12);
    EXPECT_EQ(KeyFromName("nonsense"), KeyCode::None);
    EXPECT_EQ(KeyName(KeyCode::Alpha2), "2");
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

TEST_F(InputTest, ScriptsCanBeWrittenAsText) {
    std::string error;
    // The comment line takes no frame, and the spaces after the typed text are part of it.
    auto script = InputScript::Parse("# open the shop\ntap 10 20\nwait 2\nkey space\ntype 中a  \n", &error);
    ASSERT_TRUE(script) << error;
    // Tap, wait and key take two frames each and typing takes one, so the eighth frame run below
    // is empty.
    EXPECT_EQ(script->frameCount(), 2u + 2u + 2u + 1u);
    Run(*script, 8);
    EXPECT_EQ(probe->frames, (std::vector<std::string>{"0:Began@10,20 down held", "0:Ended@10,20 up", "", "",
                                                       "space-down space", "space-up", "typed:中a  ", ""}));
}

TEST(InputScriptParseTest, BadLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Line numbers count from 1, and the message names the line at fault, as in the second case. A
    // drag of 0 steps is out of range.
    for (const Case& c : {Case{"tap 1", "line 1: expected X Y after tap"}, Case{"wait 2\njump 1 2", "line 2: unknown step jump"},
                          Case{"key hyperdrive", "line 1: unknown key hyperdrive"},
                          Case{"drag 0 0 1 1 0", "line 1: steps must be a number from 1 to 10000"},
                          Case{"tap 1 2 3", "line 1: unexpected 3"}, Case{"tap x 2", "line 1: expected X Y after tap"}}) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    // The error pointer may be left out. The drag takes a press, three moves and a release, so 5
    // frames.
    auto drag = InputScript::Parse("drag 0 0 0 30 3\n");
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->frameCount(), 5u);
}

}  // namespace
}  // namespace engine::testing
