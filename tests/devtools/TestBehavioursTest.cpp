/*
 * Runs the devtools behaviours inside a live engine: a scene tester wired to six buttons, a flyer
 * sent along two points, a counter kept in a pool and an event listener. The tests act by pressing
 * buttons, sending events or moving the clock, and read the outcome after Step() has run a frame
 * where one is needed. Behaviours that read their fields on waking are added to a switched-off
 * object, filled, and then switched on. The order of the button list matters, because the tests
 * address buttons by index.
 */
#include <string>
#include <vector>

#include "devtools/DevtoolsTest.h"
#include "devtools/testbehaviours/EventGet.h"
#include "devtools/testbehaviours/PoolTest.h"
#include "devtools/testbehaviours/TestAll.h"
#include "devtools/testbehaviours/TestFly.h"
#include "engine/base/LogSink.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Text.h"
#include "framework/events/KEventSystem.h"
#include "framework/res/SafeObjectPool.h"

namespace {

class SceneTesterTest : public devtoolstest::DevtoolsTest {
protected:
    void SetUp() override {
        DevtoolsTest::SetUp();
        // The position in this list is the build index: Tester 0, Forest 1, River 2. It has to be
        // set before the tester wakes, since the first test reads ScenesCount as 3 before any
        // frame has run.
        app->sceneManager().SetBuildScenes({"Tester", "Forest", "River"});
        engine::GameObject* holder = engine::GameObject::Create("Tester");
        // This order fixes the indices used by the field assignments below and by LabelOf(): 0 is
        // Next, 1 Post, 2 Bloom, 3 Grading, 4 Vignette, 5 Fps.
        for (const char* name : {"Next", "Post", "Bloom", "Grading", "Vignette", "Fps"}) {
            engine::GameObject* object = engine::GameObject::Create(name, holder->transform());
            buttons.push_back(object->AddComponent<engine::Button>());
            // The child must be called "Text", the name LabelOf() looks up.
            engine::GameObject::Create("Text", object->transform())->AddComponent<engine::Text>();
        }
        sceneText = engine::GameObject::Create("SceneText", holder->transform())->AddComponent<engine::Text>();
        // Fields first, as a template would fill them, then the wake.
        holder->SetActive(false);
        tester = holder->AddComponent<TestAll>();
        tester->NextScene = buttons[0];
        tester->EnablePost = buttons[1];
        tester->EnableBloom = buttons[2];
        tester->EnablecolorGrading = buttons[3];
        tester->Enablevignette = buttons[4];
        tester->EnableFPS = buttons[5];
        tester->SceneText = sceneText;
        holder->SetActive(true);
    }

    // A missing child or component gives "<no label>", so a broken layout cannot pass for a label
    // that is still empty.
    std::string LabelOf(int button) const {
        const engine::Transform* child = buttons[static_cast<std::size_t>(button)]->transform()->Find("Text");
        const engine::Text* label = child ? child->gameObject()->GetComponent<engine::Text>() : nullptr;
        return label ? label->text() : "<no label>";
    }
    std::string ActiveScene() const {
        engine::Scene* scene = app->sceneManager().GetActiveScene();
        return scene ? scene->name() : "";
    }

    std::vector<engine::Button*> buttons;
    engine::Text* sceneText = nullptr;
    TestAll* tester = nullptr;
};

TEST_F(SceneTesterTest, WalksTheBuildFromSceneOneAndNeverBackToZero) {
    EXPECT_EQ(tester->ScenesCount, 3);
    Step();
    EXPECT_EQ(ActiveScene(), "Forest");
    EXPECT_EQ(sceneText->text(), "Forest");
    // From Forest (1) the presses go to 2, then past the end at 3 and back to 1, then to 2 again;
    // index 0 is left out of the round.
    const std::vector<std::string> walk{"River", "Forest", "River"};
    for (const std::string& expected : walk) {
        buttons[0]->Press();
        Step();
        EXPECT_EQ(ActiveScene(), expected);
        EXPECT_EQ(sceneText->text(), expected);
    }
    EXPECT_NE(tester->gameObject()->scene(), nullptr) << "the tester survives the scene loads";
}

TEST_F(SceneTesterTest, SwitchesTheCameraEffectsAndLabelsTheButtons) {
    buttons[2]->Press();  // no scene with a camera yet: nothing to switch
    EXPECT_EQ(LabelOf(2), "");
    // After this frame a scene with a camera is there, so postProcessing() has something to
    // return.
    Step();
    PostProcessing* post = tester->postProcessing();
    ASSERT_NE(post, nullptr);

    buttons[1]->Press();
    EXPECT_FALSE(post->enabled());
    EXPECT_EQ(LabelOf(1), "后期关");
    buttons[2]->Press();
    EXPECT_FALSE(post->profile.bloom);
    EXPECT_EQ(LabelOf(2), "Bloom关");
    // Colour grading starts switched off, unlike bloom, so its first press turns it on.
    buttons[3]->Press();
    EXPECT_TRUE(post->profile.colorGrading);
    EXPECT_EQ(LabelOf(3), "Grading开");
    buttons[4]->Press();
    EXPECT_EQ(LabelOf(4), "Vignette关");

    buttons[5]->Press();
    EXPECT_EQ(LabelOf(5), "限30帧开");
    EXPECT_EQ(app->targetFrameRate(), 30);
    buttons[5]->Press();
    EXPECT_EQ(LabelOf(5), "限30帧关");
    // The second press lifts the limit; the test leaves open which rate comes back and only rules
    // out 30.
    EXPECT_NE(app->targetFrameRate(), 30);
}

class TestFlyTest : public devtoolstest::DevtoolsTest {};

TEST_F(TestFlyTest, WaitsASecondThenFliesThroughItsPointsInOneSecond) {
    engine::GameObject* a = engine::GameObject::Create("A");
    a->transform()->SetPosition({0, 0, 0});
    engine::GameObject* b = engine::GameObject::Create("B");
    b->transform()->SetPosition({10, 0, 0});
    engine::GameObject* flyer = engine::GameObject::Create("Flyer");
    flyer->transform()->SetPosition({5, 5, 5});
    flyer->SetActive(false);
    auto* fly = flyer->AddComponent<TestFly>();
    fly->飞行轨迹 = {a->transform(), b->transform()};
    // Even with this field at zero the flyer is still at its starting place after 0.5 s.
    fly->延迟 = 0.0f;
    flyer->SetActive(true);

    // Time goes in tenths with a frame after each, as one big jump would skip the steps between.
    // The 1e-9 keeps rounding in the summed tenths from adding a step: 0.5 gives five frames, 0.7
    // gives seven.
    auto advance = [this](double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.1) {
            Advance(0.1);
            Step();
        }
    };
    advance(0.5);
    EXPECT_FALSE(fly->IsOutSide);
    EXPECT_EQ(flyer->transform()->position(), engine::Vector3(5, 5, 5));
    advance(0.7);
    EXPECT_TRUE(fly->IsOutSide);
    // 2.4 s have passed in all by now, more than the second of waiting plus the second of flight,
    // so the flyer rests on B.
    advance(1.2);
    EXPECT_NEAR(flyer->transform()->position().x, 10.0f, 1e-3f);

    // Flown once: enabling again does not fly again; the editor's command does.
    flyer->SetActive(false);
    flyer->SetActive(true);
    fly->CalledByEditor();
    Step();
    // It had stopped at x = 10, so a value near 0 shows a new flight from A; the tolerance leaves
    // room for the first bit of movement.
    EXPECT_NEAR(flyer->transform()->position().x, 0.0f, 1.5f);
}

class SmallPiecesTest : public devtoolstest::DevtoolsTest {};

TEST_F(SmallPiecesTest, PoolTestCountsConstructionsAndResetsOnRecycle) {
    engine::LogCapture log;
    // Index is shared by all PoolTest objects and other code may have raised it already, so the
    // test compares with the value found here.
    const int before = PoolTest::Index;
    PoolTest made;
    EXPECT_EQ(PoolTest::Index, before + 1);
    EXPECT_EQ(made.CurrentIndex, before + 1);
    made.DebugIndex();
    EXPECT_TRUE(log.Contains("创建"));
    EXPECT_TRUE(log.Contains("当前" + std::to_string(before + 1)));

    // A recycled one waits in the pool's cache with its index reset.
    SafeObjectPool<PoolTest>& pool = SafeObjectPool<PoolTest>::Instance();
    pool.Init(10, 0);
    auto pooled = pool.AllocateShared();
    // The plain pointer is still valid after reset(), because the pool keeps the object instead of
    // deleting it. The check on CurCount() ends the test before the pointer is read if the cache
    // is empty.
    const PoolTest* raw = pooled.get();
    pooled.reset();
    ASSERT_GE(pool.CurCount(), 1u);
    EXPECT_EQ(raw->CurrentIndex, 0);
    EXPECT_TRUE(raw->isrecyscled);
}

TEST_F(SmallPiecesTest, EventGetLogsTheFirstPayloadTextFromItsStart) {
    engine::GameObject::Create("Listener")->AddComponent<EventGet>();
    engine::LogCapture log;
    // Sent before the listener's first frame, so nobody hears it; the exact comparison below would
    // fail if it were logged.
    KEventSystem::SendEvent(EventGet::kTestEvent, {std::string("before start")});
    Step();
    KEventSystem::SendEvent(EventGet::kTestEvent, {std::string("hello"), 3});
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"hello"});
}

}  // namespace
