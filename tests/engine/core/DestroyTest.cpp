/*
 * Pins down when destruction takes effect and which callbacks it brings. Destroy only marks its
 * target, which stays usable until the next step has run its frame, while DestroyImmediate
 * finishes before it returns. The tests watch this through Ref handles, which turn false once the
 * target is gone, and through the recorders' journal. Later cases destroy objects from inside
 * callbacks, where the engine is still walking the lists involved.
 */
#include "CoreTestSupport.h"

namespace engine::testing {
namespace {

class DestroyTest : public CoreTest {};

TEST_F(DestroyTest, DeferredDestroyKeepsHandlesUntilTheEndOfTheFrame) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent->transform());
    parent->AddComponent<Recorder>();
    Ref<Recorder> childRecorder = child->AddComponent<Recorder>();
    Ref<GameObject> parentRef = parent;
    Ref<GameObject> childRef = child;
    Ref<Transform> childTransform = child->transform();
    Step();
    TakeJournal();

    Destroy(parent);
    EXPECT_TRUE(parentRef);
    EXPECT_TRUE(parent->IsPendingDestroy());
    EXPECT_TRUE(TakeJournal().empty());

    // This step both runs the marked objects' last frame and frees them, so from here on the raw
    // pointers dangle and only the Refs may be asked.
    Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childRecorder);
    EXPECT_FALSE(childTransform);
    // The whole tree is disabled first, parent before child, and only then destroyed in the same
    // order. The last frame's Update lines are filtered out by TakeEvents.
    EXPECT_EQ(TakeEvents(), (Lines{"Parent.OnDisable", "Child.OnDisable", "Parent.OnDestroy", "Child.OnDestroy"}));
}

TEST_F(DestroyTest, DestroyedObjectsStillUpdateInTheirLastFrame) {
    GameObject* object = GameObject::Create("A");
    auto* recorder = object->AddComponent<Recorder>();
    Step();
    Destroy(object);
    Destroy(object);  // a second request is harmless
    // Read before the next step, because that step frees the recorder.
    EXPECT_EQ(recorder->updates, 1);
    Step();
    EXPECT_EQ(app->liveComponentCount(), 0u);
}

TEST_F(DestroyTest, DestroyImmediateEndsAtOnce) {
    GameObject* object = GameObject::Create("A");
    object->AddComponent<Recorder>();
    Ref<GameObject> ref = object;
    TakeJournal();
    DestroyImmediate(object);
    EXPECT_FALSE(ref);
    EXPECT_EQ(TakeJournal(), (Lines{"A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(app->sceneManager().GetActiveScene()->rootCount(), 0u);
}

TEST_F(DestroyTest, ObjectThatNeverWokeGetsNoDestroyCallback) {
    GameObject* object = GameObject::Create("A");
    // Must come before AddComponent: on an active object the recorder would wake at once, and its
    // ending would then be reported.
    object->SetActive(false);
    object->AddComponent<Recorder>();
    Destroy(object);
    Step();
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(DestroyTest, DestroyingAComponentLeavesItsObject) {
    GameObject* object = GameObject::Create("A");
    Ref<Recorder> recorder = object->AddComponent<Recorder>();
    Step();
    TakeJournal();
    object->RemoveComponent(recorder.Get());
    // Removal of a component is deferred like Destroy, so the handle holds until the step ends.
    EXPECT_TRUE(recorder);
    Step();
    EXPECT_FALSE(recorder);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(TakeEvents(), (Lines{"A.OnDisable", "A.OnDestroy"}));
}

TEST_F(DestroyTest, TransformCannotBeDestroyedAlone) {
    LogCapture log;
    GameObject* object = GameObject::Create("A");
    Destroy(object->transform());
    Step();
    EXPECT_NE(object->transform(), nullptr);
    EXPECT_TRUE(log.Contains("A Transform cannot be removed"));
}

TEST_F(DestroyTest, DestroyDuringAnotherUpdateIsSafe) {
    struct Killer : Component {
        Ref<GameObject> victim;
        // Runs in all three frames, so after the first it is called with a handle that is already
        // empty.
        void Update() override { DestroyImmediate(victim.Get()); }
    };
    GameObject* killer = GameObject::Create("Killer");
    auto* k = killer->AddComponent<Killer>();
    GameObject* victim = GameObject::Create("Victim");
    auto* recorder = victim->AddComponent<Recorder>();
    (void)recorder;
    k->victim = victim;
    Step(3);
    EXPECT_FALSE(k->victim);
    // Victim.Start comes before its ending although the killer acts in the very first frame.
    // Update lines are dropped here, so the test leaves open whether the victim still updated.
    EXPECT_EQ(TakeEvents(), (Lines{"Victim.Awake", "Victim.OnEnable", "Victim.Start", "Victim.OnDisable", "Victim.OnDestroy"}));
}

// A holder that goes away with its last child, as list containers do.
TEST_F(DestroyTest, ParentMayDestroyItselfWhenTellingOfALostChild) {
    struct Holder : Component {
        void OnTransformChildrenChanged() override {
            // Frees this component along with its object, so nothing may touch a member
            // afterwards.
            if (transform()->childCount() == 0) DestroyImmediate(gameObject());
        }
    };
    GameObject* parent = GameObject::Create("Holder");
    parent->AddComponent<Holder>();
    // With two holders, the first one told destroys the object while the second has yet to be
    // told, so the notification must survive losing its own list.
    parent->AddComponent<Holder>();
    const Ref<GameObject> parentRef = parent;
    GameObject* child = GameObject::Create("Only", parent->transform());
    Step();
    DestroyImmediate(child);
    EXPECT_FALSE(parentRef);
}

// A pooled item that tries to go back to its pool while its parent is being
// destroyed would live on with its ending already run; it goes with the parent.
TEST_F(DestroyTest, WhatIsBeingDestroyedCannotBeMovedAway) {
    struct Pooled : Component {
        Ref<Transform> pool;
        // Runs in the middle of the parent's destruction; SetParent refuses the move and logs it,
        // so the item stays under List and ends with it.
        void OnDisable() override { transform()->SetParent(pool.Get()); }
    };
    GameObject* pool = GameObject::Create("Pool");
    GameObject* list = GameObject::Create("List");
    GameObject* item = GameObject::Create("Item", list->transform());
    item->AddComponent<Pooled>()->pool = pool->transform();
    const Ref<GameObject> itemRef = item;
    Step();
    LogCapture log;
    DestroyImmediate(list);
    EXPECT_FALSE(itemRef);
    EXPECT_EQ(pool->transform()->childCount(), 0);
    EXPECT_TRUE(log.Contains("while it is being destroyed"));
}

TEST_F(DestroyTest, ApplicationTeardownEndsEverything) {
    GameObject::Create("A")->AddComponent<Recorder>();
    GameObject* kept = GameObject::Create("Kept");
    kept->AddComponent<Recorder>();
    DontDestroyOnLoad(kept);
    Step();
    TakeJournal();
    app.reset();
    // The scene's objects end completely before those kept across loads, unlike a single tree,
    // where all disables come first. TearDown then resets an already empty pointer, which does
    // nothing.
    EXPECT_EQ(TakeEvents(), (Lines{"A.OnDisable", "A.OnDestroy", "Kept.OnDisable", "Kept.OnDestroy"}));
}

}  // namespace
}  // namespace engine::testing
