/*
 * Drives value tweens, transform tweens, delayed calls, sequences, shakes, paths and curves
 * through a real application, with a clock set by hand. A test makes a tween, calls Step to run
 * whole frames, then reads the value that the tween's setter wrote. Nothing moves between steps,
 * so each expected number follows from the frame delta times the number of steps. The tweens live
 * in the application's runner, whose active count shows whether finished or orphaned ones were
 * dropped. Curves are mostly evaluated directly, without a frame.
 */
#include "CoreTestSupport.h"

#include <cmath>
#include <limits>

#include "engine/core/tween/TweenRunner.h"
#include "engine/core/tween/Tweens.h"

namespace engine::testing {
namespace {

class TweenTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // One Step is 0.1 s, so a one second tween needs ten steps and Step(5) lands halfway.
        // Tests that need other arithmetic set their own delta before stepping.
        clock().SetFrameDelta(0.1);
    }
    // The getter and setter both capture the fixture, so every tween made here reads and writes
    // the same value field. A second one in the same test starts from wherever the first left it.
    std::shared_ptr<ValueTween<float>> FloatTween(float end, float duration) {
        return Tweens::To<float>([this] { return value; }, [this](const float& v) { value = v; }, end, duration);
    }
    float value = 0.0f;
};

TEST_F(TweenTest, EasesStartAtZeroAndEndAtOne) {
    for (Ease ease : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad,
                      Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart, Ease::OutQuart,
                      Ease::InOutQuart, Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, Ease::InBack, Ease::OutBack,
                      Ease::InOutBack, Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
        EXPECT_FLOAT_EQ(Evaluate(ease, 0.0f), 0.0f) << static_cast<int>(ease);
        EXPECT_FLOAT_EQ(Evaluate(ease, 1.0f), 1.0f) << static_cast<int>(ease);
        // Just before the end the curve must already be close to 1, which catches an ease that
        // gets there only by a special case at 1.0.
        EXPECT_NEAR(Evaluate(ease, 0.999f), 1.0f, 0.05f) << static_cast<int>(ease);
    }
    // The Back eases leave the 0 to 1 range on purpose, so code that consumes an eased progress
    // must not clamp it.
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
}

TEST_F(TweenTest, RunsToItsEndAndCompletesOnce) {
    int completed = 0;
    auto tween = FloatTween(10.0f, 1.0f);
    tween->SetEase(Ease::Linear)->OnComplete([&] { ++completed; });
    Step(5);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    // Fifteen steps in total pass the one second mark by five frames. The value must land on
    // exactly 10, and the spare frames must not complete the tween again.
    Step(10);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(app->tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenBegins) {
    auto tween = FloatTween(10.0f, 1.0f);
    // The delay uses up the first five steps, and only then is the getter called, so the start is
    // 4 and not 0. Five more steps are half of the duration: 4 + (10 - 4) * 0.5 = 7.
    tween->SetEase(Ease::Linear)->SetDelay(0.5f);
    value = 4.0f;  // changed after the tween was made
    Step(5);
    EXPECT_FLOAT_EQ(value, 4.0f);
    Step(5);
    EXPECT_NEAR(value, 7.0f, 1e-4f);
}

TEST_F(TweenTest, KillStopsWithoutCompletingUnlessAsked) {
    int completed = 0;
    auto tween = FloatTween(10.0f, 1.0f);
    tween->SetEase(Ease::Linear)->OnComplete([&] { ++completed; });
    Step(2);
    tween->Kill();
    Step(20);
    EXPECT_NEAR(value, 2.0f, 1e-4f);
    EXPECT_EQ(completed, 0);

    // Starts from the 2 that the killed tween left behind and heads for -1.
    auto other = FloatTween(-1.0f, 1.0f);
    other->OnComplete([&] { ++completed; });
    Step();
    // Passing true jumps to the end value and runs OnComplete at once, although only one step of
    // the tween has passed.
    other->Kill(true);
    EXPECT_FLOAT_EQ(value, -1.0f);
    EXPECT_EQ(completed, 1);
    // Calls on a tween that is already dead have no effect, so the completion count stays at 1.
    other->Kill(true);
    other->Pause();
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    auto tween = FloatTween(10.0f, 1.0f);
    tween->SetEase(Ease::Linear);
    Step(3);
    tween->Pause();
    // Ten paused steps are as long as the whole tween. The value staying at 3 shows that paused
    // time is not counted, and Play then goes on from there to 5.
    Step(10);
    EXPECT_NEAR(value, 3.0f, 1e-4f);
    tween->Play();
    Step(2);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
}

TEST_F(TweenTest, DiesWithItsTarget) {
    GameObject* object = GameObject::Create("Bubble");
    int completed = 0;
    auto tween = Tweens::LocalMoveX(object->transform(), 50.0f, 1.0f);
    tween->OnComplete([&] { ++completed; });
    Step(2);
    Destroy(object);
    // Runs well past the one second duration, so a completion that ignored the lost target would
    // show up in the count.
    Step(20);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(completed, 0);
}

// The component that made the tween usually dies with the target, and its
// callbacks reach into it: none of them may run once the target is gone.
TEST_F(TweenTest, NoCallbackRunsForATargetThatIsGone) {
    // The tween is made in Start and its callback uses the component itself. The count is kept
    // through a pointer to a local of the test, because the component's own field can't be read
    // after it is destroyed.
    struct Mover : Component {
        int* kills = nullptr;
        int own = 0;
        void Start() override {
            Tweens::LocalMoveX(transform(), 50.0f, 1.0f)->OnKill([this] {
                ++own;
                ++*kills;
            });
        }
    };
    int kills = 0;
    auto* mover = GameObject::Create("Mover")->AddComponent<Mover>();
    // Must be set before the first step, since the OnKill callback dereferences it.
    mover->kills = &kills;
    Step(2);
    Destroy(mover->gameObject());
    Step(3);
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(app->tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, KillByTarget) {
    GameObject* object = GameObject::Create("Bubble");
    auto scale = Tweens::Scale(object->transform(), 0.7f, 0.2f);
    auto move = Tweens::LocalMoveY(object->transform(), 3.0f, 0.2f);
    auto unrelated = FloatTween(1.0f, 0.2f);
    // Returns how many tweens it killed. Scale and move share the transform as their target, while
    // the float tween only has a getter and a setter and so is left running.
    EXPECT_EQ(Tweens::Kill(object->transform()), 2);
    EXPECT_FALSE(scale->IsActive());
    EXPECT_FALSE(move->IsActive());
    EXPECT_TRUE(unrelated->IsActive());
}

TEST_F(TweenTest, IntegerTweenRounds) {
    int wood = 10;
    auto tween = Tweens::To<int>([&] { return wood; }, [&](const int& v) { wood = v; }, 15, 0.5f);
    tween->SetEase(Ease::Linear);
    // One step is a fifth of 0.5 s, so the value is 10 + 5 * 0.2 = 11. Rounding matters: a product
    // that fell just short of 11 would be cut to 10.
    Step(1);
    EXPECT_EQ(wood, 11);
    Step(10);
    EXPECT_EQ(wood, 15);
}

TEST_F(TweenTest, TimeScaleIsIgnoredOnlyWhenAsked) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    Tweens::To<float>([&] { return scaled; }, [&](const float& v) { scaled = v; }, 1.0f, 1.0f)->SetEase(Ease::Linear);
    // Switched between the two tweens on purpose: the one made before keeps following scaled time,
    // the one made after ignores it.
    Tweens::SetDefaultIgnoreTimeScale(true);
    Tweens::To<float>([&] { return unscaled; }, [&](const float& v) { unscaled = v; }, 1.0f, 1.0f)->SetEase(Ease::Linear);
    // With a scale of 0 scaled time stands still, while five real steps still carry the second
    // tween to 0.5.
    Time::SetTimeScale(0.0f);
    Step(5);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
}

TEST_F(TweenTest, DelayedCallsScaledUnscaledCancelledAndRepeating) {
    // Binary-exact steps: 0.125 s real, 0.0625 s scaled.
    clock().SetFrameDelta(0.125);
    Time::SetTimeScale(0.5f);
    Lines calls;
    // Due times in steps: "scaled" at 0.25 / 0.0625 = 4, "real" at 0.25 / 0.125 = 2. The calls
    // without a third argument run on scaled time, so "tick" is due at step 2 and again at step 4.
    Tweens::DelayedCall(0.25f, [&] { calls.push_back("scaled"); }, false);
    Tweens::DelayedCall(0.25f, [&] { calls.push_back("real"); }, true);
    auto cancelled = Tweens::DelayedCall(0.125f, [&] { calls.push_back("cancelled"); });
    auto repeating = Tweens::DelayedCall(0.125f, [&] { calls.push_back("tick"); });
    // A loop count of -1 repeats until the call is killed.
    repeating->SetLoops(-1);
    Step(1);
    EXPECT_TRUE(calls.empty());
    // Killed after step 1, one step before it was due.
    cancelled->Kill();
    Step(1);
    EXPECT_EQ(calls, (Lines{"real", "tick"}));
    Step(2);
    EXPECT_EQ(calls, (Lines{"real", "tick", "scaled", "tick"}));
    repeating->Kill();
    Step(10);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(TweenTest, SequencesAppendJoinAndWait) {
    clock().SetFrameDelta(0.125);
    float a = 0.0f;
    float b = 0.0f;
    Lines log;
    auto ta = Tweens::To<float>([&] { return a; }, [&](const float& v) { a = v; }, 1.0f, 0.5f);
    auto tb = Tweens::To<float>([&] { return b; }, [&](const float& v) { b = v; }, 1.0f, 0.5f);
    auto tc = Tweens::To<float>([&] { return a; }, [&](const float& v) { a = v; }, 3.0f, 0.5f);
    for (auto& t : {ta, tb, tc}) t->SetEase(Ease::Linear);
    // Join runs tb alongside ta, so the timeline is: ta and tb from 0 to 0.5 s, a wait until 1.0,
    // the callback, then tc until 1.5. At 0.125 s a step, each half second is four steps.
    auto sequence = Tweens::MakeSequence()
                        ->Append(ta)
                        ->Join(tb)
                        ->AppendInterval(0.5f)
                        ->AppendCallback([&] { log.push_back("middle"); })
                        ->Append(tc);
    sequence->OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(sequence->duration(), 1.5f);
    Step(2);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Step(2);
    EXPECT_FLOAT_EQ(a, 1.0f);
    // Seven steps make 0.875 s, still inside the interval. The eighth reaches 1.0 s and fires the
    // callback.
    Step(3);
    EXPECT_TRUE(log.empty());
    Step(1);
    EXPECT_EQ(log, (Lines{"middle"}));
    Step(2);
    EXPECT_FLOAT_EQ(a, 2.0f);  // the last tween starts from where the first left a
    Step(2);
    EXPECT_FLOAT_EQ(a, 3.0f);
    EXPECT_EQ(log, (Lines{"middle", "done"}));
    EXPECT_FALSE(ta->IsActive());
    EXPECT_FALSE(sequence->IsActive());
}

TEST_F(TweenTest, KillingASequenceKillsItsTweens) {
    auto inner = FloatTween(5.0f, 1.0f);
    auto sequence = Tweens::MakeSequence()->Append(inner);
    Step(2);
    sequence->Kill();
    EXPECT_FALSE(inner->IsActive());
    // Read after the kill, so the later steps must leave it exactly as it was.
    const float held = value;
    Step(5);
    EXPECT_FLOAT_EQ(value, held);
}

TEST_F(TweenTest, ShakeEndsWhereItBeganAndStaysWithinStrength) {
    GameObject* box = GameObject::Create("Box");
    box->transform()->SetLocalPosition({100, 50, 0});
    ShakeSettings settings;
    settings.strength = {20, 20, 0};
    settings.vibrato = 37;
    settings.randomness = 90;
    settings.snapping = true;
    clock().SetFrameDelta(0.01);
    // The shake lasts 0.3 s, or 30 frames of 0.01 s. The loop checks 29 of them, all inside the
    // shake, and the five steps after it pass the end.
    Tweens::ShakePosition(box->transform(), 0.3f, settings);
    bool moved = false;
    for (int i = 0; i < 29; ++i) {
        Step();
        const Vector3 p = box->transform()->localPosition();
        moved = moved || p != Vector3{100, 50, 0};
        EXPECT_LE(std::fabs(p.x - 100.0f), 20.0f);
        EXPECT_LE(std::fabs(p.y - 50.0f), 20.0f);
        // Zero strength on z must leave that axis untouched, and snapping keeps x on whole
        // numbers.
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_EQ(p.x, std::round(p.x));
    }
    EXPECT_TRUE(moved);
    Step(5);
    EXPECT_EQ(box->transform()->localPosition(), (Vector3{100, 50, 0}));
}

TEST_F(TweenTest, PathRunsAlongStraightSegmentsAtEvenSpeed) {
    GameObject* walker = GameObject::Create("Walker");
    // The walker starts at the origin, so the path is 10 + 10 = 20 units in 2 s, or one unit a
    // step. Step 5 is at x = 5, step 15 is halfway up the second segment, and step 25 is past the
    // end.
    auto path = Tweens::Path(walker->transform(), {{10, 0, 0}, {10, 10, 0}}, 2.0f);
    path->SetEase(Ease::Linear);
    Step(5);
    EXPECT_NEAR(walker->transform()->position().x, 5.0f, 1e-3f);
    Step(10);
    EXPECT_NEAR(walker->transform()->position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(walker->transform()->position().y, 5.0f, 1e-3f);
    Step(10);
    EXPECT_EQ(walker->transform()->position(), (Vector3{10, 10, 0}));
}

TEST_F(TweenTest, CurvesInterpolateWithTangentsAndHoldOutside) {
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 2);
    EXPECT_NEAR(line.Evaluate(0.5f), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(line.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(3.0f), 2.0f);
    // A progress of 0/0 (a clip of no length) reads as the start, not past the last key.
    EXPECT_FLOAT_EQ(line.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);

    // Keys may be objects or plain arrays, mixed in one list. The array here is a key at time 2
    // with value 0, so the curve rises to 1 and falls back.
    const auto bump = AnimationCurve::FromJson(nlohmann::json::parse(
        R"({"keys":[{"time":0,"value":0,"outTangent":0},{"time":1,"value":1,"inTangent":0,"outTangent":0},[2,0,0,0]]})"));
    ASSERT_TRUE(bump.has_value());
    EXPECT_FLOAT_EQ(bump->Evaluate(1.0f), 1.0f);
    EXPECT_NEAR(bump->Evaluate(0.5f), 0.5f, 1e-5f);  // flat tangents: symmetric smooth step
    // With flat tangents the segment is 3t² - 2t³, which at 0.25 gives 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(bump->Evaluate(0.25f), 0.15625f, 1e-5f);
    EXPECT_NEAR(bump->Evaluate(1.5f), 0.5f, 1e-5f);

    // A bare array is accepted as well as an object with "keys". The infinite tangent holds the
    // value at 3 until the next key instead of blending towards 7.
    const auto step = AnimationCurve::FromJson(
        nlohmann::json::parse(R"([{"time":0,"value":3,"outTangent":"Infinity"},{"time":1,"value":7}])"));
    ASSERT_TRUE(step.has_value());
    EXPECT_FLOAT_EQ(step->Evaluate(0.9f), 3.0f);
    // Bad key data and JSON of the wrong kind give an empty optional, while a curve with no keys
    // is valid and reads as 0.
    EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(R"({"keys":[{"time":"x"}]})")).has_value());
    EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json(5)).has_value());
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}

TEST_F(TweenTest, CurveEaseDrivesATween) {
    auto tween = FloatTween(10.0f, 1.0f);
    // The curve's last value decides where the tween ends: it stops at 0.5, so the tween finishes
    // at 10 * 0.5 = 5, not at its end value.
    tween->SetEase(AnimationCurve::Linear(0, 0, 1, 0.5f));
    Step(10);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
}

}  // namespace
}  // namespace engine::testing
