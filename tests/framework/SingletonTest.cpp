/*
 * Covers three ways of reaching a single instance: a plain object, a component with a singleton
 * base, and an ordinary component reached through a property class. In each, Instance() gives back
 * the stored object or makes one and runs OnSingletonInit on it, while a component found in the
 * scene is taken over without that call. The stored instance is static, so it outlasts a test body
 * unless it is disposed or destroyed. The inits counters show how often initialisation ran on a
 * given object.
 */
#include <gtest/gtest.h>

#include "FrameworkTest.h"
#include "engine/core/data/Resources.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/base/LogSink.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/util/TypeName.h"
#include "framework/singleton/MonoSingleton.h"
#include "framework/singleton/MonoSingletonProperty.h"
#include "framework/singleton/Singleton.h"

namespace {

class Counter : public Singleton<Counter> {
public:
    int inits = 0;
    int value = 0;
    void OnSingletonInit() override {
        ++inits;
        // Reaching the instance from its own initialisation finds it, it does not deadlock.
        value = Counter::Instance() == this ? 1 : -1;
    }

private:
    // The constructor is private, so the creator that builds the instance needs friend access.
    friend class ::SingletonCreator;
    Counter() = default;
};

class Keeper : public MonoSingleton<Keeper> {
public:
    int inits = 0;
    void OnSingletonInit() override { ++inits; }
};

// Has no singleton base, and its OnSingletonInit is not an override: MonoSingletonProperty has to
// work with a plain component.
class Helper : public engine::Component {
public:
    int inits = 0;
    void OnSingletonInit() { ++inits; }
};

TEST(SingletonTest, MadeOnceAndInitialisedOnce) {
    // Drops an instance left by an earlier run in the same process, so the pointer and counter
    // checks start from a new object.
    SingletonProperty<Counter>::Dispose();
    Counter* first = Counter::Instance();
    EXPECT_EQ(Counter::Instance(), first);
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(first->value, 1);
    SingletonProperty<Counter>::Dispose();
    EXPECT_EQ(SingletonProperty<Counter>::Existing(), nullptr);
    // The count is 1 and not 2 because it belongs to a new object made after Dispose.
    EXPECT_EQ(Counter::Instance()->inits, 1);
}

class MonoSingletonTest : public frameworktest::FrameworkTest {};

TEST_F(MonoSingletonTest, AComponentAlreadyInTheSceneIsTakenWithoutInitialisation) {
    auto* placed = engine::GameObject::Create("Placed")->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), placed);
    EXPECT_EQ(placed->inits, 0);
    EXPECT_EQ(Keeper::Instance(), placed);
    EXPECT_EQ(placed->inits, 0);
}

TEST_F(MonoSingletonTest, MakesAPersistentObjectAndTracksIt) {
    engine::LogCapture log;
    Keeper* made = Keeper::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->inits, 1);
    const std::string name = "Singleton of " + engine::FullTypeName<Keeper>();
    EXPECT_EQ(made->gameObject()->name(), name);
    EXPECT_EQ(made->gameObject()->scene(), &app->sceneManager().persistentScene());
    EXPECT_TRUE(log.Contains("New mInstance " + name));

    std::vector<std::string> tracked;
    // The hook is set after the first instance was made, so the single tracked line comes from the
    // second creation.
    FrameworkHooks::SetLogTrack([&](const std::string& text) { tracked.push_back(text); });
    // Immediate destruction clears the stored pointer within the call, so the next Instance() has
    // to make a new object, whose count starts again from 0.
    engine::DestroyImmediate(made->gameObject());
    EXPECT_EQ(Keeper::Existing(), nullptr);
    Keeper* again = Keeper::Instance();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(again->inits, 1);
    EXPECT_EQ(tracked, (std::vector<std::string>{"New mInstance " + name}));
}

TEST_F(MonoSingletonTest, ASecondComponentNeitherReplacesNorSurvivesTheStoredOne) {
    Keeper* first = Keeper::Instance();
    auto* second = engine::GameObject::Create("Second")->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), first);
    // Destroying any component of the type clears the stored instance.
    engine::DestroyImmediate(second->gameObject());
    EXPECT_EQ(Keeper::Existing(), nullptr);
    // With nothing stored, Instance() searches the scene and finds the first component still
    // alive. It is taken back as found, so its count stays at 1.
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(first->inits, 1);
}

TEST_F(MonoSingletonTest, PropertyFindsMakesAndDisposes) {
    // Outside play mode the property gives null when there is nothing to find, instead of making
    // an object.
    app->SetPlaying(false);
    EXPECT_EQ(MonoSingletonProperty<Helper>::Instance(), nullptr);
    app->SetPlaying(true);

    Helper* made = MonoSingletonProperty<Helper>::Instance();
    ASSERT_NE(made, nullptr);
    // The object is named after the type alone, without the "Singleton of " prefix that
    // MonoSingleton uses.
    EXPECT_EQ(made->gameObject()->name(), "Helper");
    EXPECT_EQ(made->inits, 1);
    MonoSingletonProperty<Helper>::Dispose();
    EXPECT_EQ(MonoSingletonProperty<Helper>::Existing(), nullptr);
    // Runs a frame so the disposed Helper is gone before another is placed; the search should then
    // meet just the new one.
    Step();

    auto* placed = engine::GameObject::Create("Placed")->AddComponent<Helper>();
    EXPECT_EQ(MonoSingletonProperty<Helper>::Instance(), placed);
    EXPECT_EQ(placed->inits, 0);
}

}  // namespace
