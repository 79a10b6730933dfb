// A frame placed with the centre correction lands on the middle of its
// button even when the button's pivot is off its middle and the button or
// its parent is scaled: the spotlight's hole stands over what is drawn.
#include "StepsTest.h"

#include "core/game/GameManager.h"
#include "framework/events/KEventSystem.h"

namespace stepstest {
namespace {

struct Scaling {
    const char* name;
    engine::Vector3 parentScale;
    engine::Vector3 buttonScale;
    engine::Vector2 pivot;
};

class ScaledTargetFrame : public StepsTest, public ::testing::WithParamInterface<Scaling> {};

engine::Vector3 Middle(engine::RectTransform* rect) {
    rect->ResolveChain();
    const auto corners = rect->GetWorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

TEST_P(ScaledTargetFrame, StepZerosFrameSitsOnTheOutsideButtonsMiddle) {
    MainPanel& house = EnterHouse();
    auto* button = dynamic_cast<engine::RectTransform*>(house.outSideBtn->transform());
    ASSERT_TRUE(button && button->parent());
    button->SetPivot(GetParam().pivot);
    button->SetLocalScale(GetParam().buttonScale);
    button->parent()->SetLocalScale(GetParam().parentScale);
    Step(2);

    KEventSystem::SendEvent(GameSystemEvents::GuideStepOver, engine::Payload{-1});
    Step(2);
    ASSERT_EQ(0, Running());
    ASSERT_TRUE(SpotlightOn(0, 0));
    const engine::Vector3 target = Middle(button);
    const engine::Vector3 framed = Middle(Frame(0, 0));
    EXPECT_NEAR(target.x, framed.x, 0.01f);
    EXPECT_NEAR(target.y, framed.y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Scalings, ScaledTargetFrame,
    ::testing::Values(Scaling{"Unscaled", {1, 1, 1}, {1, 1, 1}, {0.0f, 0.0f}},
                      Scaling{"ScaledParent", {0.5f, 0.5f, 1}, {1, 1, 1}, {0.0f, 1.0f}},
                      Scaling{"ScaledButton", {1, 1, 1}, {1.5f, 0.75f, 1}, {1.0f, 0.0f}},
                      Scaling{"Both", {0.8f, 1.25f, 1}, {2.0f, 2.0f, 1}, {0.2f, 0.9f}}),
    [](const ::testing::TestParamInfo<Scaling>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace stepstest
