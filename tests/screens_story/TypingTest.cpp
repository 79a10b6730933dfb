// The typewriter under a manual clock: two characters (code points, so a
// Chinese character is never cut) per step, a step every 0.005 s in English
// and 0.045 s otherwise, a tap that shows the line at once only in a story
// heard before, the half-second pause of a first hearing, and the chat log
// holding the typing.
#include "FixtureStories.h"
#include "StoryTest.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "framework/manager/UIMgr.h"

namespace storytest {
namespace {

// The line's first n code points.
std::string Prefix(std::string_view line, int n) {
    std::string out;
    int count = 0;
    for (std::size_t i = 0; i < line.size() && count < n; ++count) {
        const auto lead = static_cast<unsigned char>(line[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out += line.substr(i, length);
        i += length;
    }
    return out;
}

constexpr int kMixedCodePoints = 18;
// Steps of two until the count passes the length plus two: 2, 4, ..., 22.
constexpr int kSteps = 11;

struct TypingCase {
    const char* name;
    int language;
    int framesPerStep;  // at 0.02 s a frame
};

void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class Typing : public StoryTest, public ::testing::WithParamInterface<TypingCase> {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        SetFrameDelta(0.02);
        SetLanguage(GetParam().language);
    }
    engine::Text& Line() { return Must(Player().TarrowDlgText); }
    bool Waits() { return Must(Player().continueBtn).activeSelf(); }
    void Tap() { engine::InputSystem::For(*app).Play(engine::InputScript().Tap({375.0f, 1000.0f})); }
};

TEST_P(Typing, RevealsTwoWholeCharactersPerStepAtTheLanguagesPace) {
    collected.insert(kMixedTextStory);
    ASSERT_EQ(Prefix(kMixedLine, 100), std::string(kMixedLine));
    ASSERT_TRUE(Open(kMixedTextStory, StoryPlayMode::Live));
    ASSERT_EQ(Line().characterCount(), kMixedCodePoints);
    EXPECT_EQ(VisibleText(Line()), "");
    int frames = 0;
    std::vector<std::string> seen{""};
    while (!Waits() && frames < 500) {
        Step();
        ++frames;
        const std::string now = VisibleText(Line());
        if (now != seen.back()) seen.push_back(now);
    }
    std::vector<std::string> expected{""};
    for (int n = 2; n <= kMixedCodePoints; n += 2) expected.push_back(Prefix(kMixedLine, n));
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(frames, kSteps * GetParam().framesPerStep) << "typing ends when the code points are typed out";
}

TEST_P(Typing, ATapDuringTheTypingOfANewStoryIsDroppedAndThePauseFollows) {
    ASSERT_TRUE(Open(kMixedTextStory, StoryPlayMode::Live));
    Step(GetParam().framesPerStep * 2);
    const std::string before = VisibleText(Line());
    Tap();
    Step(2);
    EXPECT_NE(VisibleText(Line()), std::string(kMixedLine)) << "the tap did not skip the typing";
    EXPECT_TRUE(Prefix(kMixedLine, 100).starts_with(VisibleText(Line())));
    int frames = GetParam().framesPerStep * 2 + 2;
    while (!Waits() && frames < 500) {
        Step();
        ++frames;
    }
    // 0.5 s of pause after the typing: 25 frames of 0.02 s (one more for rounding).
    EXPECT_GE(frames, kSteps * GetParam().framesPerStep + 25);
    EXPECT_LE(frames, kSteps * GetParam().framesPerStep + 26);
    Step(10);
    EXPECT_TRUE(PanelOpen()) << "the dropped tap does not go on either";
    Tap();
    Step(3);
    EXPECT_FALSE(PanelOpen());
}

TEST_P(Typing, ATapDuringTheTypingOfAStoryHeardBeforeShowsTheLineAtOnce) {
    collected.insert(kMixedTextStory);
    ASSERT_TRUE(Open(kMixedTextStory, StoryPlayMode::Live));
    Step(GetParam().framesPerStep);
    ASSERT_NE(VisibleText(Line()), std::string(kMixedLine));
    Tap();
    Step(2);
    EXPECT_EQ(VisibleText(Line()), std::string(kMixedLine));
    EXPECT_TRUE(Waits()) << "no pause after a story heard before";
    Step(10);
    EXPECT_TRUE(PanelOpen()) << "the tap that skipped is not also the tap that goes on";
}

TEST_P(Typing, TheChatLogHoldsTheTypingAndTheDueStepShowsWhenItCloses) {
    ASSERT_TRUE(Open(kMixedTextStory, StoryPlayMode::Live));
    Step(GetParam().framesPerStep);
    Player().OnChatLogClick();
    ASSERT_TRUE(Player().IsPause);
    const std::string held = VisibleText(Line());
    EXPECT_EQ(held, Prefix(kMixedLine, 2));
    Step(100);
    EXPECT_EQ(VisibleText(Line()), held);
    UIMgr::HidePanel<ChatLogPanel>();
    EXPECT_FALSE(Player().IsPause);
    Step();
    EXPECT_EQ(VisibleText(Line()), Prefix(kMixedLine, 4)) << "the step that fell due shows in the next frame";
}

INSTANTIATE_TEST_SUITE_P(Languages, Typing,
                         ::testing::Values(TypingCase{"English", 0, 1}, TypingCase{"SimplifiedChinese", 1, 3},
                                           TypingCase{"TraditionalChinese", 2, 3}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace storytest
