/*
 * Builds animator controllers from a fixture file and from JSON text, then checks the resulting
 * graph and the messages in the captured log. Data of the wrong shape gives no controller at all,
 * while a wrong name inside well-formed data is reported and the rest stays usable. Where the
 * graph alone does not prove enough, an animator is stepped to see which state it stays in and
 * which behaviours get their callbacks.
 */
#include "AnimTestSupport.h"

namespace engine::testing {
namespace {

class AnimatorControllerTest : public AnimTest {};

TEST_F(AnimatorControllerTest, LoadsStatesSubMachinesAndTheirTargetsFromAFile) {
    AnimatorControllerPtr controller = AnimatorController::Load("Animators/Character");
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->name(), "Character");
    ASSERT_EQ(controller->layers().size(), 1u);
    const AnimatorLayer& layer = controller->layers()[0];

    const int sit = layer.FindState("sit@drink");
    // An unknown state is -1, which would turn into a huge index in the casts below, so the test
    // has to stop here.
    ASSERT_GE(sit, 0);
    // The short name and the path through the sub-machine must lead to the same index.
    EXPECT_EQ(layer.FindState("Drink/sit@drink"), sit);
    EXPECT_EQ(layer.states[static_cast<std::size_t>(sit)].fullPath, "Drink/sit@drink");
    EXPECT_EQ(layer.FindState("Nowhere"), -1);
    EXPECT_EQ(layer.states[static_cast<std::size_t>(layer.defaultState)].name, "Enter");

    // Follows a transition by its position in the state's list and gives the name of the state it
    // ends in. The state must exist, as its index is not checked; a position past the end throws
    // from at().
    auto targetOf = [&](const char* state, std::size_t transition) {
        const AnimatorState& from = layer.states[static_cast<std::size_t>(layer.FindState(state))];
        return layer.states[static_cast<std::size_t>(from.transitions.at(transition).target)].name;
    };
    EXPECT_EQ(targetOf("Idle1", 0), "sit@drink");  // a sub-state machine leads to its default state
    EXPECT_EQ(targetOf("stand@drink", 0), "Enter");  // "Exit" leads out to the parent's default

    const AnimatorParameter& relax =
        controller->parameters()[static_cast<std::size_t>(controller->FindParameter("Relax1"))];
    EXPECT_EQ(relax.type, AnimatorParameterType::Bool);
    // The default of a bool is kept as a number, so true reads as 1.
    EXPECT_EQ(relax.defaultValue, 1);
    // A sound file must load without a single message, otherwise the reports checked in the other
    // tests would mean little.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnimatorControllerTest, MalformedDataGivesNoControllerAndSaysWhere) {
    // This is valid JSON, but the state's name is a number instead of a string. The next text is
    // not JSON at all.
    EXPECT_FALSE(AnimatorController::Parse(R"({"layers": [{"stateMachine": {"states": [{"name": 5}]}}]})", "bad"));
    EXPECT_TRUE(log.Contains("Animator controller bad"));
    EXPECT_TRUE(log.Contains("name"));
    EXPECT_FALSE(AnimatorController::Parse("{not json", "broken"));
    EXPECT_FALSE(AnimatorController::Load("Animators/NotThere"));
    EXPECT_TRUE(log.Contains("Resource not found: Animators/NotThere"));
}

TEST_F(AnimatorControllerTest, NamesThatLeadNowhereAreReportedAndCannotFire) {
    // Go starts as true, so it holds back neither transition to B. If the condition on Ghost or
    // the one with the unknown mode were simply dropped, A would leave for B.
    Animator* animator = MakeAnimator(R"({
      "parameters": [{"name": "Go", "type": "bool", "value": true}, {"name": "Odd", "type": "float"}],
      "layers": [{"stateMachine": {"defaultState": "Missing", "states": [
        {"name": "A", "transitions": [
          {"to": "Nowhere"},
          {"to": "B", "conditions": [{"parameter": "Go", "mode": "If"}, {"parameter": "Ghost", "mode": "If"}]},
          {"to": "B", "conditions": [{"parameter": "Go", "mode": "Sometimes"}]}]},
        {"name": "B"}]}}]})");
    EXPECT_TRUE(log.Contains("default state 'Missing' does not exist"));
    EXPECT_TRUE(log.Contains("to 'Nowhere' leads nowhere"));
    EXPECT_TRUE(log.Contains("condition on 'Ghost'"));
    EXPECT_TRUE(log.Contains("(Sometimes)"));
    EXPECT_TRUE(log.Contains("parameter 'Odd' has an unknown type"));
    // Three transitions are written and two stay. The broken conditions do not remove their
    // transitions, so the steps below must show that these never fire.
    ASSERT_EQ(animator->controller()->layers()[0].states[0].transitions.size(), 2u);

    Step(4);  // the default falls back to the first state, and no broken condition lets A go
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "A");
}

TEST_F(AnimatorControllerTest, UnknownBehavioursAreReportedWhenAnAnimatorUsesThem) {
    // The unknown behaviour stands before the Probe on purpose: skipping it must not lose the ones
    // after it in the list.
    MakeAnimator(R"({"layers": [{"stateMachine": {"states": [
        {"name": "A", "behaviours": [{"type": "NoSuchBehaviour"}, {"type": "Probe", "fields": {"label": "a"}}]}]}}]})");
    Step();
    EXPECT_TRUE(log.Contains("unknown state behaviour 'NoSuchBehaviour' on A"));
    // Entering a state and its first update fall in the same frame, so one step gives both lines.
    EXPECT_EQ(TakeJournal(), (Lines{"a.Enter(A)", "a.Update(A)"}));
}

}  // namespace
}  // namespace engine::testing
