/*
 * Places a target image on the Level1 root and a mask image on the Guide root, then checks where
 * the mask's hole sits, how it shrinks and which taps get through it. A test sets the mask's
 * Target, calls TestPlay, Play or InitData to take it up, and steps frames when the hole should
 * move. Results are read from the shader values on the mask's material and from raycasts through
 * the event system.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PanelTestBase.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/guide/GuideCtrl.h"

namespace frameworktest {
namespace {

// Supplies a target of 200 by 100 centred at (100, 200), so its half sizes are 100 and 50. The
// canvas is 750 by 1334 with its middle at (0, 0), which is where the expected distances in the
// tests come from.
class GuideMaskTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        target = MakeTarget("Target", {100.0f, 200.0f});
    }

    engine::RectTransform* MakeTarget(const std::string& name, engine::Vector2 position) {
        engine::GameObject* object =
            engine::GameObject::CreateWith<engine::RectTransform>(name, layers()->LayerRoot(UILevel::Level1));
        auto* rect = static_cast<engine::RectTransform*>(object->transform());
        rect->SetSizeDelta({200.0f, 100.0f});
        rect->SetAnchoredPosition(position);
        object->AddComponent<engine::Image>();
        return rect;
    }

    template <class T>
    T* MakeMask() {
        engine::GameObject* object =
            engine::GameObject::CreateWith<engine::RectTransform>("Mask", layers()->LayerRoot(UILevel::Guide));
        KLayerLogic::InitailRectTrans(static_cast<engine::RectTransform*>(object->transform()), false);
        // The Image goes on before T, so it is already there when T is added; the mask's material
        // is expected on that Image. The step below runs one frame before a test touches the mask.
        object->AddComponent<engine::Image>();
        T* mask = object->AddComponent<T>();
        Step();
        return mask;
    }

    // Goes through the root canvas's event camera, so the points are in the same screen space that
    // TopHit casts into.
    engine::Vector2 Screen(engine::Vector3 world) const {
        return engine::RectTransformUtility::WorldToScreenPoint(KUIManager::Instance()->RootCanvas()->eventCamera(),
                                                                world);
    }
    // The name of the topmost object hit at the screen point.
    static std::string TopHit(engine::Vector2 point) {
        // The front hit is the topmost one; an empty result gives an empty string, which differs
        // from both object names used here.
        auto hits = engine::EventSystem::current()->RaycastAll(point);
        return hits.empty() ? "" : hits.front().gameObject->name();
    }
    static float Slider(const GuideCtrl* mask) { return mask->material()->GetFloat("_Slider"); }

    // From the target's centre (100, 200) to the canvas corner (-375, -667).
    const float kScreenRadius = std::sqrt(475.0f * 475.0f + 867.0f * 867.0f);
    engine::RectTransform* target = nullptr;
};

TEST_F(GuideMaskTest, WakesWithItsShaderOnTheImage) {
    auto* circle = MakeMask<CircleGuideCtrl>();
    EXPECT_EQ(circle->material()->shaderName(), "UI/Guide/CircleGuide");
    EXPECT_EQ(circle->GetComponent<engine::Image>()->material(), circle->material());
    EXPECT_EQ(circle->shaderName(), "UI/Guide/CircleGuide");
}

TEST_F(GuideMaskTest, WithoutATargetThereIsNoHoleAndEveryTapLandsOnTheMask) {
    auto* mask = MakeMask<CircleGuideCtrl>();
    mask->TestPlay();
    EXPECT_FLOAT_EQ(Slider(mask), 0.0f);
    // (475, 867) is the target's centre on screen: half the resolution, (375, 667), plus (100,
    // 200). Even there the mask takes the tap, since its Target was not set.
    EXPECT_TRUE(mask->IsRaycastLocationValid({475.0f, 867.0f}, nullptr));
    EXPECT_EQ(TopHit({475.0f, 867.0f}), "Mask");
    Step(3);
    EXPECT_FLOAT_EQ(Slider(mask), 0.0f);
}

TEST_F(GuideMaskTest, TapsInsideTheTargetPassAndTapsJustOutsideAreTaken) {
    auto* mask = MakeMask<CircleGuideCtrl>();
    mask->Target = target;
    mask->TestPlay();
    const auto corners = target->GetWorldCorners();
    const engine::Vector2 low = Screen(corners[0]);
    const engine::Vector2 high = Screen(corners[2]);
    const float midY = (low.y + high.y) * 0.5f;
    struct Point {
        engine::Vector2 at;
        const char* top;
    };
    // The points lie one pixel to either side of the target's edges. The one just inside the top
    // left corner is about 110 from the centre, sqrt(99² + 49²), so it is outside the circle of
    // radius 100 and still must reach the target: taps follow the rectangle, not the drawn circle.
    const Point points[] = {
        {{(low.x + high.x) * 0.5f, midY}, "Target"}, {{high.x - 1.0f, midY}, "Target"},
        {{high.x + 1.0f, midY}, "Mask"},             {{low.x - 1.0f, midY}, "Mask"},
        {{low.x + 1.0f, high.y - 1.0f}, "Target"},   {{low.x + 1.0f, high.y + 1.0f}, "Mask"},
    };
    for (const Point& point : points) {
        EXPECT_EQ(TopHit(point.at), point.top) << point.at.x << ", " << point.at.y;
    }
}

TEST_F(GuideMaskTest, WithoutAnimationTheHoleJumpsToTheTarget) {
    auto* mask = MakeMask<CircleGuideCtrl>();
    mask->Target = target;
    mask->TestPlay();
    const engine::Vector4 centre = mask->material()->GetVector("_Center");
    EXPECT_NEAR(centre.x, 100.0f, 0.01f);
    EXPECT_NEAR(centre.y, 200.0f, 0.01f);
    // The radius is half the longer side, 200 / 2 = 100, and not the half diagonal of about 111.8.
    // It is there without a frame being stepped, and the five steps below must not move it.
    EXPECT_NEAR(Slider(mask), 100.0f, 0.01f);
    Step(5);
    EXPECT_NEAR(Slider(mask), 100.0f, 0.01f);
}

TEST_F(GuideMaskTest, WithAnimationTheHoleStartsAtTheScreenAndShrinks) {
    auto* mask = MakeMask<CircleGuideCtrl>();
    mask->Target = target;
    mask->Play(true);
    // The start radius reaches the canvas corner farthest from the target: sqrt(475² + 867²) is
    // about 988.6.
    EXPECT_NEAR(Slider(mask), kScreenRadius, 0.05f);
    float last = Slider(mask);
    for (int frame = 0; frame < 10; ++frame) {
        Step();
        EXPECT_LT(Slider(mask), last);
        last = Slider(mask);
    }
    // The hole closes in on its end value, so after these frames it is compared with a tolerance
    // of 0.5, while TargetRadius, the end value itself, is held to 0.01.
    Step(120);
    EXPECT_NEAR(Slider(mask), 100.0f, 0.5f);
    EXPECT_NEAR(mask->TargetRadius(), 100.0f, 0.01f);
}

TEST_F(GuideMaskTest, ANewTargetRestartsFromTheLargerOfTheHoleAndTheScreen) {
    auto* mask = MakeMask<CircleGuideCtrl>();
    mask->Target = target;
    mask->Play(true);
    Step(20);
    const float shrunk = mask->CurrentRadius();
    const float centreToCorner = std::sqrt(375.0f * 375.0f + 667.0f * 667.0f);
    // The hole must already be smaller than the middle's corner distance, about 765.2; otherwise
    // the check after InitData could not tell a restart from a hole that kept its size.
    ASSERT_LT(shrunk, centreToCorner);
    mask->Target = MakeTarget("Middle", {0.0f, 0.0f});
    mask->InitData();
    EXPECT_NEAR(mask->CurrentRadius(), centreToCorner, 0.05f);

    // Still larger than the new screen distance: the hole keeps its size.
    mask->Target = target;
    // Going back to the first target raises the radius from 765.2 to 988.6. The next target at the
    // middle needs just 765.2, so the larger 988.6 stays. No frame is stepped in between, so no
    // shrinking blurs the comparison.
    mask->InitData();
    EXPECT_NEAR(mask->CurrentRadius(), kScreenRadius, 0.05f);
    mask->Target = MakeTarget("Centre2", {0.0f, 0.0f});
    mask->InitData();
    EXPECT_NEAR(mask->CurrentRadius(), kScreenRadius, 0.05f);
}

TEST_F(GuideMaskTest, TheRectangleHoleWorksPerAxis) {
    auto* mask = MakeMask<RectGuideCtrl>();
    EXPECT_EQ(mask->material()->shaderName(), "UI/Guide/RectGuide");
    mask->Target = target;
    mask->TestPlay();
    EXPECT_NEAR(mask->Center().x, 100.0f, 0.01f);
    EXPECT_NEAR(mask->Center().y, 200.0f, 0.01f);
    // Each axis has its own slider holding half the target's size: 200 / 2 = 100 across and 100 /
    // 2 = 50 up.
    EXPECT_NEAR(mask->material()->GetFloat("_SliderX"), 100.0f, 0.01f);
    EXPECT_NEAR(mask->material()->GetFloat("_SliderY"), 50.0f, 0.01f);

    mask->Play(true);
    EXPECT_GT(mask->material()->GetFloat("_SliderX"), 100.0f);
    Step(150);
    EXPECT_NEAR(mask->material()->GetFloat("_SliderX"), 100.0f, 0.5f);
    EXPECT_NEAR(mask->material()->GetFloat("_SliderY"), 50.0f, 0.5f);
    // Clearing Target and playing again must close the hole to zero and not leave it at the last
    // target's size.
    mask->Target = nullptr;
    mask->TestPlay();
    EXPECT_FLOAT_EQ(mask->material()->GetFloat("_SliderX"), 0.0f);
}

TEST_F(GuideMaskTest, RoundPointsSitAtTheMiddleOfEachEdge) {
    auto* mask = MakeMask<CircleGuideCtrl>();
    mask->Target = target;
    const auto round = mask->GetRoundPos();
    // The order is top, right, bottom, left. With the centre at (100, 200), the top is 200 + 50 =
    // 250 and the right is 100 + 100 = 200.
    const engine::Vector2 expected[] = {{100, 250}, {200, 200}, {100, 150}, {0, 200}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(round[i].x, expected[i].x, 0.01f) << i;
        EXPECT_NEAR(round[i].y, expected[i].y, 0.01f) << i;
    }
}

}  // namespace
}  // namespace frameworktest
