#pragma once
// A fresh engine per test: manual clock, resource root at a folder (the
// framework's fixtures unless told otherwise), the framework's process-wide
// state emptied before and after, and a journal of the panels' show, hide and
// close announcements. Later suites can derive from it or copy the idea.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/ObjectOps.h"
#include "framework/FrameworkSetup.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/hooks/FrameworkHooks.h"
#include "framework/layer/CanvasAdapt.h"
#include "framework/manager/KUIManager.h"
#include "framework/manager/KUIPanelStack.h"
#include "framework/message/MessageTips.h"
#include "framework/restart/RestartRequest.h"
#include "engine/io/Screen.h"

namespace frameworktest {

// Runs a call from inside a frame's Update, where the game's callbacks run.
class FrameCall : public engine::Component {
public:
    std::function<void()> call;

protected:
    void Update() override {
        std::function<void()> run = std::move(call);
        call = nullptr;
        if (run) run();
    }
};

// Asks for a restart the way the game manager does: the framework's part of
// its teardown (the shutting-down flag, the bus, the canvas root and every
// panel on it) at the frame's safe point.
inline bool AskRestart() {
    return RestartRequest::Ask([] {
        FrameworkHooks::SetIsDestroy([] { return true; });
        KEventSystem::UnInit();
        KUIManager::UnInit();
    });
}

inline std::filesystem::path FixtureRoot() {
    return std::filesystem::path(WOODCARVER_SOURCE_DIR) / "tests/framework/fixtures";
}
inline std::filesystem::path AssetRoot() { return std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets"; }

class FrameworkTest : public ::testing::Test {
protected:
    explicit FrameworkTest(std::filesystem::path resourceRoot = FixtureRoot())
        : resourceRoot_(std::move(resourceRoot)) {}

    // What the framework keeps for the whole process, back to its start.
    static void ResetProcessState() {
        KEventSystem::UnInit();
        KUIPanelStack::UnInit();
        FrameworkHooks::Reset();
        CanvasAdapt::StateBarHeight = -1.0f;
        MessageTips::count = 0;
    }

    void SetUp() override {
        ResetProcessState();
        FrameworkSetup::RegisterComponents();
        engine::Screen::SetResolution(engine::Resolution{750, 1334, 60});
        engine::ApplicationSettings settings;
        settings.resourceRoot = resourceRoot_;
        app = std::make_unique<engine::Application>(std::move(settings));
    }

    void TearDown() override {
        app.reset();
        ResetProcessState();
        engine::Screen::SetResolution(engine::Resolution{});
    }

    void Step(int frames = 1) { app->StepFrames(frames); }
    // Steps one frame in whose Update the call runs.
    void RunInFrame(std::function<void()> call) {
        const engine::Ref<engine::GameObject> holder(engine::GameObject::Create("FrameCall"));
        holder->AddComponent<FrameCall>()->call = std::move(call);
        Step();
        if (holder) engine::Destroy(holder.Get());
    }
    engine::ManualClock& clock() { return *app->manualClock(); }

    // Records "Show:<name>", "Hide:<name>" and "Close:<name>" from now on.
    void WatchPanels() {
        auto note = [this](const char* what) {
            return [this, what](int, const engine::Payload& param) {
                trace.push_back(std::string(what) + ":" + engine::PayloadGetOr<std::string>(param, 0, "?"));
            };
        };
        KEventSystem::RegisterEvent(GameSystemEvents::OnPanelShow, OnEvent(note("Show")));
        KEventSystem::RegisterEvent(GameSystemEvents::OnPanelHide, OnEvent(note("Hide")));
        KEventSystem::RegisterEvent(GameSystemEvents::OnPanelClose, OnEvent(note("Close")));
    }
    std::vector<std::string> TakeTrace() {
        std::vector<std::string> taken;
        taken.swap(trace);
        return taken;
    }

    std::unique_ptr<engine::Application> app;
    std::vector<std::string> trace;

private:
    std::filesystem::path resourceRoot_;
};

using Lines = std::vector<std::string>;

}  // namespace frameworktest
