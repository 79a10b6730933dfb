/*
 * Checks how routines run, wait and end when driven by the frame loop of a manual clock. Starting
 * a routine runs its body at once up to the first wait; after that the scheduler resumes it during
 * a step when the wait is over. Runner's routines log what they reached with "@" and the frame
 * number, so an expected list also fixes the timing. Most of them hold a FrameToken, whose
 * counters show whether a stopped routine's coroutine frame was really destroyed. The last tests
 * end the owner, the routine or the application at awkward moments.
 */
#include "CoreTestSupport.h"

#include <memory>

#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineScheduler.h"

namespace engine::testing {
namespace {

// A count kept outside the Runner, for tests that destroy it and can no longer read its
// liveFrames.
int& AllLiveFrames() {
    static int count = 0;
    return count;
}

// Counts live frames so a test sees whether a stopped routine's locals were destroyed.
struct FrameToken {
    explicit FrameToken(int& count) : live(count) {
        ++live;
        ++AllLiveFrames();
    }
    ~FrameToken() {
        --live;
        --AllLiveFrames();
    }
    // A copy would lower the counts a second time without having raised them.
    FrameToken(const FrameToken&) = delete;
    FrameToken& operator=(const FrameToken&) = delete;
    // Refers to the Runner's own counter, so a routine's frame has to be destroyed before the
    // Runner's memory goes.
    int& live;
};

class Runner : public Component {
public:
    Lines log;
    int liveFrames = 0;

    Routine Steps(int count) {
        FrameToken token(liveFrames);
        for (int i = 0; i < count; ++i) {
            log.push_back("step" + std::to_string(i) + "@" + std::to_string(Time::FrameCount()));
            co_await NextFrame{};
        }
        log.push_back("done@" + std::to_string(Time::FrameCount()));
    }
    Routine Scaled(double seconds) {
        FrameToken token(liveFrames);
        co_await WaitForSeconds{seconds};
        log.push_back("scaled@" + std::to_string(Time::FrameCount()));
    }
    Routine Real(double seconds) {
        FrameToken token(liveFrames);
        co_await WaitForSecondsRealtime{seconds};
        log.push_back("real@" + std::to_string(Time::FrameCount()));
    }
    Routine Frames(int frames) {
        co_await WaitFrames{frames};
        log.push_back("frames@" + std::to_string(Time::FrameCount()));
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame{};
        log.push_back("end@" + std::to_string(Time::FrameCount()));
    }
    // The flag is polled through the pointer, so it must outlive the wait.
    Routine Until(const bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        log.push_back("until@" + std::to_string(Time::FrameCount()));
    }
    // The name is taken by value because the coroutine frame then owns it; a reference to the
    // caller's temporary could dangle after the first wait.
    Routine Inner(std::string name) {
        FrameToken token(liveFrames);
        log.push_back(name + ".begin");
        co_await NextFrame{};
        log.push_back(name + ".end");
    }
    // Awaiting another routine runs it to its end first. With Outer waiting inside Inner there are
    // two live tokens, one for each frame.
    Routine Outer() {
        FrameToken token(liveFrames);
        log.push_back("outer.begin");
        co_await Inner("a");
        co_await Inner("b");
        log.push_back("outer.end@" + std::to_string(Time::FrameCount()));
    }
    // Waits a frame first, so the exception comes out while the scheduler is resuming it and not
    // inside StartCoroutine.
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    Routine Rethrower() {
        co_await Throws();
        log.push_back("after throw");
    }
    // The shared pointer is copied into the coroutine frame, which keeps the operation alive while
    // the routine waits.
    Routine Waits(AsyncOperationPtr operation) {
        FrameToken token(liveFrames);
        co_await operation;
        log.push_back("async@" + std::to_string(Time::FrameCount()));
    }
};

class ManualOperation : public AsyncOperation {
public:
    void Finish() { MarkDone(); }
};

class RoutineTest : public CoreTest {
protected:
    void SetUp() override {
        // The base must go first: it builds the application that the runner's object is created
        // in.
        CoreTest::SetUp();
        runner = GameObject::Create("Runner")->AddComponent<Runner>();
    }

public:
    // Public because the stop functions further down reach it through a RoutineTest&, and a
    // derived test class may not use a protected member that way.
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenOncePerFrame) {
    runner->StartCoroutine(runner->Steps(2));
    EXPECT_EQ(runner->log, (Lines{"step0@0"}));
    Step();
    Step();
    // The start logs step0 in frame 0, frame 1 logs step1, and frame 2 leaves the loop and logs
    // done.
    EXPECT_EQ(runner->log, (Lines{"step0@0", "step1@1", "done@2"}));
    EXPECT_EQ(runner->liveFrames, 0);
    EXPECT_EQ(app->routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ScaledWaitsStopWithTheTimeScaleRealWaitsDoNot) {
    runner->StartCoroutine(runner->Scaled(1.0));
    runner->StartCoroutine(runner->Real(1.0));
    Time::SetTimeScale(0.0f);
    // Four frames of 0.25 make exactly 1.0, so the real wait ends in frame 4. The scaled wait
    // gains nothing in the eight frames at scale 0 and needs four more at scale 1, which gives
    // frame 12.
    clock().SetFrameDelta(0.25);
    Step(8);
    EXPECT_EQ(runner->log, (Lines{"real@4"}));
    Time::SetTimeScale(1.0f);
    Step(4);
    EXPECT_EQ(runner->log, (Lines{"real@4", "scaled@12"}));
}

TEST_F(RoutineTest, ThirtySecondWaitCostsNoRealTime) {
    runner->StartCoroutine(runner->Real(30.0));
    clock().SetFrameDelta(1.0);
    Step(29);
    EXPECT_TRUE(runner->log.empty());
    Step();
    EXPECT_EQ(runner->log, (Lines{"real@30"}));
}

TEST_F(RoutineTest, FrameCountEndOfFrameAndPredicateWaits) {
    bool flag = false;
    runner->StartCoroutine(runner->Frames(3));
    runner->StartCoroutine(runner->EndOfFrame());
    runner->StartCoroutine(runner->Until(&flag));
    Step();
    EXPECT_EQ(runner->log, (Lines{"end@1"}));
    Step(2);
    // Set between frames 3 and 4, so the predicate is first true when frame 4 asks it.
    flag = true;
    Step();
    EXPECT_EQ(runner->log, (Lines{"end@1", "frames@3", "until@4"}));
}

TEST_F(RoutineTest, NestedRoutinesRunToCompletionBeforeTheOuterGoesOn) {
    runner->StartCoroutine(runner->Outer());
    Step(3);
    // Frame 0 reaches a.begin, frame 1 logs a.end and b.begin, and frame 2 logs b.end and
    // outer.end. Passing from one routine to the next costs no extra frame.
    EXPECT_EQ(runner->log, (Lines{"outer.begin", "a.begin", "a.end", "b.begin", "b.end", "outer.end@2"}));
    EXPECT_EQ(runner->liveFrames, 0);
}

TEST_F(RoutineTest, AwaitsAnAsyncOperation) {
    auto operation = std::make_shared<ManualOperation>();
    runner->StartCoroutine(runner->Waits(operation));
    Step(3);
    EXPECT_TRUE(runner->log.empty());
    operation->Finish();
    Step();
    // Finishing the operation resumes nothing by itself; the routine goes on in the next frame,
    // the fourth.
    EXPECT_EQ(runner->log, (Lines{"async@4"}));
}

TEST_F(RoutineTest, StoppedRoutinesDestroyTheirFrames) {
    struct Case {
        const char* what;
        std::function<void(RoutineTest&, RoutineHandle)> stop;
    };
    const Case cases[] = {
        {"StopCoroutine", [](RoutineTest& t, RoutineHandle h) { t.runner->StopCoroutine(h); }},
        {"StopAllCoroutines", [](RoutineTest& t, RoutineHandle) { t.runner->StopAllCoroutines(); }},
        {"deactivate", [](RoutineTest& t, RoutineHandle) { t.runner->gameObject()->SetActive(false); }},
        {"disable keeps running", [](RoutineTest& t, RoutineHandle) { t.runner->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        // Undoes the previous case, which may have left the object inactive or the component
        // disabled.
        runner->gameObject()->SetActive(true);
        runner->SetEnabled(true);
        runner->log.clear();
        RoutineHandle scaled = runner->StartCoroutine(runner->Scaled(100.0));
        RoutineHandle nested = runner->StartCoroutine(runner->Outer());
        // One token for Scaled, one for Outer and one for the Inner it is waiting in.
        EXPECT_EQ(runner->liveFrames, 3) << c.what;
        c.stop(*this, nested);
        const bool keepsRunning = std::string(c.what) == "disable keeps running";
        if (std::string(c.what) == "StopCoroutine") {
            EXPECT_TRUE(scaled.IsRunning());
            EXPECT_FALSE(nested.IsRunning());
            // Stopping the outer routine takes its inner one along, so of three tokens only
            // Scaled's is left.
            EXPECT_EQ(runner->liveFrames, 1);
            runner->StopCoroutine(scaled);
        } else if (keepsRunning) {
            // Disabling the component leaves its routines alone; deactivating the object stops
            // them.
            EXPECT_TRUE(nested.IsRunning());
            runner->StopAllCoroutines();
        }
        EXPECT_EQ(runner->liveFrames, 0) << c.what;
        Step();
        // No "a.end" after another frame shows that no stopped routine was resumed.
        EXPECT_EQ(runner->log, (Lines{"outer.begin", "a.begin"})) << c.what;
    }
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutines) {
    runner->StartCoroutine(runner->Outer());
    Step();
    EXPECT_EQ(AllLiveFrames(), 2);
    Destroy(runner->gameObject());
    // Destroy is deferred, so both frames live until the step completes it.
    EXPECT_EQ(AllLiveFrames(), 2);
    Step();
    EXPECT_EQ(AllLiveFrames(), 0);
    EXPECT_EQ(app->routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsWhenItSuspends) {
    struct SelfStopper : Component {
        int after = 0;
        Routine Run() {
            co_await NextFrame{};
            // The routine cannot be torn down while its own code is running, so the next line
            // still executes. It ends at the following wait, which leaves after at 1 rather than
            // 2.
            StopAllCoroutines();
            ++after;
            co_await NextFrame{};
            ++after;
        }
    };
    auto* stopper = runner->gameObject()->AddComponent<SelfStopper>();
    stopper->StartCoroutine(stopper->Run());
    Step(3);
    EXPECT_EQ(stopper->after, 1);
    EXPECT_EQ(app->routines().RunningCount(), 0u);
}

// The routine's frame outlives its owner here: it may only touch its own
// locals once the owner is gone, and the scheduler must not touch the owner.
TEST_F(RoutineTest, RoutineThatDestroysItsOwnerAtOnceEndsCleanly) {
    enum class When { Starting, Resumed, InItsWait };
    struct SelfDestroyer : Component {
        Routine Run(When when, int* after) {
            // Moves the destruction into a later frame, where the scheduler resumes the routine,
            // instead of inside StartCoroutine.
            if (when == When::Resumed) co_await NextFrame{};
            if (when == When::InItsWait) {
                // Here the owner dies while the scheduler is asking the predicate. The answer is
                // true, yet the routine is not resumed, so after stays 0.
                co_await WaitUntil{[this] {
                    DestroyImmediate(gameObject());
                    return true;
                }};
            } else {
                DestroyImmediate(gameObject());
            }
            // after points at the test's local and is held in the coroutine frame, so this works
            // with the owner already gone.
            ++*after;
            co_await NextFrame{};
            ++*after;
        }
    };
    const struct {
        const char* what;
        When when;
        int after;  // steps run after the destruction
    } cases[] = {{"while starting", When::Starting, 1},
                 {"when resumed", When::Resumed, 1},
                 {"from the predicate it waits on", When::InItsWait, 0}};
    for (const auto& c : cases) {
        int after = 0;
        auto* destroyer = GameObject::Create("Destroyer")->AddComponent<SelfDestroyer>();
        // Taken before the start, because in the first case the component is already freed when
        // StartCoroutine returns.
        const Ref<SelfDestroyer> handle = destroyer;
        destroyer->StartCoroutine(destroyer->Run(c.when, &after));
        Step(3);
        EXPECT_FALSE(handle) << c.what;
        EXPECT_EQ(after, c.after) << c.what;
        EXPECT_EQ(app->routines().RunningCount(), 0u) << c.what;
    }
}

TEST_F(RoutineTest, AnExceptionEndsOnlyTheThrowingRoutine) {
    LogCapture log;
    runner->StartCoroutine(runner->Rethrower());
    Step(2);
    EXPECT_TRUE(log.Contains("Routine ended by an exception: boom"));
    // The exception ends Throws and is logged there; the routine awaiting it carries on as if it
    // had finished normally.
    EXPECT_EQ(runner->log, (Lines{"after throw"}));
}

TEST_F(RoutineTest, InactiveComponentCannotStartRoutines) {
    LogCapture log;
    runner->gameObject()->SetActive(false);
    // Steps(1) makes the routine without running any of its body, and the refused start discards
    // it, so neither the log nor the token count changes.
    EXPECT_FALSE(runner->StartCoroutine(runner->Steps(1)).IsValid());
    EXPECT_TRUE(runner->log.empty());
    EXPECT_EQ(runner->liveFrames, 0);
}

TEST_F(RoutineTest, TeardownWithWaitingRoutinesFreesTheirFrames) {
    runner->StartCoroutine(runner->Outer());
    runner->StartCoroutine(runner->Scaled(5));
    EXPECT_EQ(AllLiveFrames(), 3);
    app.reset();
    // The waiting routines are destroyed, not resumed. The runner went with the application, so
    // only the static count can be read.
    EXPECT_EQ(AllLiveFrames(), 0);
}

}  // namespace
}  // namespace engine::testing
