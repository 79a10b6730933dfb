/*
 * Turns component callbacks into lines of text that a test can compare with an expected list.
 * Recorder appends to one journal shared by all objects, so the order of lines across objects is
 * the order of the calls. CoreTest empties the journal before building the application, and a test
 * takes the lines out between steps to look at one phase at a time. Linker supplies references and
 * plain values to load or set by hand.
 */
#pragma once
// Shared by the core suites: a fresh application per test on a manual clock
// with the fixture folder as resource root, and components that record what
// happens to them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/LogSink.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/data/ComponentRegistry.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/core/scene/SceneManager.h"

namespace engine::testing {

inline std::string FixtureRoot() { return std::string(WOODCARVER_SOURCE_DIR) + "/tests/engine/core/fixtures"; }

// Every recorder writes "<object>.<event>" into one journal.
inline std::vector<std::string>& Journal() {
    // A static local of an inline function is one object for the whole program, so the test
    // sources that include this header share the journal and it outlives each test.
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public Component {
public:
    std::string label;
    int updates = 0;
    int lateUpdates = 0;

protected:
    // A label takes the place of the object's name, which tells apart recorders on objects of the
    // same name.
    void Note(const std::string& event) { Journal().push_back((label.empty() ? name() : label) + "." + event); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    // Counted but not written down, so expected journals hold no LateUpdate lines.
    void LateUpdate() override { ++lateUpdates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }

    // The current label is the fallback, so loading fields without one leaves it as it was.
    void Deserialize(const ComponentFields& fields) override { label = fields.GetString("label", label); }
};

// A component with references, both read from fields and kept by hand.
class Linker : public Component {
public:
    Ref<GameObject> target;
    Ref<Recorder> recorder;
    Ref<Transform> handPicked;
    Ref<GameObject> cellTemplate;
    std::vector<Ref<GameObject>> items;
    int speed = 0;
    float ratio = 0.0f;
    std::string title;
    Vector3 offset;
    Color tint;

    void Deserialize(const ComponentFields& fields) override {
        fields.ReadRef("target", target);
        fields.ReadRef("recorder", recorder);
        fields.ReadRef("cell", cellTemplate);
        fields.ReadRefList("items", items);
        speed = fields.GetInt("speed", 0);
        ratio = fields.GetFloat("ratio", 0.0f);
        title = fields.GetString("title", "");
        offset = fields.GetVector3("offset", {});
        tint = fields.GetColor("tint", Color::White());
    }
    // Passes on the hand-kept reference and the list. The list is also read from fields, while
    // target, recorder and cellTemplate come from fields alone and are not visited here.
    void VisitReferences(ReferenceVisitor& visitor) override {
        visitor(handPicked);
        visitor(items);
    }
};

inline void RegisterTestComponents() {
    ComponentRegistry::Register<Recorder>("Recorder");
    ComponentRegistry::Register<Linker>("Linker");
}

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        RegisterTestComponents();
        ApplicationSettings settings;
        settings.resourceRoot = FixtureRoot();
        app = std::make_unique<Application>(std::move(settings));
    }
    void TearDown() override { app.reset(); }

    ManualClock& clock() { return *app->manualClock(); }
    void Step(int frames = 1) { app->StepFrames(frames); }
    static std::vector<std::string> TakeJournal() {
        std::vector<std::string> taken;
        // The swap leaves the journal empty, so a call returns just the lines written since the
        // last one.
        taken.swap(Journal());
        return taken;
    }
    // The journal entries that are not updates.
    static std::vector<std::string> TakeEvents() {
        std::vector<std::string> events;
        for (auto& line : TakeJournal()) {
            if (line.find(".Update") == std::string::npos) events.push_back(line);
        }
        return events;
    }
    std::unique_ptr<Application> app;
};

using Lines = std::vector<std::string>;

}  // namespace engine::testing
