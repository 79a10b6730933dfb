#include "CoreTestSupport.h"

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"

namespace engine::testing {
namespace {

class SafePointTest : public CoreTest {};

// A component that asks for its own object's destruction from inside Update,
// the way a restart asked for inside a callback would.
class TearsDownFromUpdate : public Component {
public:
    std::string* trace = nullptr;
    void Update() override {
        *trace += "update;";
        Application::Current().RunAtSafePoint([this, t = trace] {
            *t += "safe;";
            Application::Current().DestroyImmediate(gameObject());
        });
        *trace += "after;";
    }
};

TEST_F(SafePointTest, ActionAskedInsideACallbackRunsAfterTheCallbackReturned) {
    std::string trace;
    GameObject* object = GameObject::Create("Victim");
    object->AddComponent<TearsDownFromUpdate>()->trace = &trace;
    Ref<GameObject> handle(object);
    Step();
    EXPECT_EQ(trace, "update;after;safe;");
    EXPECT_FALSE(handle);
}

TEST_F(SafePointTest, ActionsRunOnceInOrderAndThoseAskedMeanwhileWaitAFrame) {
    std::string trace;
    app->RunAtSafePoint([&] {
        trace += 'a';
        app->RunAtSafePoint([&] { trace += 'c'; });
    });
    app->RunAtSafePoint([&] { trace += 'b'; });
    app->RunAtSafePoint({});  // an empty action is dropped
    Step();
    EXPECT_EQ(trace, "ab");
    Step();
    EXPECT_EQ(trace, "abc");
    Step();
    EXPECT_EQ(trace, "abc");
}

}  // namespace
}  // namespace engine::testing
