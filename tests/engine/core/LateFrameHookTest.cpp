#include "CoreTestSupport.h"

namespace engine::testing {
namespace {

class LateFrameHookTest : public CoreTest {};

TEST_F(LateFrameHookTest, HooksRunEachFrameInTheOrderAdded) {
    std::string order;
    app->AddLateFrameHook([&order] { order += 'a'; });
    app->AddLateFrameHook([&order] { order += 'b'; });
    app->AddLateFrameHook({});  // an empty hook is dropped, not called
    Step(2);
    EXPECT_EQ(order, "abab");
}

TEST_F(LateFrameHookTest, HooksAddedWhileRunningStartNextFrame) {
    struct State {
        std::string order;
        bool spawned = false;
    } state;
    // Captures two pointers so the hook sits inside its std::function: growing
    // the list under it would move the very closure that is running.
    Application* application = app.get();
    State* shared = &state;
    app->AddLateFrameHook([application, shared] {
        shared->order += 'a';
        if (shared->spawned) return;
        shared->spawned = true;
        for (int i = 0; i < 64; ++i) application->AddLateFrameHook([shared] { shared->order += 'n'; });
        shared->order += 'A';
    });
    app->AddLateFrameHook([shared] { shared->order += 'b'; });
    Step();
    EXPECT_EQ(state.order, "aAb");
    state.order.clear();
    Step();
    EXPECT_EQ(state.order, "ab" + std::string(64, 'n'));
}

TEST_F(LateFrameHookTest, HookThatAddsAHookEveryFrameCannotStallTheFrame) {
    int runs = 0;
    std::function<void()> spawn;
    spawn = [this, &runs, &spawn] {
        ++runs;
        app->AddLateFrameHook(spawn);
    };
    app->AddLateFrameHook(spawn);
    // Every copy adds one more: 1, then 2, then 4 run.
    for (int expected : {1, 2, 4}) {
        runs = 0;
        Step();
        EXPECT_EQ(runs, expected);
    }
}

}  // namespace
}  // namespace engine::testing
