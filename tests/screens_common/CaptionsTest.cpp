// The caption panel's timing, its end, a change of place cutting it short,
// and captions that arrive while one shows.
#include <cmath>

#include "CommonTest.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/UIMgr.h"
#include "screens/common/VoiceOverPanel.h"

namespace commontest {
namespace {

// Notes in ends the tag of each caption whose callback ran, so a test can tell a caption that
// finished from one that was cut off, and see in which order they ended.
class Captions : public CommonTest {
protected:
    void SetUp() override {
        CommonTest::SetUp();
        // Has to follow CommonTest::SetUp, which takes the event system down while resetting.
        Watch(GameSystemEvents::OnPanelClose);
    }

    std::shared_ptr<VoiceOverPanelData> Lines(std::vector<std::string> lines, std::string tag = {}) {
        auto data = std::make_shared<VoiceOverPanelData>();
        data->contents = std::move(lines);
        // An empty tag leaves the callback unset, so such a caption adds nothing to ends.
        if (!tag.empty()) data->callback = [this, tag] { ends.push_back(tag); };
        return data;
    }

    static VoiceOverPanel* Panel() { return UIMgr::GetPanel<VoiceOverPanel>(); }
    // Must throws once the panel has closed, so alpha and text can be read just while it is open.
    static float PanelAlpha() { return Must(Must(Panel()).canvasGroup()).alpha(); }
    static const engine::Text& Content() { return Must(Must(Panel()).content); }
    // Frames until the panel is gone (closed), at most maxFrames.
    int FramesUntilClosed(int maxFrames) {
        // The step comes before the look, so the result counts from 1, and -1 means still open
        // after maxFrames. A check for more than 0 thus proves that the panel closed.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            Step();
            if (!Panel()) return frame;
        }
        return -1;
    }
    static void ChangePlace() {
        // The lambda is wrapped explicitly so that the payload holds a std::function<void()> and
        // not the lambda's own type.
        KEventSystem::SendEvent(GameSystemEvents::PreChangeScene, engine::Payload{std::function<void()>([] {})});
    }

    std::vector<std::string> ends;
};

TEST_F(Captions, EachLineFadesInStaysAndFadesOutThenThePanelFadesOutRunsItsCallbackAndCloses) {
    ASSERT_TRUE(VoiceOverPanel::Open(Lines({"first", "second"}, "done")));
    EXPECT_FLOAT_EQ(PanelAlpha(), 0.0f) << "no fade-in of the panel base";
    EXPECT_EQ(Content().text(), "");
    StepSeconds(0.6);
    // One frame of 0.1 s into the 1.5 s fade already gives 0.1 / 1.5 = 0.067, hence the tolerance
    // of 0.07.
    EXPECT_NEAR(PanelAlpha(), 0.0f, 0.07f) << "the panel waits 0.6 s";
    StepSeconds(1.5);
    EXPECT_NEAR(PanelAlpha(), 1.0f, 0.01f) << "then fades in over 1.5 s";
    StepSeconds(2.25);  // into the first line's 1.5 s stay
    EXPECT_EQ(Content().text(), "first");
    EXPECT_NEAR(Content().alpha(), 1.0f, 0.01f);
    EXPECT_EQ(Must(Panel()).count, 1);
    // 3.8 s is the whole span of one line, so this lands at the same point of the second line as
    // before of the first.
    StepSeconds(3.8);
    EXPECT_EQ(Content().text(), "second");
    EXPECT_EQ(Must(Panel()).count, 2);
    EXPECT_TRUE(ends.empty());
    // 0.6 + 1.5 + 3.8 n + 1 seconds in all; 0.6 + 1.5 + 2.25 + 3.8 have passed.
    const int rest = FramesUntilClosed(100);
    // In numbers: 10.7 s in all less 8.15 s gives about 2.55 s, or some 25 frames. The tolerance
    // covers steps rounded to whole frames, and a result of -1 would give -0.1 s and fail.
    EXPECT_NEAR(rest * kFrame, 0.6 + 1.5 + 3.8 * 2 + 1.0 - (0.6 + 1.5 + 2.25 + 3.8), 0.25);
    EXPECT_EQ(ends, std::vector<std::string>{"done"});
    Step();
    EXPECT_EQ(NamesOf(GameSystemEvents::OnPanelClose), std::vector<std::string>{"VoiceOverPanel"});
}

TEST_F(Captions, ACaptionWithoutLinesShowsNothingAndEndsAtOnce) {
    ASSERT_TRUE(VoiceOverPanel::Open(Lines({}, "done")));
    EXPECT_FLOAT_EQ(PanelAlpha(), 0.0f);
    const int frames = FramesUntilClosed(5);
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 2);
    EXPECT_EQ(ends, std::vector<std::string>{"done"}) << "it ended by itself";
}

TEST_F(Captions, AChangeOfPlaceEndsTheCaptionAtOnceWithoutItsCallbackOrTheWaitingOnes) {
    ASSERT_TRUE(VoiceOverPanel::Open(Lines({"one", "two"}, "first run")));
    ASSERT_TRUE(VoiceOverPanel::Open(Lines({"three"}, "waiting")));
    // The first line starts after 2.1 s, so at 3.0 s one caption is showing and the other still
    // waits.
    StepSeconds(3.0);
    ChangePlace();
    EXPECT_EQ(Panel(), nullptr) << "closed at once";
    // The caption's tweens died with it: nothing runs, nothing opens again.
    StepSeconds(20.0);
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(NamesOf(GameSystemEvents::OnPanelClose), std::vector<std::string>{"VoiceOverPanel"});

    // The next place's caption plays as usual.
    ASSERT_TRUE(VoiceOverPanel::Open(Lines({"four"}, "next place")));
    EXPECT_GT(FramesUntilClosed(100), 0);
    EXPECT_EQ(ends, std::vector<std::string>{"next place"});
}

TEST_F(Captions, AScriptedCaptionArrivingWhileAScheduledOneShowsPlaysAfterItAndItsCallbackRuns) {
    VoiceOverPanel* scheduled = VoiceOverPanel::Open(Lines({"a random line"}), VoiceOverPanel::WhenBusy::Drop);
    ASSERT_TRUE(scheduled);
    StepSeconds(2.0);
    // Getting the same panel back shows that the lines were queued on it and no second panel was
    // opened.
    EXPECT_EQ(VoiceOverPanel::Open(Lines({"step line 1", "step line 2"}, "step over")), scheduled);
    EXPECT_EQ(VoiceOverPanel::Open(Lines({"dropped"}), VoiceOverPanel::WhenBusy::Drop), nullptr)
        << "a random line never waits";

    std::vector<std::string> shown;
    // At most 400 frames, or 40 s, so a panel that never closes fails the checks below instead of
    // hanging the test. The text is sampled once a frame and noted when it changes; blank moments
    // between lines are skipped.
    for (int frame = 0; frame < 400 && Panel(); ++frame) {
        Step();
        if (Panel() && (shown.empty() || shown.back() != Content().text()) && !Content().text().empty()) {
            shown.push_back(Content().text());
        }
        if (Panel()) {
            EXPECT_TRUE(NamesOf(GameSystemEvents::OnPanelClose).empty()) << "no close between the two";
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"a random line", "step line 1", "step line 2"}));
    EXPECT_EQ(ends, std::vector<std::string>{"step over"});
    Step();
    EXPECT_EQ(NamesOf(GameSystemEvents::OnPanelClose), std::vector<std::string>{"VoiceOverPanel"});
}

TEST_F(Captions, ACaptionOpenedFromACallbackPlaysOn) {
    auto first = Lines({"before"});
    // The second caption is opened while the first is still ending. It has to keep the same panel
    // going, which is why a single close event is expected for the two.
    first->callback = [this] {
        ends.push_back("first");
        VoiceOverPanel::Open(Lines({"after"}, "second"));
    };
    ASSERT_TRUE(VoiceOverPanel::Open(first));
    EXPECT_GT(FramesUntilClosed(300), 0);
    EXPECT_EQ(ends, (std::vector<std::string>{"first", "second"}));
    Step();
    EXPECT_EQ(NamesOf(GameSystemEvents::OnPanelClose).size(), 1u);
}

TEST_F(Captions, TheCaptionsTakeNoTaps) {
    ASSERT_TRUE(VoiceOverPanel::Open(Lines({"a line"})));
    // By 3.0 s the panel has faded in fully, so the flag is read while the caption is really on
    // show.
    StepSeconds(3.0);
    const engine::CanvasGroup& group = Must(Must(Panel()).canvasGroup());
    EXPECT_FALSE(group.blocksRaycasts());
}

}  // namespace
}  // namespace commontest
