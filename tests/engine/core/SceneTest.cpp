/*
 * Drives scene loading, unloading and listening through the application's scene manager and checks
 * what each frame leaves behind. SetUp registers four scene names and a handler that appends the
 * name of each loaded scene to the shared list loaded, so a test can compare loading order with
 * the life-cycle events its objects record. Requests only queue work: the effects are looked for
 * after Step, which runs one frame. Tests that care about the events of one phase empty the
 * journal first, so that earlier Awake and OnEnable entries don't mix in.
 */
#include "CoreTestSupport.h"

#include "engine/core/routine/Routine.h"
#include "engine/core/scene/Scene.h"

namespace engine::testing {
namespace {

class SceneTest : public CoreTest {
protected:
    // The base SetUp goes first because scenes() reaches the manager through app. The order of the
    // build list matters too, since a position in it is the build index: Main is 0 and Backyard is
    // 3.
    void SetUp() override {
        CoreTest::SetUp();
        scenes().SetBuildScenes({"Main", "FrontYard", "House", "Backyard"});
        scenes().AddSceneLoaded(SceneManager::SceneLoadedHandler::Keyed(this, "journal", [this](Scene& scene, LoadSceneMode) {
            loaded.push_back(scene.name() + (scene.IsValid() ? "" : "(invalid)"));
        }));
    }
    SceneManager& scenes() { return app->sceneManager(); }
    Lines loaded;
};

// The request returns at once while the old object still lives and no handler has been told; the
// swap happens inside Step.
TEST_F(SceneTest, SingleLoadReplacesTheLoadedScenesAtTheEndOfTheFrame) {
    Ref<GameObject> old = GameObject::Create("Old");
    old->AddComponent<Recorder>();
    TakeJournal();

    ASSERT_TRUE(scenes().LoadScene("Main"));
    EXPECT_TRUE(old);
    EXPECT_TRUE(loaded.empty());
    Step();
    EXPECT_FALSE(old);
    EXPECT_EQ(loaded, (Lines{"Main"}));
    ASSERT_NE(scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(scenes().GetActiveScene()->name(), "Main");
    EXPECT_EQ(scenes().GetActiveScene()->buildIndex(), 0);
    EXPECT_EQ(scenes().sceneCount(), 1);
    // The old object still gets its Start in the frame that ends it, because the swap comes last.
    // For the same reason the new manager has only Awake and OnEnable here: its Start has to wait
    // for the next frame.
    EXPECT_EQ(TakeEvents(), (Lines{"Old.Start", "Old.OnDisable", "Old.OnDestroy", "manager.Awake", "manager.OnEnable"}));

    auto roots = scenes().GetActiveScene()->GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    auto* linker = roots[0]->GetComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    // The reference crosses from the first root to a child of the second, so it can only be
    // resolved once the whole scene's objects exist.
    EXPECT_EQ(linker->target.Get(), roots[1]->transform()->Find("Tree")->gameObject());
    EXPECT_TRUE(linker->target->CompareTag("Obstacle"));
}

TEST_F(SceneTest, PersistentObjectsSurviveASingleLoad) {
    GameObject* keeper = GameObject::Create("Keeper");
    GameObject* child = GameObject::Create("Child", keeper->transform());
    keeper->AddComponent<Recorder>();
    DontDestroyOnLoad(child);  // keeps its root
    EXPECT_EQ(keeper->scene(), &app->persistentScene());
    EXPECT_EQ(child->scene(), &app->persistentScene());
    scenes().LoadScene("Main");
    Step();
    EXPECT_TRUE(keeper->IsAlive());
    // Both recorders are alive, but the single-object search returns the one in the loaded scene
    // ahead of the older one in the persistent scene.
    EXPECT_EQ(FindObjectOfType<Recorder>()->gameObject()->name(), "Manager");
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);
}

TEST_F(SceneTest, AsynchronousAdditiveLoadsCompleteOnePerFrame) {
    scenes().LoadScene("Main");
    Step();
    loaded.clear();
    std::vector<SceneOperationPtr> operations;
    for (const char* name : {"FrontYard", "House", "Backyard"}) {
        operations.push_back(scenes().LoadSceneAsync(name, LoadSceneMode::Additive));
        ASSERT_NE(operations.back(), nullptr);
    }
    // After frame 1 only FrontYard is done, after frame 2 House as well, after frame 3 all of
    // them. The check i < frame expects exactly this: with frame = 2, operations 0 and 1 are done
    // and 2 is not.
    for (int frame = 1; frame <= 3; ++frame) {
        Step();
        EXPECT_EQ(static_cast<int>(loaded.size()), frame);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(operations[static_cast<std::size_t>(i)]->IsDone(), i < frame);
    }
    EXPECT_EQ(loaded, (Lines{"FrontYard", "House", "Backyard"}));
    EXPECT_EQ(scenes().sceneCount(), 4);
    EXPECT_EQ(scenes().GetActiveScene()->name(), "Main");
    EXPECT_EQ(operations[1]->scene(), scenes().GetSceneByName("House"));
    // An additive load leaves Main active. Switching the active scene by hand decides where
    // objects created without a parent are placed.
    EXPECT_TRUE(scenes().SetActiveScene(scenes().GetSceneByName("House")));
    EXPECT_EQ(GameObject::Create("New")->scene()->name(), "House");
}

TEST_F(SceneTest, RoutineWaitsForASceneLoad) {
    struct Loader : Component {
        Lines* log = nullptr;
        Routine Load() {
            auto operation = Application::Current().sceneManager().LoadSceneAsync("House", LoadSceneMode::Additive);
            // The operation stays in a local so its scene can be read after the wait. Load and
            // resumption need two frames together: the log is still empty after the first Step and
            // holds House after the second.
            co_await operation;
            log->push_back(operation->scene() ? operation->scene()->name() : "none");
        }
    };
    Lines done;
    auto* loader = GameObject::Create("Loader")->AddComponent<Loader>();
    loader->log = &done;
    DontDestroyOnLoad(loader->gameObject());
    loader->StartCoroutine(loader->Load());
    Step();
    EXPECT_TRUE(done.empty());
    Step();
    EXPECT_EQ(done, (Lines{"House"}));
}

TEST_F(SceneTest, RemovedLoadedHandlerHearsNothing) {
    int calls = 0;
    SceneManager::SceneLoadedHandler counter = [&calls](Scene&, LoadSceneMode) { ++calls; };
    EXPECT_TRUE(scenes().AddSceneLoaded(counter));
    // A handler already present is refused, not stored twice; otherwise the single load below
    // would count two calls.
    EXPECT_FALSE(scenes().AddSceneLoaded(counter));
    scenes().LoadScene("Main");
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(scenes().RemoveSceneLoaded(counter));
    EXPECT_FALSE(scenes().RemoveSceneLoaded(counter));
    scenes().LoadScene("House", LoadSceneMode::Additive);
    Step();
    EXPECT_EQ(calls, 1);
    // The journal handler heard both loads, which shows that the count stayed at 1 because of the
    // removal and not because House failed to load.
    EXPECT_EQ(loaded, (Lines{"Main", "House"}));
}

// A listener that leaves while others are being told is not told any more:
// it may be gone by then.
TEST_F(SceneTest, AListenerRemovedDuringTheNotificationIsNotCalled) {
    // Keeps its handler in a field so that OnDisable can remove the same one that OnEnable added.
    // Destroying the object runs OnDisable, so the removal happens in the middle of the
    // notification.
    struct Listener : Component {
        int heard = 0;
        SceneManager::SceneLoadedHandler handler;
        void OnEnable() override {
            handler = [this](Scene&, LoadSceneMode) { ++heard; };
            Application::Current().sceneManager().AddSceneLoaded(handler);
        }
        void OnDisable() override { Application::Current().sceneManager().RemoveSceneLoaded(handler); }
    };
    const Ref<Listener> listener = GameObject::Create("Listener")->AddComponent<Listener>();
    const Ref<GameObject> object = listener->gameObject();
    scenes().AddSceneLoaded(SceneManager::SceneLoadedHandler::Keyed(this, "closer", [object](Scene&, LoadSceneMode) {
        DestroyImmediate(object.Get());
    }));
    // The listener's handler moves behind the closer, which is then told first.
    scenes().RemoveSceneLoaded(listener->handler);
    // The order is now journal, closer, listener. When the closer destroys the object, the
    // listener's handler is still ahead in the round, and calling it would write to a component
    // that no longer exists.
    scenes().AddSceneLoaded(listener->handler);
    scenes().LoadScene("House", LoadSceneMode::Additive);
    Step();
    EXPECT_FALSE(object);
}

TEST_F(SceneTest, BuildListAndUnknownScenes) {
    EXPECT_EQ(scenes().sceneCountInBuildSettings(), 4);
    EXPECT_EQ(scenes().SceneNameByBuildIndex(2), "House");
    EXPECT_EQ(scenes().SceneNameByBuildIndex(9), "");
    ASSERT_TRUE(scenes().LoadScene(3));
    Step();
    EXPECT_EQ(scenes().GetActiveScene()->name(), "Backyard");

    LogCapture log;
    EXPECT_FALSE(scenes().LoadScene("Atlantis"));
    EXPECT_EQ(scenes().LoadSceneAsync("Atlantis"), nullptr);
    // Names are matched against the build list, so a relative path ending in a listed name is
    // refused like an unknown one. The immediate form reports refusal with false, the asynchronous
    // form with null.
    EXPECT_EQ(scenes().LoadSceneAsync("../fixtures/Scenes/Main"), nullptr);
    EXPECT_TRUE(log.Contains("Scene 'Atlantis' cannot be loaded"));
}

TEST_F(SceneTest, UnloadingEndsTheSceneObjects) {
    scenes().LoadScene("Main");
    scenes().LoadScene("House", LoadSceneMode::Additive);
    Step();
    Ref<Scene> house = scenes().GetSceneByName("House");
    // House is already found after one Step, although two loads were asked for in that frame. This
    // extra frame lets the pending Start calls run, so that TakeJournal clears them and only the
    // ending events remain to be compared.
    Step();
    TakeJournal();
    auto operation = scenes().UnloadSceneAsync(house.Get());
    ASSERT_NE(operation, nullptr);
    Step();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(house);
    EXPECT_EQ(TakeEvents(), (Lines{"HouseRoot.OnDisable", "HouseRoot.OnDestroy"}));

    scenes().UnloadAllScenes();
    Step();
    EXPECT_EQ(scenes().sceneCount(), 0);
    EXPECT_EQ(scenes().GetActiveScene(), nullptr);
    // Making an object with nothing loaded gives it a fresh scene rather than failing.
    EXPECT_NE(GameObject::Create("Orphan")->scene(), nullptr);
}

}  // namespace
}  // namespace engine::testing
