/*
 * Plays animation clips through an animator on the test clock and checks the values they write
 * into objects. With quarter-second frames, a number of steps fixes the time in the clip, so the
 * expected values can be worked out by hand. The animators come from a fixture template or from
 * controller text in the test, and their curves drive transforms or a component property
 * registered by name. Bad targets are looked for in the captured log, and bad clip data must give
 * no clip.
 */
#include "AnimTestSupport.h"
#include "engine/anim/AnimatedProperties.h"
#include "engine/core/data/Resources.h"

namespace engine::testing {
namespace {

// Stands for a game component that the animator can reach only through a setter registered under
// its name.
class Glow : public Component {
public:
    float alpha = 1.0f;
};

class AnimationClipTest : public AnimTest {
protected:
    // The button needs a child named Cursor, since the result of Find is used at once.
    static float CursorScale(GameObject* button) {
        return button->transform()->Find("Cursor")->localScale().x;
    }
    // The backyard's judgement of a cut by the cursor's scale.
    static bool InBand(float scale) { return scale >= 1.32f && scale <= 1.47f; }
};

TEST_F(AnimationClipTest, StateClipDrivesAPropertyThatCodeReadsEveryFrame) {
    GameObject* button = Instantiate(app->resources().LoadTemplate("Actors/CutButton"));
    ASSERT_TRUE(button);
    auto* animator = button->GetComponent<Animator>();
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().length, 0.0f);  // nothing entered yet

    // The first step already counts as 0.25 s. The clip lasts 1 s, so the fifth frame repeats the
    // first: 1.4 at 0.25 s and again at 1.25 s.
    const float expected[] = {1.4f, 1.6f, 1.4f, 1.2f, 1.4f, 1.6f};
    for (float scale : expected) {
        Step();
        EXPECT_NEAR(CursorScale(button), scale, 1e-5f);
        EXPECT_NEAR(button->transform()->Find("Cursor")->localScale().y, scale, 1e-5f);
    }
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().length, 1.0f);  // the clip's length
    EXPECT_FALSE(InBand(CursorScale(button)));

    Step();
    ASSERT_TRUE(InBand(CursorScale(button)));
    // A state without a clip leaves the cursor where the cut caught it.
    animator->Play("FT_02");
    // This makes ten frames, 2.5 s. A clip still looping would show 1.6 here, so 1.4 proves that
    // it stopped writing.
    Step(3);
    EXPECT_NEAR(CursorScale(button), 1.4f, 1e-5f);
}

TEST_F(AnimationClipTest, CopiesShareTheControllerAndDriveTheirOwnObjects) {
    GameObject* original = app->resources().LoadTemplate("Actors/CutButton");
    GameObject* first = Instantiate(original);
    Step();
    // The second copy starts one frame late. If the copies shared a playing time, both cursors
    // would show the same scale below.
    GameObject* second = Instantiate(original);
    Step();
    EXPECT_EQ(first->GetComponent<Animator>()->controller(), second->GetComponent<Animator>()->controller());
    EXPECT_NEAR(CursorScale(first), 1.6f, 1e-5f);
    EXPECT_NEAR(CursorScale(second), 1.4f, 1e-5f);
    EXPECT_FLOAT_EQ(original->transform()->Find("Cursor")->localScale().x, 1.0f);
}

TEST_F(AnimationClipTest, RegisteredComponentPropertiesAndBadTargets) {
    // The setter gets a plain Component, so the cast holds only while the registered name belongs
    // to Glow.
    AnimatedProperties::Register("Glow", "alpha", [](Component& c, float v) { static_cast<Glow&>(c).alpha = v; });
    Animator* animator = MakeAnimator(R"({"layers": [{"stateMachine": {"states": [{"name": "Fade", "clip": {
        "curves": [{"path": "Halo", "component": "Glow", "property": "alpha", "curve": [[0, 1, -1, -1], [1, 0, -1, -1]]},
                   {"path": "Halo", "property": "localEulerAngles.z", "curve": [[0, 0, 90, 90], [1, 90, 90, 90]]},
                   {"path": "Gone", "property": "localScale.x", "curve": [[0, 1, 0, 0]]},
                   {"path": "Halo", "component": "Glow", "property": "brightness", "curve": [[0, 1, 0, 0]]},
                   {"path": "Halo", "property": "localSize.q", "curve": [[0, 1, 0, 0]]}]}}]}}]})");
    // Halo is created after the animator has its controller, yet the curves must still find it by
    // its path.
    GameObject* halo = GameObject::Create("Halo", animator->transform());
    auto* glow = halo->AddComponent<Glow>();
    // Two frames are 0.5 s, halfway between the keys: alpha falls from 1 to 0.5 and the angle
    // rises from 0 to 45. The three bad curves beside them must not stop the good ones.
    Step(2);
    EXPECT_NEAR(glow->alpha, 0.5f, 1e-5f);
    EXPECT_NEAR(halo->transform()->localEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_TRUE(log.Contains("no object at the path (path 'Gone'"));
    EXPECT_TRUE(log.Contains("property not animatable"));
    EXPECT_TRUE(log.Contains("not a transform property"));
    // Six frames are 1.5 s. A looping clip would be back at 0.5, so zero shows that the last key
    // is held.
    Step(4);  // held at the end
    EXPECT_NEAR(glow->alpha, 0.0f, 1e-5f);

    DestroyImmediate(halo);
    Step();  // a target destroyed later is skipped
}

TEST_F(AnimationClipTest, ClipFilesThatDoNotParseAreReported) {
    EXPECT_FALSE(AnimationClip::Load("Animations/Nothing"));
    // The curve entry has a path but neither a property nor keys. The second argument is the name
    // by which the log reports the clip.
    EXPECT_FALSE(AnimationClip::FromPathOrJson(nlohmann::json::parse(R"({"curves": [{"path": ""}]})"), "inline"));
    EXPECT_TRUE(log.Contains("Animation clip of inline"));
    EXPECT_FALSE(AnimationClip::FromPathOrJson(nlohmann::json(3), "number"));
}

}  // namespace
}  // namespace engine::testing
