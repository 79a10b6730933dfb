// The engine's frame loop with 1,000 updating components against a plain loop
// making the same 1,000 virtual calls: the difference is the loop's own cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"

namespace {

constexpr int kComponents = 1000;

class Counter : public engine::Component {
public:
    long long ticks = 0;

protected:
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};

// A second concrete type exists so the compiler cannot guess the callee and
// skip the virtual dispatch (the engine's loop never can); the loop itself
// calls one type only, like the engine's 1,000 counters.
struct PlainCounter final : PlainBase {
    long long ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};
struct OtherPlainCounter final : PlainBase {
    long long ticks = 0;
    void Update() override { benchmark::DoNotOptimize(ticks += 2); }
};

void BM_FrameLoop(benchmark::State& state) {
    engine::LogSink::SetMuted(true);
    engine::Application app;
    for (int i = 0; i < kComponents; ++i) engine::GameObject::Create("Counter")->AddComponent<Counter>();
    app.Step();
    for (auto _ : state) app.Step();
    state.SetItemsProcessed(state.iterations() * kComponents);
    engine::LogSink::SetMuted(false);
}
BENCHMARK(BM_FrameLoop);

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kComponents; ++i) objects.push_back(std::make_unique<PlainCounter>());
    // Opaque to the optimiser, which could otherwise see that every element is a PlainCounter.
    objects.push_back(std::make_unique<OtherPlainCounter>());
    objects.pop_back();
    benchmark::DoNotOptimize(objects.data());
    for (auto _ : state) {
        for (auto& object : objects) object->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainVirtualLoop);

// The same frame with nothing to update: the fixed cost of one Step.
void BM_EmptyFrame(benchmark::State& state) {
    engine::Application app;
    for (auto _ : state) app.Step();
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
