// Waiting for an animator state: it ends when the state has played, the
// animator is gone or off, the play time has passed, or, when the state never
// comes, after a cap of real time.
#include "GameTest.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/object/ObjectOps.h"

namespace gametest {
namespace {

class AnimatorWaitTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Wake();
        auto controller = engine::AnimatorController::Parse(
            R"({"layers": [{"stateMachine": {"states": [{"name": "Idle", "length": 10}, {"name": "gm_01", "length": 1}]}}]})",
            "test");
        ASSERT_TRUE(controller);
        animator_ = engine::GameObject::Create("Actor")->AddComponent<engine::Animator>();
        animator_->SetController(controller);
        Step();
    }
    // Frames until the callback ran, or -1 after limit frames.
    int FramesUntilCalled(const std::string& state, float playTime, int limit = 400) {
        int calls = 0;
        Game()->NormalPlayAndCallback(animator_, state, playTime, [&calls] { ++calls; });
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (calls > 0) {
                Step(5);
                EXPECT_EQ(1, calls) << "the callback runs once";
                return frame;
            }
        }
        return -1;
    }

    engine::Animator* animator_ = nullptr;
};

TEST_F(AnimatorWaitTest, EndsWhenTheStateHasPlayedNinetyFivePercent) {
    const int frames = FramesUntilCalled("gm_01", -1.0f);
    // One frame before playing, then 0.95 s of 1/30 s frames.
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 32);
}

TEST_F(AnimatorWaitTest, EndsAtThePlayTime) {
    const int frames = FramesUntilCalled("Idle", 0.5f);
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 18);
}

TEST_F(AnimatorWaitTest, EndsWhenTheAnimatorIsOffOrGone) {
    animator_->SetEnabled(false);
    EXPECT_EQ(1, FramesUntilCalled("gm_01", -1.0f));
    animator_->SetEnabled(true);
    int calls = 0;
    Game()->NormalPlayAndCallback(animator_, "gm_01", -1.0f, [&calls] { ++calls; });
    engine::Destroy(animator_->gameObject());
    Step(3);
    EXPECT_EQ(1, calls);
    Game()->NormalPlayAndCallback(nullptr, "gm_01", -1.0f, [&calls] { ++calls; });
    Step(2);
    EXPECT_EQ(2, calls);
}

TEST_F(AnimatorWaitTest, AMissingStateEndsAtOnce) {
    EXPECT_EQ(1, FramesUntilCalled("NoSuchState", -1.0f));
}

TEST_F(AnimatorWaitTest, AStateReplacedBeforeItPlayedOutEndsAtTheRealTimeCap) {
    int calls = 0;
    Game()->NormalPlayAndCallback(animator_, "gm_01", -1.0f, [&calls] { ++calls; });
    Step(3);
    animator_->Play("Idle");  // another caller takes the animator over
    const int cap = static_cast<int>(GameManager::kAnimatorWaitCapSeconds * 30);
    Step(cap - 5);
    EXPECT_EQ(0, calls);
    Step(10);
    EXPECT_EQ(1, calls) << "the caller would wait for ever";
}

}  // namespace
}  // namespace gametest
