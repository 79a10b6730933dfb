// An idle UI against a bare loop over as many elements: 200 rows, each an
// image with a text under it, in a vertical layout under a canvas, stepped
// frame after frame with nothing changing, and the draw list a window
// renderer asks for every frame. An idle screen should cost close to an empty
// frame, not a walk over its rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/io/Screen.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiRuntime.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/rect/RectTransform.h"

namespace {

constexpr int kRows = 200;

struct IdleScreen {
    engine::Application app;
    engine::Text* lastText = nullptr;

    IdleScreen() {
        engine::RegisterUiComponents();
        engine::Screen::SetResolution(engine::Resolution{750, 1334, 60});
        engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
        root->AddComponent<engine::CanvasScaler>();
        root->AddComponent<engine::Canvas>();
        engine::GameObject* column = engine::GameObject::CreateWith<engine::RectTransform>("Column", root->transform());
        static_cast<engine::RectTransform*>(column->transform())->Stretch();
        auto* layout = column->AddComponent<engine::VerticalLayoutGroup>();
        layout->SetSpacing(2.0f);
        layout->SetChildControlWidth(true);
        layout->SetChildForceExpandWidth(true);
        for (int i = 0; i < kRows; ++i) {
            engine::GameObject* row =
                engine::GameObject::CreateWith<engine::RectTransform>("Row" + std::to_string(i), column->transform());
            static_cast<engine::RectTransform*>(row->transform())->SetSizeDelta({750.0f, 60.0f});
            row->AddComponent<engine::Image>();
            engine::GameObject* label = engine::GameObject::CreateWith<engine::RectTransform>("Label", row->transform());
            static_cast<engine::RectTransform*>(label->transform())->Stretch();
            lastText = label->AddComponent<engine::Text>();
            lastText->SetText("Row " + std::to_string(i));
        }
        app.StepFrames(3);
    }
    ~IdleScreen() { engine::Screen::SetResolution(engine::Resolution{}); }

    // What a window renderer does each frame: step, then take the draw list.
    std::size_t Frame() {
        app.Step();
        return engine::UiRuntime::For(app).BuildDrawList().items.size();
    }
};

void BM_IdleUiFrame(benchmark::State& state) {
    engine::LogSink::SetMuted(true);
    {
        IdleScreen screen;
        for (auto _ : state) benchmark::DoNotOptimize(screen.Frame());
        state.SetItemsProcessed(state.iterations() * kRows);
    }
    engine::LogSink::SetMuted(false);
}
BENCHMARK(BM_IdleUiFrame);

// The frame alone, as a headless run steps it (layout pass, no drawing).
void BM_IdleUiStepOnly(benchmark::State& state) {
    engine::LogSink::SetMuted(true);
    {
        IdleScreen screen;
        for (auto _ : state) screen.app.Step();
        state.SetItemsProcessed(state.iterations() * kRows);
    }
    engine::LogSink::SetMuted(false);
}
BENCHMARK(BM_IdleUiStepOnly);

// One text changing every frame: the layout and the draw list are rebuilt
// each time, which is what the idle case saves.
void BM_ChangingUiFrame(benchmark::State& state) {
    engine::LogSink::SetMuted(true);
    {
        IdleScreen screen;
        int frame = 0;
        for (auto _ : state) {
            screen.lastText->SetText(std::to_string(++frame));
            benchmark::DoNotOptimize(screen.Frame());
        }
        state.SetItemsProcessed(state.iterations() * kRows);
    }
    engine::LogSink::SetMuted(false);
}
BENCHMARK(BM_ChangingUiFrame);

struct PlainRow {
    virtual ~PlainRow() = default;
    virtual void Update() = 0;
};
struct PlainImageRow final : PlainRow {
    long long ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};
struct PlainTextRow final : PlainRow {
    long long ticks = 0;
    void Update() override { benchmark::DoNotOptimize(ticks += 2); }
};

// The bare loop: one virtual call per row.
void BM_BareLoopOverRows(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainRow>> rows;
    for (int i = 0; i < kRows; ++i) rows.push_back(std::make_unique<PlainImageRow>());
    // Opaque to the optimiser, which could otherwise see that every row is one type.
    rows.push_back(std::make_unique<PlainTextRow>());
    rows.pop_back();
    benchmark::DoNotOptimize(rows.data());
    for (auto _ : state) {
        for (auto& row : rows) row->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BareLoopOverRows);

}  // namespace

BENCHMARK_MAIN();
