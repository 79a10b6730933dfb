#pragma once
// A fresh application per test on a manual clock of quarter-second frames,
// with the fixture folder as resource root, and state behaviours that write
// what happens to them into one journal.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationComponents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/audio/AudioComponents.h"
#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/ObjectOps.h"

namespace engine::testing {

using Lines = std::vector<std::string>;

inline Lines& Journal() {
    static Lines journal;
    return journal;
}

// "<label>.<Event>(<state or machine>)"; counted probes add how often this
// instance has been updated, so instances of different animators tell apart.
class Probe : public StateBehaviour {
public:
    void Deserialize(const ComponentFields& fields) override {
        label_ = fields.GetString("label", "probe");
        counted_ = fields.GetBool("counted");
    }
    void OnStateEnter(Animator&, const AnimatorStateInfo& state, int) override { Note("Enter", state.name); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& state, int) override {
        ++updates_;
        Note("Update", counted_ ? state.name + "#" + std::to_string(updates_) : state.name);
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& state, int) override { Note("Exit", state.name); }
    void OnStateMachineEnter(Animator&, const std::string& machine) override { Note("MachineEnter", machine); }
    void OnStateMachineExit(Animator&, const std::string& machine) override { Note("MachineExit", machine); }

private:
    void Note(const char* event, const std::string& what) const {
        Journal().push_back(label_ + "." + event + "(" + what + ")");
    }
    std::string label_;
    bool counted_ = false;
    int updates_ = 0;
};

// Plays another state from its state's enter callback.
class Replayer : public StateBehaviour {
public:
    void Deserialize(const ComponentFields& fields) override { next_ = fields.GetString("next"); }
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override { animator.Play(next_); }

private:
    std::string next_;
};

// Hides its character when its state is left, as a creature walking out does.
class Leaver : public StateBehaviour {
public:
    void OnStateExit(Animator& animator, const AnimatorStateInfo&, int) override {
        animator.gameObject()->SetActive(false);
    }
};

// Destroys its animator's object outright from the middle of a callback.
class Destroyer : public StateBehaviour {
public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
        DestroyImmediate(animator.gameObject());
    }
};

class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAnimationComponents();
        RegisterAudioComponents();
        StateBehaviourRegistry::Register<Probe>("Probe");
        StateBehaviourRegistry::Register<Replayer>("Replayer");
        StateBehaviourRegistry::Register<Leaver>("Leaver");
        StateBehaviourRegistry::Register<Destroyer>("Destroyer");
        Journal().clear();
        ApplicationSettings settings;
        settings.resourceRoot = std::filesystem::path(WOODCARVER_SOURCE_DIR) / "tests/engine/anim/fixtures";
        app = std::make_unique<Application>(std::move(settings));
        app->manualClock()->SetFrameDelta(0.25);
    }
    void TearDown() override { app.reset(); }

    Animator* MakeAnimator(AnimatorControllerPtr controller, const std::string& name = "Actor") {
        auto* animator = GameObject::Create(name)->AddComponent<Animator>();
        animator->SetController(std::move(controller));
        return animator;
    }
    Animator* MakeAnimator(std::string_view controllerJson, const std::string& name = "Actor") {
        AnimatorControllerPtr controller = AnimatorController::Parse(controllerJson, "test");
        EXPECT_TRUE(controller) << "the test's controller does not parse";
        return MakeAnimator(std::move(controller), name);
    }
    void Step(int frames = 1) { app->StepFrames(frames); }
    static Lines TakeJournal() {
        Lines taken;
        taken.swap(Journal());
        return taken;
    }

    LogCapture log;
    std::unique_ptr<Application> app;
};

}  // namespace engine::testing
