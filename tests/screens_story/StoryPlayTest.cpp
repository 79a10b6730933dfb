// Scripted dialogues through the story player: the choice and its endings,
// the music and the shake a line asks for, the three kinds of play, and
// dialogues that cannot be played to their end.
#include "FixtureStories.h"
#include "StoryTest.h"
#include "core/audio/AudioManager.h"
#include "core/audio/FadeAudio.h"
#include "core/tables/RandomDraw.h"
#include "engine/base/LogSink.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/tween/Tweens.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/manager/UIMgr.h"
#include "screens/story/StoryHooks.h"

namespace storytest {
namespace {

class StoryPlay : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        // The lambda reads draw at the moment of the roll, so a test can change the field between
        // two plays. The upper bound is ignored, which leaves it to the test to stay in range.
        RandomDraw::SetSource([this](int low, int) { return low + draw; });
    }

    // A missing manager or fader gives null instead of a crash, and MusicClip turns that null, or
    // a source without a clip, into an empty string.
    static engine::AudioSource* Music() {
        AudioManager* audio = AudioManager::Instance();
        FadeAudio* fader = audio ? audio->Fader() : nullptr;
        return fader ? fader->source.Get() : nullptr;
    }
    static std::string MusicClip() {
        engine::AudioSource* source = Music();
        return source && source->clip() ? source->clip()->name() : "";
    }

    // The letter roll draws this (from 0 to 999).
    int draw = 0;
};

TEST_F(StoryPlay, ALivePlayConfirmsInAdvanceCompletesOnceAndSendsTheLetterOfTheEndingReached) {
    struct Case {
        int answer;
        int drawn;
        std::vector<int> letters;
    };
    const FixtureStory& story = FixtureStories()[0];
    // With chances of 1000, the highest draw, 999, must still win as surely as 0 does. The letters
    // expected are 90011 for the first answer and 90012 for the second.
    for (const Case& c : {Case{0, 999, {story.ending1}}, Case{1, 0, {story.ending2}}}) {
        SCOPED_TRACE("answer " + std::to_string(c.answer) + ", draw " + std::to_string(c.drawn));
        // Both cases share one fixture, so without this reset the second play would find two
        // completions, two letters and two confirmations.
        completions.clear();
        letters.clear();
        confirms = 0;
        draw = c.drawn;
        ASSERT_TRUE(Open(kChoiceStory, StoryPlayMode::Live));
        EXPECT_EQ(confirms, 1);
        EXPECT_FALSE(Must(Player().endTalkBtn).gameObject()->activeSelf()) << "only a replay can be left";
        EXPECT_FLOAT_EQ(Must(Player().bg).color().a, 0.7f);
        ASSERT_TRUE(PlayThrough(c.answer));
        Step();
        ASSERT_EQ(completions.size(), 1u);
        EXPECT_EQ(completions[0].storyId, kChoiceStory);
        EXPECT_EQ(letters, c.letters);
        EXPECT_FALSE(PanelOpen());
    }
}

TEST_F(StoryPlay, ADrawAtTheChanceLosesTheLetter) {
    // The fixture's chances are 1000 per mille; the shipped story 102 has 700 and 400.
    draw = 700;
    ASSERT_TRUE(Open(102, StoryPlayMode::Live));
    ASSERT_TRUE(PlayThrough(0));
    EXPECT_TRUE(letters.empty());
    // The roll wins only below the chance: 700 against 700 has just lost, while 399 against 400
    // wins. The list needs no clearing in between because the lost roll left it empty.
    draw = 399;
    ASSERT_TRUE(Open(102, StoryPlayMode::Live));
    ASSERT_TRUE(PlayThrough(1));
    EXPECT_EQ(letters, std::vector<int>{1022});
}

// PlayThrough is given answer 0, yet the letter is 90062: with no choice in the dialogue, that
// answer is never used.
TEST_F(StoryPlay, AStoryWithoutAChoiceEndsOnTheSecondEnding) {
    ASSERT_TRUE(Open(kNoChoiceStory, StoryPlayMode::Live));
    ASSERT_TRUE(PlayThrough(0));
    EXPECT_EQ(letters, std::vector<int>{kNoChoiceStory * 10 + 2});
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(StoryPlay, TheChoiceWaitsForAnAnswerAndTheAnswerPicksItsLink) {
    ASSERT_TRUE(Open(kChoiceStory, StoryPlayMode::Live));
    // The first two waits are nodes 0 and 1; the tap on node 1 brings up the choice at node 2.
    ASSERT_EQ(RunUntilWaiting(), Waiting::ForTap);
    TapScreen();
    ASSERT_EQ(RunUntilWaiting(), Waiting::ForTap);
    TapScreen();
    ASSERT_EQ(RunUntilWaiting(), Waiting::ForChoice);
    EXPECT_EQ(Player().CurNode.ID, 2);
    EXPECT_FALSE(Shown(Player().TarrowDialog));
    // Taps and Space do not answer; the choice stays.
    TapScreen();
    PressKey(engine::KeyCode::Space);
    Step(10);
    EXPECT_EQ(RunUntilWaiting(), Waiting::ForChoice);
    // Ending stays at -1 until an answer is given, then holds the zero-based index of that answer,
    // so the key 2 gives 1.
    EXPECT_EQ(Player().Ending, -1);
    PressKey(engine::KeyCode::Alpha2);
    EXPECT_EQ(Player().Ending, 1);
    ASSERT_EQ(RunUntilWaiting(), Waiting::ForTap);
    EXPECT_EQ(Player().CurNode.ID, 4) << "the second answer follows link 1";
    EXPECT_TRUE(Shown(Player().PBDialog));
    // A key of the choice does nothing once the choice is gone.
    PressKey(engine::KeyCode::Alpha1);
    EXPECT_EQ(Player().Ending, 1);
}

TEST_F(StoryPlay, ALineStartsAndStopsTheStoryMusicShakesItsBoxAndGetsTheDefaultPortrait) {
    // A fixed frame time makes the waits below predictable: the eight steps of the loop last about
    // 0.27 s, and the 90 steps for the fade last 3 s.
    SetFrameDelta(1.0 / 30.0);
    engine::GameObject::Create("Atlases")->AddComponent<AtlasManager>();
    ASSERT_TRUE(Open(kChoiceStory, StoryPlayMode::Live));
    EXPECT_EQ(Player().lastMusic, "story_gentle");
    EXPECT_EQ(MusicClip(), "story_gentle");
    EXPECT_TRUE(Music()->isPlaying());
    ASSERT_EQ(RunUntilWaiting(), Waiting::ForTap);

    engine::Transform* box = Must(Player().TarrowDialog).transform();
    // Taken while node 0 still waits, before the tap that brings the shaking line, so that it is
    // the resting place.
    const engine::Vector3 origin = box->localPosition();
    TapScreen();
    bool moved = false;
    for (int frame = 0; frame < 8; ++frame) {
        // The result is accumulated over the frames because a shaking box can pass through its
        // origin in any single one.
        moved = moved || !(box->localPosition() == origin);
        Step();
    }
    EXPECT_TRUE(moved) << "the creature's line shakes its box";
    Step(10);
    EXPECT_TRUE(box->localPosition() == origin) << "the shake leaves the box where it stood";
    // The script leaves HeadImg empty for node 1, so the value found here was filled in by the
    // game.
    EXPECT_EQ(Must(Player().dialogData.GetBlockNode(1)).HeadImg, "50014");
    ASSERT_TRUE(Must(Player().TarrowImage).texture());
    EXPECT_EQ(Must(Player().TarrowImage).texture()->name, "portrait_tarrow_calm");

    ASSERT_EQ(RunUntilWaiting(), Waiting::ForTap);
    TapScreen();
    ASSERT_EQ(RunUntilWaiting(), Waiting::ForChoice);
    // The second answer leads to node 4, the node whose Sound is "0"; the first would lead to node
    // 3, which has no Sound.
    PressKey(engine::KeyCode::Alpha2);
    ASSERT_EQ(RunUntilWaiting(), Waiting::ForTap);
    Step(90);
    EXPECT_FALSE(Music()->isPlaying()) << "Sound \"0\" fades the story's piece out";
    TapScreen();
    Step();
    EXPECT_FALSE(PanelOpen());
}

// Story 101 has five lines before its choice, nodes 0 to 4, and the replay closes after them, so
// the answer passed to PlayThrough has no effect. The action counted by dlgOverRuns still runs,
// although nothing is completed or confirmed.
TEST_F(StoryPlay, AReplayStopsAtTheChoiceWithoutCompletingOrConfirming) {
    collected.insert(101);
    ASSERT_TRUE(Open(101, StoryPlayMode::Replay));
    EXPECT_TRUE(Must(Player().endTalkBtn).gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Must(Player().bg).color().a, 1.0f);
    ASSERT_TRUE(PlayThrough(0));
    EXPECT_EQ(heardNodes, (std::vector<int>{0, 1, 2, 3, 4})) << "the choice node is not shown";
    EXPECT_TRUE(completions.empty());
    EXPECT_TRUE(letters.empty());
    EXPECT_EQ(confirms, 0);
    EXPECT_EQ(dlgOverRuns, 1);
}

TEST_F(StoryPlay, AReplayOfAStoryWithoutAChoicePlaysToItsEnd) {
    ASSERT_TRUE(Open(kNoChoiceStory, StoryPlayMode::Replay));
    ASSERT_TRUE(PlayThrough(0));
    EXPECT_EQ(heardNodes, (std::vector<int>{0, 1}));
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(dlgOverRuns, 1);
}

TEST_F(StoryPlay, LeavingAReplayClosesAndRunsTheActionLeavingTheMusic) {
    ASSERT_TRUE(Open(kChoiceStory, StoryPlayMode::Replay));
    ASSERT_EQ(RunUntilWaiting(), Waiting::ForTap);
    TapOn(Must(Player().endTalkBtn).gameObject());
    Step();
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(dlgOverRuns, 1);
    EXPECT_TRUE(completions.empty());
    // Node 0 started the music, and only node 4 would have stopped it; leaving early does not
    // touch it.
    EXPECT_TRUE(Music()->isPlaying());
    // Gives a walk that outlived the panel time to run the action a second time, which the
    // unchanged count rules out.
    Step(30);
    EXPECT_EQ(dlgOverRuns, 1) << "the walk ended with the panel";
}

// A developer's play hides the leave button as a live one does, and like a replay it confirms,
// completes and sends nothing. The action after the dialogue runs in all three modes.
TEST_F(StoryPlay, ADevelopersPlayChangesNothingInTheGameState) {
    ASSERT_TRUE(Open(kChoiceStory, StoryPlayMode::Developer));
    EXPECT_FALSE(Must(Player().endTalkBtn).gameObject()->activeSelf());
    ASSERT_TRUE(PlayThrough(0));
    EXPECT_EQ(confirms, 0);
    EXPECT_TRUE(completions.empty());
    EXPECT_TRUE(letters.empty());
    EXPECT_EQ(dlgOverRuns, 1);
}

TEST_F(StoryPlay, ALineWithoutTextShowsNoBoxYetWaitsForATapAndHiddenNodesArePassedOver) {
    ASSERT_TRUE(Open(kQuietLineStory, StoryPlayMode::Live));
    ASSERT_EQ(RunUntilWaiting(), Waiting::ForTap);
    EXPECT_EQ(Player().CurNode.ID, 1) << "node 0 is of type 1: never shown";
    // Node 1 is a creature line with empty text. All four boxes are checked, so that the line
    // cannot turn up in another speaker's box either.
    for (const auto* box : {&Player().TarrowDialog, &Player().VisitorDialog, &Player().PBDialog, &Player().OptionDialog}) {
        EXPECT_FALSE(Shown(*box));
    }
    Step(20);
    EXPECT_EQ(Player().CurNode.ID, 1) << "it waits all the same";
    TapScreen();
    ASSERT_EQ(RunUntilWaiting(), Waiting::ForTap);
    EXPECT_EQ(Player().CurNode.ID, 2);
    EXPECT_TRUE(Shown(Player().PBDialog));
}

// linesBeforeTheEnd counts the lines that wait for a tap before the fault is met. The broken link
// allows two, nodes 0 and 1, while the hidden cycle allows only node 0. The logged text is matched
// as a part of the log.
struct UnplayableCase {
    const char* name;
    int storyId;
    int linesBeforeTheEnd;
    const char* logged;
};

void PrintTo(const UnplayableCase& c, std::ostream* os) { *os << c.name; }

// The draw stays at 0, which would win against the fixtures' chance of 1000, so an empty letter
// list means that the broken play granted none, not that the roll was lost.
class Unplayable : public StoryPlay, public ::testing::WithParamInterface<UnplayableCase> {};

TEST_P(Unplayable, EndsCleanlyALiveVisitStillCompletesAndNoLetterIsSent) {
    for (const StoryPlayMode mode : {StoryPlayMode::Live, StoryPlayMode::Replay, StoryPlayMode::Developer}) {
        SCOPED_TRACE(static_cast<int>(mode));
        completions.clear();
        letters.clear();
        dlgOverRuns = 0;
        // A fresh capture for each mode keeps a message logged by an earlier mode from satisfying
        // the checks of a later one.
        engine::LogCapture log;
        Open(GetParam().storyId, mode);
        for (int line = 0; line < GetParam().linesBeforeTheEnd; ++line) {
            ASSERT_EQ(RunUntilWaiting(), Waiting::ForTap);
            TapScreen();
        }
        EXPECT_EQ(RunUntilWaiting(200), Waiting::Closed) << "the player is left with a panel that goes nowhere";
        Step();
        EXPECT_FALSE(PanelOpen());
        EXPECT_EQ(dlgOverRuns, 1);
        EXPECT_TRUE(letters.empty());
        // A live visit counts as completed even when its dialogue breaks off, so the visitor is
        // not left pending; the other modes report nothing, hence the guard before completions[0]
        // is read.
        EXPECT_EQ(completions.size(), mode == StoryPlayMode::Live ? 1u : 0u);
        if (!completions.empty()) {
            EXPECT_EQ(completions[0].storyId, GetParam().storyId);
        }
        EXPECT_TRUE(log.Contains(GetParam().logged)) << "no error line names the fault";
        EXPECT_TRUE(log.Contains("the story ends here"));
    }
}

// NodeWithoutLinks expects no tap although its node 0 has text: without a link the play closes at
// once. NegativeDialogueId reaches its message through the row's dialogue id of -3, and 8999 lies
// just below the fixture ids, where no row is added.
INSTANTIATE_TEST_SUITE_P(
    Dialogues, Unplayable,
    ::testing::Values(UnplayableCase{"LinkToNoNode", kBrokenLinkStory, 2, "has no node 77"},
                      UnplayableCase{"CycleOfHiddenNodes", kHiddenCycleStory, 1, "goes round hidden nodes"},
                      UnplayableCase{"MissingFile", kMissingFileStory, 0, "No dialogue file Data/SPDialog_EN/9004"},
                      UnplayableCase{"NegativeDialogueId", kNegativeIdStory, 0, "读取故事错误~"},
                      UnplayableCase{"NodeWithoutLinks", kDeadEndStory, 0, "leads nowhere"},
                      UnplayableCase{"NoNodeZero", kNoNodeZeroStory, 0, "has no node 0"},
                      UnplayableCase{"NoStoryRow", 8999, 0, "No story row 8999"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(StoryPlay, ASecondStartOnTheOpenPanelReplacesTheFirstPlay) {
    ASSERT_TRUE(Open(101, StoryPlayMode::Live));
    ASSERT_EQ(RunUntilWaiting(), Waiting::ForTap);
    // Moves the first play on by a line, so that the chat list has something to lose when the
    // second play starts.
    TapScreen();
    Step();
    StoryPanel* first = Panel();
    ASSERT_TRUE(Open(kNoChoiceStory, StoryPlayMode::Live));
    EXPECT_EQ(Panel(), first) << "the open panel is reused";
    EXPECT_TRUE(Player().chatMsgList.empty());
    ASSERT_TRUE(PlayThrough(0));
    // Leaves time for a surviving first walk to report its own completion or run its action,
    // either of which would break the counts below.
    Step(30);
    ASSERT_EQ(completions.size(), 1u) << "one walk, not two";
    EXPECT_EQ(completions[0].storyId, kNoChoiceStory);
    EXPECT_EQ(dlgOverRuns, 1) << "the replaced play's action is dropped with it";
}

TEST_F(StoryPlay, ClosingThePanelStopsTheWalk) {
    ASSERT_TRUE(Open(101, StoryPlayMode::Live));
    Step(2);
    // Without a walk under way at this point, the checks after the close would prove nothing.
    ASSERT_TRUE(Player().IsWalking());
    UIMgr::ClosePanel<StoryPanel>();
    // Taps are what move a dialogue on, so a walk that survived the close would advance here.
    // Closing from outside leaves dlgOverRuns at 0, whereas leaving by the replay's button makes
    // it 1.
    for (int i = 0; i < 5; ++i) TapScreen();
    Step(30);
    EXPECT_FALSE(PanelOpen());
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(dlgOverRuns, 0);
}

TEST_F(StoryPlay, TheHouseTipsHideWhileTheStoryIsUp) {
    std::vector<bool> shown;
    StoryHooks::showSceneTips = [&shown](bool visible) { shown.push_back(visible); };
    // Set to true beforehand so that the false read after opening can only come from the story.
    engine::Tweens::SetDefaultIgnoreTimeScale(true);
    ASSERT_TRUE(Open(kNoChoiceStory, StoryPlayMode::Live));
    EXPECT_EQ(shown, std::vector<bool>{false});
    EXPECT_FALSE(engine::Tweens::DefaultIgnoreTimeScale());
    ASSERT_TRUE(PlayThrough(0));
    Step();
    // Exactly two calls are expected, one hiding the tips at the start and one showing them again
    // after the close; a repeated call would fail here.
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace storytest
