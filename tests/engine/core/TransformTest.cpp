/*
 * Exercises the transform hierarchy: sibling order, path lookup, conversion between local and
 * world values, moves to another parent and the notices they send. Most tests build a small tree,
 * change one transform and compare results worked out by hand, with a tolerance where rotation or
 * scale makes the floats inexact. Two helper classes count the notices on the child's and the
 * parent's side, and one of them can also destroy a child as it arrives. Rotation conversions and
 * the damping function are checked on their own, without a tree.
 */
#include "CoreTestSupport.h"

#include <functional>

#include "engine/core/math/Mathf.h"

namespace engine::testing {
namespace {

class TransformTest : public CoreTest {};

// Compares each axis separately, so a failure names the axis that is off. It is reported at the
// line in this helper, not at the caller's.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(TransformTest, SiblingOrderCanBeReadAndChanged) {
    GameObject* parent = GameObject::Create("Parent");
    for (const char* name : {"A", "B", "C", "D"}) GameObject::Create(name, parent->transform());
    Transform* t = parent->transform();
    auto order = [t] {
        std::string names;
        for (int i = 0; i < t->childCount(); ++i) names += t->GetChild(i)->name();
        return names;
    };
    EXPECT_EQ(order(), "ABCD");
    t->GetChild(0)->SetAsLastSibling();
    EXPECT_EQ(order(), "BCDA");
    // The index is the final position after the child has been taken out: A leaves BCDA, and
    // inserting it at 1 into BCD gives BACD.
    t->GetChild(3)->SetSiblingIndex(1);
    EXPECT_EQ(order(), "BACD");
    // An index past the end is clamped to the last place, so A moves from 1 to the end. Reading
    // with GetChild is not clamped: out of range gives null, as the last two checks show.
    t->GetChild(1)->SetSiblingIndex(99);
    EXPECT_EQ(order(), "BCDA");
    t->GetChild(2)->SetAsFirstSibling();
    EXPECT_EQ(order(), "DBCA");
    EXPECT_EQ(t->Find("C")->GetSiblingIndex(), 2);
    EXPECT_EQ(t->GetChild(4), nullptr);
    EXPECT_EQ(t->GetChild(-1), nullptr);
}

TEST_F(TransformTest, FindsByNameAndPathIncludingInactive) {
    GameObject* merchant = GameObject::Create("Merchant");
    GameObject* pop = GameObject::Create("Pop", merchant->transform());
    GameObject* bg = GameObject::Create("popbg", pop->transform());
    pop->SetActive(false);
    EXPECT_EQ(merchant->transform()->Find("Pop/popbg"), bg->transform());
    EXPECT_EQ(merchant->transform()->Find("Pop"), pop->transform());
    // Each part of a path names a direct child, so a grandchild is not found by its bare name. An
    // empty path gives the transform itself, and inactive objects are found like active ones.
    EXPECT_EQ(merchant->transform()->Find("popbg"), nullptr);
    EXPECT_EQ(merchant->transform()->Find("Pop/missing"), nullptr);
    EXPECT_EQ(merchant->transform()->Find(""), merchant->transform());
}

TEST_F(TransformTest, WorldValuesFollowTheParents) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("Child", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    // Yaw 90 turns +x into -z; the parent's scale doubles the distance.
    ExpectNear(child->transform()->position(), {10, 0, -2});
    // Going back from world to local undoes the parent step by step: (10, 4, 0) minus the parent's
    // (10, 0, 0) is (0, 4, 0), yaw leaves y alone, and halving for the scale gives (0, 2, 0).
    child->transform()->SetPosition({10, 4, 0});
    ExpectNear(child->transform()->localPosition(), {0, 2, 0});
    ExpectNear(child->transform()->lossyScale(), {2, 2, 2});
    EXPECT_NEAR(child->transform()->eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(TransformTest, ReparentKeepsWorldOrLocalValuesAsAsked) {
    GameObject* a = GameObject::Create("A");
    a->transform()->SetLocalPosition({5, 0, 0});
    GameObject* b = GameObject::Create("B");
    b->transform()->SetLocalPosition({1, 1, 1});

    // With true the world position stays and the local one is recomputed: 1 - 5 = -4 on x.
    b->transform()->SetParent(a->transform(), true);
    ExpectNear(b->transform()->position(), {1, 1, 1});
    ExpectNear(b->transform()->localPosition(), {-4, 1, 1});

    b->transform()->SetParent(nullptr);
    // Set again after detaching, so that the second half starts from known values. With false the
    // local position stays and the world one moves: 5 + 1 = 6 on x.
    b->transform()->SetLocalPosition({1, 1, 1});
    b->transform()->SetParent(a->transform(), false);
    ExpectNear(b->transform()->localPosition(), {1, 1, 1});
    ExpectNear(b->transform()->position(), {6, 1, 1});
}

TEST_F(TransformTest, RefusesCyclesAndMovesBetweenScenes) {
    LogCapture log;
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    // The child already hangs under the root, so this would close a loop and any walk up the
    // parents would never end. The call logs and leaves the root where it was.
    root->transform()->SetParent(child->transform());
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_TRUE(log.Contains("child of itself or its descendant"));

    GameObject* kept = GameObject::Create("Kept");
    DontDestroyOnLoad(kept);
    child->transform()->SetParent(kept->transform());
    // Taking a parent from another scene moves the child to that scene as well, so that one
    // hierarchy never spans two.
    EXPECT_EQ(child->scene(), &app->persistentScene());
    EXPECT_EQ(root->transform()->childCount(), 0);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {350, 200, 5}, {89, 10, 0}};
    for (const Vector3& e : cases) {
        const Quaternion q = Quaternion::Euler(e);
        // Rotations are compared, not the angles, because different angles can describe the same
        // rotation: 350 and -10 about one axis, for example.
        const Quaternion back = Quaternion::Euler(q.EulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
    // These two fix the direction of rotation, which a round trip alone can't: a sign flipped in
    // both conversions would cancel out there.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3{1, 0, 0}, {0, 0, -1});
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3{0, 1, 0}, {0, 0, 1});
}

TEST_F(TransformTest, ReplacingTheTransformKeepsItFirstAndItsValues) {
    struct Wide : Transform {};
    GameObject* object = GameObject::Create("A");
    object->AddComponent<Recorder>();
    object->transform()->SetLocalPosition({3, 4, 5});
    // The handle turns empty once the old transform is replaced, so a raw pointer kept across
    // AddComponent<Wide> would dangle.
    Ref<Transform> old = object->transform();
    Wide* wide = object->AddComponent<Wide>();
    EXPECT_FALSE(old);
    EXPECT_EQ(object->transform(), wide);
    // The replacement takes the first slot of the component list even though the Recorder was
    // added before it.
    EXPECT_EQ(object->components().front().get(), wide);
    EXPECT_EQ(object->transform()->localPosition(), (Vector3{3, 4, 5}));
    // Asking for the same transform type again hands back the present one and replaces nothing.
    EXPECT_EQ(object->AddComponent<Wide>(), wide);

    GameObject* made = GameObject::CreateWith<Wide>("B", object->transform());
    EXPECT_NE(dynamic_cast<Wide*>(made->transform()), nullptr);
    EXPECT_EQ(made->parent(), object);
}

// A transform that counts how often it hears of a new parent, and whether the
// parent was in place by then (what a rect needs to lay itself out).
class CountingTransform : public Transform {
public:
    int parentChanges = 0;
    bool parentedWhenTold = false;

protected:
    void OnParentChanged() override {
        ++parentChanges;
        // Overwritten at each notice, so it tells about the latest one. It stays false when no
        // notice arrives, which is what the root cases expect.
        parentedWhenTold = parent() != nullptr;
    }
};

// Counts hierarchy notices for its own object, as a child and as a parent. It can also destroy a
// newly arrived child from inside the notice, while the call that made the child is still running.
class HierarchyListener : public Component {
public:
    int parentChanges = 0;
    int childrenChanges = 0;
    // Ends the newest child the next time a child arrives.
    bool endNextChild = false;

protected:
    void OnTransformParentChanged() override { ++parentChanges; }
    void OnTransformChildrenChanged() override {
        ++childrenChanges;
        if (!endNextChild) return;
        // Cleared before the destruction, so that a further children notice caused by it returns
        // early. Still set with no child left, it would ask for GetChild(-1), which is null.
        endNextChild = false;
        DestroyImmediate(transform()->GetChild(transform()->childCount() - 1)->gameObject());
    }
};

TEST_F(TransformTest, NewObjectsUnderAParentHearOfItLikeAMove) {
    GameObject* original = GameObject::CreateWith<CountingTransform>("Original");
    original->AddComponent<HierarchyListener>();
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetLocalPosition({7, 0, 0});
    auto* parentListener = parent->AddComponent<HierarchyListener>();
    // The number expected serves for the child's notices and the parent's alike: 1 when the object
    // ends up under the parent, 0 when it stays a root.
    struct Case {
        const char* name;
        std::function<GameObject*()> make;
        int expected;
    };
    const Case cases[] = {
        {"CreateWith under a parent", [&] { return GameObject::CreateWith<CountingTransform>("Made", parent->transform()); }, 1},
        {"CreateWith as a root", [] { return GameObject::CreateWith<CountingTransform>("Made"); }, 0},
        {"Instantiate under a parent", [&] { return Instantiate(original, parent->transform()); }, 1},
        {"Instantiate keeping world values", [&] { return Instantiate(original, parent->transform(), true); }, 1},
        {"Instantiate as a root", [&] { return Instantiate(original); }, 0},
        {"SetParent", [&] {
             GameObject* made = GameObject::CreateWith<CountingTransform>("Made");
             made->transform()->SetParent(parent->transform());
             return made;
         }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parent is shared by all cases and its count would add up, while the made object
        // brings its own counters each time.
        parentListener->childrenChanges = 0;
        GameObject* made = c.make();
        ASSERT_NE(made, nullptr);
        // Also shows that Instantiate keeps the original's transform type; a plain Transform would
        // give null here.
        auto* counting = dynamic_cast<CountingTransform*>(made->transform());
        ASSERT_NE(counting, nullptr);
        EXPECT_EQ(counting->parentChanges, c.expected);
        EXPECT_EQ(counting->parentedWhenTold, c.expected > 0);
        // Only the copies of the original carry this component, so the other cases skip the check.
        if (auto* listener = made->GetComponent<HierarchyListener>()) {
            EXPECT_EQ(listener->parentChanges, c.expected);
        }
        EXPECT_EQ(parentListener->childrenChanges, c.expected);
    }
}

TEST_F(TransformTest, NewChildEndedByItsParentIsHandedBackAsNull) {
    GameObject* original = GameObject::Create("Original");
    original->AddComponent<Recorder>();
    GameObject* parent = GameObject::Create("Parent");
    auto* listener = parent->AddComponent<HierarchyListener>();

    listener->endNextChild = true;
    EXPECT_EQ(GameObject::Create("Made", parent->transform()), nullptr);
    // Armed again because the listener clears the flag after one child.
    listener->endNextChild = true;
    // The parent's notice is sent before the copy is handed back, so the copy can be gone by then.
    // Null, not a dangling pointer, tells the caller.
    EXPECT_EQ(Instantiate(original, parent->transform()), nullptr);
    EXPECT_EQ(parent->transform()->childCount(), 0);
    Step();
    // Only the original woke: the copy was ended before its components did.
    EXPECT_EQ(TakeEvents(), (Lines{"Original.Awake", "Original.OnEnable", "Original.Start"}));
}

TEST_F(TransformTest, ComponentSearchesFollowHierarchyOrder) {
    GameObject* root = GameObject::Create("Root");
    GameObject* first = GameObject::Create("First", root->transform());
    GameObject* inactive = GameObject::Create("Inactive", first->transform());
    GameObject* second = GameObject::Create("Second", root->transform());
    inactive->AddComponent<Recorder>();
    second->AddComponent<Recorder>();
    inactive->SetActive(false);
    // The search goes depth first: Root, First, Inactive, Second. Inactive objects are skipped by
    // default, so Second is found; with true, Inactive comes earlier and wins.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>()->gameObject(), second);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true)->gameObject(), inactive);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The upward search begins at the object itself and accepts it even while it is inactive.
    EXPECT_EQ(inactive->GetComponentInParent<Recorder>()->gameObject(), inactive);
    EXPECT_EQ(first->GetOrAddComponent<Recorder>(), first->GetOrAddComponent<Recorder>());
}

TEST_F(TransformTest, SmoothDampSettlesOnTheTargetWithoutOvershoot) {
    float value = 0.0f;
    float velocity = 0.0f;
    float previous = value;
    for (int i = 0; i < 300; ++i) {
        // The velocity is read and updated by each call, so the same variable must be passed for
        // the whole motion. 300 steps of 1/30 make 10 seconds, long against a smoothing time of
        // 0.3.
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::kInfinity, 1.0f / 30.0f);
        EXPECT_GE(value, previous);
        EXPECT_LE(value, 10.0f);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    Vector2 v2{0, 0};
    Vector2 vel2{};
    for (int i = 0; i < 300; ++i) v2 = Mathf::SmoothDamp(v2, {3, -4}, vel2, 0.2f, Mathf::kInfinity, 1.0f / 30.0f);
    EXPECT_NEAR(v2.x, 3.0f, 1e-3f);
    EXPECT_NEAR(v2.y, -4.0f, 1e-3f);
    // A zero time step, as in a paused frame, must return the current value unchanged and not
    // divide by zero, even with velocity left from the first loop.
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.3f, Mathf::kInfinity, 0.0f), 1.0f);
}

}  // namespace
}  // namespace engine::testing
