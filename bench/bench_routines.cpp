// Resuming 10,000 routines that each wait one frame at a time.
#include <benchmark/benchmark.h>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineScheduler.h"

namespace {

constexpr int kRoutines = 10000;

class Looper : public engine::Component {
public:
    long long steps = 0;
    // Never finishes by itself: each resume adds one step and waits for the next frame, so it runs
    // until it is stopped or its owner goes away.
    engine::Routine Loop() {
        for (;;) {
            ++steps;
            co_await engine::NextFrame{};
        }
    }
    engine::Routine Sleep() {
        // A wait of a billion seconds, about 31 years, cannot end during a run.
        co_await engine::WaitForSeconds{1e9};
    }
};

void BM_ResumeWaitingRoutines(benchmark::State& state) {
    engine::Application app;
    auto* looper = engine::GameObject::Create("Looper")->AddComponent<Looper>();
    for (int i = 0; i < kRoutines; ++i) looper->StartCoroutine(looper->Loop());
    // One frame before the timing, so that the measured frames find the routines already waiting.
    app.Step();
    for (auto _ : state) app.Step();
    // Uses the count, so the compiler cannot treat the increments as dead work.
    benchmark::DoNotOptimize(looper->steps);
    state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_ResumeWaitingRoutines);

// Routines that stay asleep: the cost of checking waits that are not over.
void BM_CheckSleepingRoutines(benchmark::State& state) {
    engine::Application app;
    auto* looper = engine::GameObject::Create("Looper")->AddComponent<Looper>();
    for (int i = 0; i < kRoutines; ++i) looper->StartCoroutine(looper->Sleep());
    app.Step();
    for (auto _ : state) app.Step();
    state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_CheckSleepingRoutines);

void BM_StartAndStopRoutines(benchmark::State& state) {
    engine::Application app;
    auto* looper = engine::GameObject::Create("Looper")->AddComponent<Looper>();
    for (auto _ : state) {
        // No frame is stepped here. Stopping them all means each iteration starts with no routine
        // left over from the last.
        for (int i = 0; i < 1000; ++i) looper->StartCoroutine(looper->Loop());
        looper->StopAllCoroutines();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StartAndStopRoutines);

}  // namespace

BENCHMARK_MAIN();
