/*
 * Fixes the order of a component's callbacks from waking to disabling. Awake and OnEnable run
 * inside the call that makes the component active, while Start waits for the next frame and comes
 * just before the first Update. Whether a component takes part depends on its own enabled flag,
 * its object's flag and the flags of the parents above, and the tests change these one at a time.
 * Each check takes the journal, so the next one sees new lines only.
 */
#include "CoreTestSupport.h"

#include "engine/core/data/Resources.h"

namespace engine::testing {
namespace {

class LifeCycleTest : public CoreTest {};

TEST_F(LifeCycleTest, ActiveObjectWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    GameObject* object = GameObject::Create("A");
    object->AddComponent<Recorder>();
    EXPECT_EQ(TakeJournal(), (Lines{"A.Awake", "A.OnEnable"}));

    Step();
    // Start is held back to the frame, so code that has just added a component can still set it up
    // before Start sees it.
    EXPECT_EQ(TakeJournal(), (Lines{"A.Start", "A.Update"}));
    Step(2);
    EXPECT_EQ(TakeJournal(), (Lines{"A.Update", "A.Update"}));
}

TEST_F(LifeCycleTest, InactiveObjectWakesOnFirstActivationOnly) {
    GameObject* object = GameObject::Create("A");
    object->SetActive(false);
    auto* recorder = object->AddComponent<Recorder>();
    Step();
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_EQ(recorder->updates, 0);

    object->SetActive(true);
    EXPECT_EQ(TakeJournal(), (Lines{"A.Awake", "A.OnEnable"}));
    object->SetActive(false);
    // The second activation brings no Awake, since waking happens once. Start has still not run,
    // because no frame has passed while the object was active.
    object->SetActive(true);
    EXPECT_EQ(TakeJournal(), (Lines{"A.OnDisable", "A.OnEnable"}));
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"A.Start", "A.Update"}));
}

// A second copy of a single-instance object ends itself as it wakes; the
// caller must get null, not a pointer to what was just freed.
struct EndsItsObject : Component {
    void Awake() override { DestroyImmediate(gameObject()); }
};
struct EndsItself : Component {
    void Awake() override { DestroyImmediate(this); }
};

TEST_F(LifeCycleTest, WhatEndsItselfWhileWakingIsHandedBackAsNull) {
    GameObject* host = GameObject::Create("Host");
    EXPECT_EQ(host->AddComponent<EndsItself>(), nullptr);
    // One component is what a bare object has, so the failed addition left no entry behind.
    EXPECT_EQ(host->components().size(), 1u);
    const Ref<GameObject> hostRef = host;
    EXPECT_EQ(host->AddComponent<EndsItsObject>(), nullptr);
    EXPECT_FALSE(hostRef);

    // The type name has to be registered before the template text that mentions it is read.
    ComponentRegistry::Register<EndsItsObject>("EndsItsObject");
    GameObject* single = app->resources().AddTemplate("Single", R"({"name":"Single","components":[{"type":"EndsItsObject"}]})");
    // The template's own component has not been woken; otherwise it would have ended the template
    // here.
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(Instantiate(single), nullptr);
    // The overload that takes a parent must give null as well, though the copy is attached to a
    // living object.
    EXPECT_EQ(Instantiate(single, GameObject::Create("Parent")->transform()), nullptr);
}

TEST_F(LifeCycleTest, ActivationChangesRunDownTheHierarchyParentsFirst) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    GameObject* grandchild = GameObject::Create("Grandchild", child->transform());
    GameObject* hidden = GameObject::Create("Hidden", root->transform());
    // Switched off before the recorder is added, so Hidden has not woken and stays out of the
    // root's disable and enable lists below.
    hidden->SetActive(false);
    for (GameObject* o : {root, child, grandchild, hidden}) o->AddComponent<Recorder>();
    Step();
    TakeJournal();

    root->SetActive(false);
    EXPECT_EQ(TakeJournal(), (Lines{"Root.OnDisable", "Child.OnDisable", "Grandchild.OnDisable"}));
    EXPECT_FALSE(grandchild->activeInHierarchy());
    // Switching off the root leaves the descendants' own flags alone, which is how they come back
    // by themselves when the root does.
    EXPECT_TRUE(grandchild->activeSelf());

    Step();
    EXPECT_TRUE(TakeJournal().empty());

    root->SetActive(true);
    EXPECT_EQ(TakeJournal(), (Lines{"Root.OnEnable", "Child.OnEnable", "Grandchild.OnEnable"}));
    EXPECT_FALSE(hidden->activeInHierarchy());

    hidden->SetActive(true);
    // Hidden's first real activation, so Awake comes now, long after its siblings woke.
    EXPECT_EQ(TakeJournal(), (Lines{"Hidden.Awake", "Hidden.OnEnable"}));
}

TEST_F(LifeCycleTest, DisabledComponentWakesButGetsNoEnableOrUpdate) {
    GameObject* object = GameObject::Create("A");
    object->SetActive(false);
    auto* recorder = object->AddComponent<Recorder>();
    recorder->SetEnabled(false);
    object->SetActive(true);
    // Waking asks only for an active object; OnEnable, Start and updates also need the component
    // to be enabled.
    EXPECT_EQ(TakeJournal(), (Lines{"A.Awake"}));
    Step(2);
    EXPECT_EQ(recorder->updates, 0);
    EXPECT_FALSE(recorder->isActiveAndEnabled());

    recorder->SetEnabled(true);
    EXPECT_EQ(TakeJournal(), (Lines{"A.OnEnable"}));
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"A.Start", "A.Update"}));
    recorder->SetEnabled(false);
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"A.OnDisable"}));
    // Only one of the four frames ran with the component enabled.
    EXPECT_EQ(recorder->lateUpdates, 1);
}

TEST_F(LifeCycleTest, StartRunsOnceAcrossReenables) {
    GameObject* object = GameObject::Create("A");
    object->AddComponent<Recorder>();
    Step();
    object->SetActive(false);
    object->SetActive(true);
    Step();
    const Lines events = TakeEvents();
    // The events reach back to the object's creation, so the count covers the first Start as well
    // as the frame after the object was switched off and on.
    EXPECT_EQ(std::count(events.begin(), events.end(), "A.Start"), 1);
}

TEST_F(LifeCycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        bool spawned = false;
        void Update() override {
            if (spawned) return;
            spawned = true;
            // The new recorder wakes inside this call, in the middle of the update pass, but its
            // Start and Update wait for the next frame. Without the flag above, another object
            // would appear each frame.
            GameObject::Create("Spawned")->AddComponent<Recorder>();
        }
    };
    GameObject::Create("Host")->AddComponent<Spawner>();
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"Spawned.Awake", "Spawned.OnEnable"}));
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"Spawned.Start", "Spawned.Update"}));
}

TEST_F(LifeCycleTest, PauseAndFocusReachEnabledComponentsOfActiveObjects) {
    GameObject::Create("On")->AddComponent<Recorder>();
    GameObject* off = GameObject::Create("Off");
    off->AddComponent<Recorder>();
    off->SetActive(false);
    // Drops the waking lines and Off's OnDisable, leaving just the application events to compare.
    TakeJournal();

    app->SetPaused(true);
    app->SetPaused(false);
    app->SetFocused(false);
    EXPECT_EQ(TakeJournal(), (Lines{"On.Pause", "On.Resume", "On.Blur"}));
    // Losing focus does not end play.
    EXPECT_TRUE(app->isPlaying());
}

TEST_F(LifeCycleTest, ReparentingUnderAnInactiveParentDisables) {
    GameObject* inactive = GameObject::Create("Inactive");
    inactive->SetActive(false);
    GameObject* mover = GameObject::Create("Mover");
    mover->AddComponent<Recorder>();
    TakeJournal();

    // The mover's own flag stays on; it is disabled only because an ancestor is inactive, so
    // moving it back to the root enables it again without a second Awake.
    mover->transform()->SetParent(inactive->transform());
    EXPECT_EQ(TakeJournal(), (Lines{"Mover.OnDisable"}));
    mover->transform()->SetParent(nullptr);
    EXPECT_EQ(TakeJournal(), (Lines{"Mover.OnEnable"}));
}

}  // namespace
}  // namespace engine::testing
