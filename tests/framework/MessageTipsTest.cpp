/*
 * Drives toasts through the static calls of MessageTips and steps whole frames to see when a line
 * starts, fades and ends. Show only queues a text; a later frame starts the line, so a test must
 * step before it can read a text as current. The static count follows the lines in flight, and
 * finished lines go back to a pool.
 */
#include <gtest/gtest.h>

#include "PanelTestBase.h"
#include "engine/core/app/Time.h"
#include "framework/message/MessageTips.h"

namespace frameworktest {
namespace {

class MessageTipsTest : public PanelTest {
protected:
    MessageTipsTest() : PanelTest(AssetRoot()) {}

    static MessageTips* Tips() { return MessageTips::MessageTipsInstance(); }
    // The texts of the lines showing now, in the panel's child order.
    static Lines ShownLines() {
        Lines shown;
        MessageTips* tips = Tips();
        if (!tips) return shown;
        for (auto* line : tips->gameObject()->GetComponentsInChildren<MessageTipsItem>(false)) {
            shown.push_back(line->content->text());
        }
        return shown;
    }
    static constexpr int kLineFrames = 31;  // 1 s of hold and fade at 30 frames a second, and one to spare
};

TEST_F(MessageTipsTest, TwoToastsOfOneFrameStartOnConsecutiveFramesNewestFirst) {
    MessageTips::Show("older");
    MessageTips::Show("newer");
    EXPECT_EQ(Tips()->Waiting(), (Lines{"older", "newer"}));
    Step();
    // One line starts per frame, taken from the back of the queue, so "newer" overtakes "older"
    // here.
    EXPECT_EQ(Tips()->CurShowTips(), "newer");
    EXPECT_EQ(MessageTips::count, 1);
    Step();
    EXPECT_EQ(Tips()->CurShowTips(), "older");
    EXPECT_EQ(MessageTips::count, 2);
    EXPECT_EQ(ShownLines().size(), 2u);
    EXPECT_EQ(Tips()->PoolSize(), 0u);
}

TEST_F(MessageTipsTest, DuplicatesOfAWaitingOrTheLatestToastAreDropped) {
    MessageTips::Show("saved");
    MessageTips::Show("saved");
    EXPECT_EQ(Tips()->Waiting(), (Lines{"saved"}));
    Step();
    // "saved" has left the queue but is still the current text, which is enough to drop it. After
    // 31 frames the current text is empty and the same toast is queued again.
    MessageTips::Show("saved");
    EXPECT_TRUE(Tips()->Waiting().empty());
    Step(kLineFrames);
    EXPECT_EQ(Tips()->CurShowTips(), "");
    MessageTips::Show("saved");
    EXPECT_EQ(Tips()->Waiting(), (Lines{"saved"}));
}

TEST_F(MessageTipsTest, ALineHoldsThenFadesAndThePanelHidesWhenAllAreDone) {
    MessageTips::Show(301);
    Step();
    EXPECT_EQ(ShownLines(), (Lines{"301"}));
    auto* line = Tips()->gameObject()->GetComponentInChildren<MessageTipsItem>();
    Step(19);  // 0.67 s in: still held
    EXPECT_FLOAT_EQ(line->canvasGroup->alpha(), 1.0f);
    Step(6);
    EXPECT_LT(line->canvasGroup->alpha(), 1.0f);
    MessageTips::Show("second");
    // 25 frames have passed since the first line started, so these 6 bring it to 31 while the
    // second is only 6 frames old.
    Step(kLineFrames - 25);
    // The first line is done but the second is in flight: the panel stays.
    EXPECT_TRUE(MessageTips::IsShow());
    EXPECT_EQ(MessageTips::count, 1);
    Step(kLineFrames);
    EXPECT_FALSE(MessageTips::IsShow());
    EXPECT_EQ(MessageTips::count, 0);
    EXPECT_EQ(ParentName(Tips()), "HideLayer");
    EXPECT_EQ(TakeTrace(), (Lines{"Show:MessageTips", "Hide:MessageTips"}));
    // The two lines overlapped, so two objects were needed and both are back.
    EXPECT_EQ(Tips()->PoolSize(), 2u);

    MessageTips::Show("again");
    EXPECT_TRUE(MessageTips::IsShow());
    EXPECT_EQ(ParentName(Tips()), "TopLayer");
    EXPECT_FLOAT_EQ(Tips()->canvasGroup()->alpha(), 1.0f);
}

TEST_F(MessageTipsTest, LinesRunOnRealTime) {
    // Scaled time stands still from here, so the line can finish only on unscaled time.
    engine::Time::SetTimeScale(0.0f);
    MessageTips::Show("paused");
    Step(1 + kLineFrames);
    EXPECT_FALSE(MessageTips::IsShow());
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(MessageTipsTest, ARestartDuringAToastDoesNotLeaveTheTopLevelCounted) {
    MessageTips::Show("in flight");
    Step();
    EXPECT_EQ(MessageTips::count, 1);
    KUIManager::UnInit();
    Step();
    EXPECT_EQ(MessageTips::MessageTipsInstance(), nullptr);

    MessageTips::Show("after restart");
    // The new toast is still waiting; a 1 here would be the line lost with the old panel.
    EXPECT_EQ(MessageTips::count, 0);
    Step(1 + kLineFrames);
    EXPECT_FALSE(MessageTips::IsShow());
    EXPECT_EQ(manager()->GetLevelCount(UILevel::AlwayTop), 0);
}

}  // namespace
}  // namespace frameworktest
