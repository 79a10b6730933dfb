/*
 * Runs the engine's Animator under a hand-stepped clock and checks states, times and callback
 * order after each batch of frames. The tests build a controller from the Character resource or
 * from inline JSON, set parameters or call Play, then advance with Step, whose frames are a
 * quarter of a second long. Behaviours in the states write lines such as "enter.Exit(Enter)" to a
 * journal, and TakeJournal hands them over and empties it, so each comparison covers what happened
 * since the last one. StateWaiter adds the view of game code that waits on an animation from a
 * coroutine. Frame counts matter throughout: entering a state by a transition also advances it in
 * that same frame, while Play enters it at time 0 and leaves the first advance to the next frame.
 */
#include "AnimTestSupport.h"
#include "engine/core/app/Time.h"
#include "engine/core/data/Resources.h"
#include "engine/core/routine/Routine.h"

namespace engine::testing {
namespace {

// Plays a state and waits, frame by frame, until it has nearly played out or
// the animator stopped being active: the way screens wait on an animation.
class StateWaiter : public Component {
public:
    bool done = false;
    // Counts suspensions, not seconds: it goes up just before each co_await, so a wait that ends
    // in its first check leaves it at 0.
    int framesWaited = 0;

    // Both parameters are taken by value because the coroutine outlives the call that starts it,
    // and a reference to a caller's temporary string would dangle after the first co_await. The
    // animator must be alive on entry, since Play is called before the first check.
    Routine PlayAndWait(Ref<Animator> animator, std::string state) {
        animator->Play(state);
        for (;;) {
            // Looked up again in each round, because the animator may be destroyed or hidden while
            // the routine is suspended. Keeping the raw pointer across co_await would read a dead
            // object, and without the active check a hidden animator would keep the waiter
            // looping.
            Animator* current = animator.Get();
            if (!current || !current->isActiveAndEnabled()) break;
            const AnimatorStateInfo info = current->GetCurrentAnimatorStateInfo(0);
            // The name is compared first, so that the progress of another state is not mistaken
            // for this one's. The limit lies below 1 so that a frame landing just short of the end
            // still counts: with a one-second state and quarter-second frames, 0.75 goes on
            // waiting and 1.0 ends it.
            if (info.IsName(state) && info.normalizedTime >= 0.95f) break;
            ++framesWaited;
            co_await NextFrame{};
        }
        done = true;
    }
};

class AnimatorTest : public AnimTest {
protected:
    // The default name matters to tests that look for it in the log, such as the message about an
    // inactive animator on OldMan.
    Animator* MakeCharacter(const std::string& name = "OldMan") {
        return MakeAnimator(AnimatorController::Load("Animators/Character"), name);
    }
};

TEST_F(AnimatorTest, TransitionsAndBehaviourCallbacksComeInOrder) {
    Animator* animator = MakeCharacter();
    // Nothing is entered when the animator is made. The first frame enters the default state and
    // updates it at once, which is why both lines appear after one Step.
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"enter.Enter(Enter)", "enter.Update(Enter)"}));

    animator->SetInteger("Status", 1);
    animator->SetBool("ForceChange", true);
    Step();
    // Old state's Exit, new state's Enter and new state's Update all fall in one frame, in that
    // order.
    EXPECT_EQ(TakeJournal(), (Lines{"enter.Exit(Enter)", "idle1.Enter(Idle1)", "idle1.Update(Idle1)"}));

    // Status 3 leads into the nested machine Drink. Its MachineEnter comes before the Enter of the
    // inner state, and on the way out MachineExit follows the inner state's Exit.
    animator->SetInteger("Status", 3);
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"idle1.Exit(Idle1)", "drink.MachineEnter(Drink)", "drink.Enter(sit@drink)",
                                    "drink.Update(sit@drink)"}));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().fullPath, "Drink/sit@drink");

    Step(3);  // sit@drink plays its second out and is seen at its end
    EXPECT_EQ(TakeJournal(), (Lines{"drink.Update(sit@drink)", "drink.Update(sit@drink)", "drink.Update(sit@drink)"}));
    // The entering frame already counted 0.25 s, so three more bring the one-second state to
    // exactly 1.0. Transitions look at the time reached by the frame before, so the state is left
    // one frame later.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"drink.Exit(sit@drink)", "drink.Enter(stand@drink)", "drink.Update(stand@drink)"}));
    Step(2);
    // The first of these two frames still updates stand@drink. The second leaves both the state
    // and its machine and enters the default state again.
    EXPECT_EQ(TakeJournal(), (Lines{"drink.Update(stand@drink)", "drink.Exit(stand@drink)", "drink.MachineExit(Drink)",
                                    "enter.Enter(Enter)", "enter.Update(Enter)"}));
}

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsUsedUp) {
    Animator* animator = MakeCharacter();
    animator->SetInteger("Status", 1);
    animator->SetBool("ForceChange", true);
    // Two frames, as in the test above: one to enter the default state and one to take the
    // transition to Idle1.
    Step(2);
    animator->SetBool("ForceChange", false);

    // Set and reset before a frame runs, so no transition gets to see the trigger and Idle1 stays.
    animator->SetTrigger("Click");
    animator->ResetTrigger("Click");
    Step();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle1");

    animator->SetTrigger("Click");
    // A trigger can be read like a bool while it is pending. Taking the transition clears it,
    // which the second GetBool below shows.
    EXPECT_TRUE(animator->GetBool("Click"));
    Step();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "click");
    EXPECT_FALSE(animator->GetBool("Click"));
    Step(5);  // one second of "click", then back
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle1");
    // Two more seconds, a whole round of Idle1. A trigger that had not been used up would have led
    // into "click" again.
    Step(8);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle1");
}

TEST_F(AnimatorTest, BoolParameterLeadsIntoAStateAndBack) {
    Animator* animator = MakeCharacter();
    animator->SetInteger("Status", 1);
    animator->SetBool("ForceChange", true);
    Step(2);
    animator->SetBool("ForceChange", false);
    // Relax1 is true by default in this controller, so false is the value that leads into the
    // state and true the one that lets it go back.
    animator->SetBool("Relax1", false);
    Step();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Relax1");
    animator->SetBool("Relax1", true);
    // Five frames leave room for the way back, which need not happen in the very frame in which
    // the parameter changes.
    Step(5);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle1");
}

TEST_F(AnimatorTest, NormalisedTimeFollowsTheManualClock) {
    Animator* animator = MakeCharacter();
    animator->Play("Idle1");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    Step();
    // One frame of 0.25 s in a state 2 s long gives 0.25 / 2 = 0.125. Nine more make 2.5 s, hence
    // 1.25 below.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.125f);
    Step(9);
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo();
    EXPECT_FLOAT_EQ(info.normalizedTime, 1.25f);  // a looping state counts its rounds
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    EXPECT_TRUE(info.loop);

    // At half speed two frames add 2 * 0.125 = 0.25 s, which is 0.125 of the length on top of
    // 1.25. The new scale affects later frames and leaves the time already played as it was.
    Time::SetTimeScale(0.5f);
    Step(2);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.375f);
}

TEST_F(AnimatorTest, UpdateModeChoosesScaledOrUnscaledTime) {
    Animator* scaled = MakeCharacter("Scaled");
    Animator* unscaled = MakeCharacter("Unscaled");
    unscaled->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    scaled->Play("Idle1");
    unscaled->Play("Idle1");
    // With scaled time stopped, four frames still bring one second of real time. That is half of
    // Idle1's two seconds for the unscaled animator and nothing for the other.
    Time::SetTimeScale(0.0f);
    Step(4);
    EXPECT_FLOAT_EQ(scaled->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(unscaled->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, PlayEntersAStateByNameAtOnce) {
    Animator* animator = MakeCharacter();
    Step();
    TakeJournal();

    // The callbacks run inside the Play call, before any frame, and without an Update. The short
    // name is enough to find a state inside the nested machine.
    animator->Play("sit@drink");
    EXPECT_EQ(TakeJournal(), (Lines{"enter.Exit(Enter)", "drink.MachineEnter(Drink)", "drink.Enter(sit@drink)"}));
    Step(2);
    TakeJournal();

    // The same state again starts over.
    animator->Play("sit@drink");
    // Replaying the current state leaves and enters the state but not the machine around it, so no
    // MachineExit or MachineEnter is expected.
    EXPECT_EQ(TakeJournal(), (Lines{"drink.Exit(sit@drink)", "drink.Enter(sit@drink)"}));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);

    // A full path works as well as a short name. The last argument is the starting point as a
    // share of the length, so 0.5 begins halfway through.
    animator->Play("Drink/stand@drink", 0, 0.5f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "stand@drink");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);

    // A layer that does not exist is reported and the call has no other effect: the state from the
    // previous Play stays current.
    animator->Play("Idle1", 3);
    EXPECT_TRUE(log.Contains("no layer 3"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "stand@drink");
}

TEST_F(AnimatorTest, MissingStateOrControllerNeverLeavesAWaiterHanging) {
    Animator* character = MakeCharacter();
    // The template names a controller that can not be loaded. The object is still created and its
    // Animator still answers calls, which the waiter below relies on.
    GameObject* lost = Instantiate(app->resources().LoadTemplate("Actors/Lost"));
    ASSERT_TRUE(lost);
    EXPECT_TRUE(log.Contains("controller 'Animators/NotThere' could not be loaded"));
    auto* waiter = GameObject::Create("Waiter")->AddComponent<StateWaiter>();
    auto* other = GameObject::Create("Waiter2")->AddComponent<StateWaiter>();
    auto* real = GameObject::Create("Waiter3")->AddComponent<StateWaiter>();
    Step();

    waiter->StartCoroutine(waiter->PlayAndWait(character, "Nope"));
    other->StartCoroutine(other->PlayAndWait(lost->GetComponent<Animator>(), "Walk"));
    // StartCoroutine runs the routine up to its first co_await, so done is already true here
    // without a Step: both waits ended in their first check.
    EXPECT_TRUE(waiter->done);
    EXPECT_TRUE(other->done);
    EXPECT_TRUE(log.Contains("no state 'Nope' in controller Character"));
    // A missing state is reported as current under the name that was asked for. If IsName said no,
    // PlayAndWait would not reach its progress check and would loop for as long as the animator
    // stayed active.
    EXPECT_TRUE(character->GetCurrentAnimatorStateInfo().IsName("Nope"));
    EXPECT_TRUE(lost->GetComponent<Animator>()->GetCurrentAnimatorStateInfo().IsName("Walk"));

    // A real state is waited on until it has played out, even one that moves on at its end:
    // "click" lasts four frames and is still there, finished, in the fifth.
    real->StartCoroutine(real->PlayAndWait(character, "click"));
    Step(4);
    EXPECT_FALSE(real->done);
    Step();
    EXPECT_TRUE(real->done);
    // The routine looks before the animator advances in the same frame. It sees 0 at the start,
    // then 0, 0.25, 0.5 and 0.75 in four frames, which makes five waits, and 1.0 in the fifth
    // frame ends it.
    EXPECT_EQ(real->framesWaited, 5);
}

TEST_F(AnimatorTest, StatePlayedFromAnEnterCallbackFollowsTheChange) {
    // A's Replayer asks for B while A is being entered. A is then left without an Update, and B is
    // entered and updated in the same frame. The Probe stands before the Replayer so that A's
    // Enter is journalled first.
    MakeAnimator(R"({"layers": [{"stateMachine": {"states": [
        {"name": "A", "length": 1, "behaviours": [{"type": "Probe", "fields": {"label": "a"}},
                                                  {"type": "Replayer", "fields": {"next": "B"}}]},
        {"name": "B", "length": 1, "behaviours": [{"type": "Probe", "fields": {"label": "b"}}]}]}}]})");
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"a.Enter(A)", "a.Exit(A)", "b.Enter(B)", "b.Update(B)"}));
}

TEST_F(AnimatorTest, StatesThatKeepAskingForEachOtherAreCutOff) {
    // Each state asks for the other on entry, so without a limit on changes the first frame would
    // not end.
    Animator* animator = MakeAnimator(R"({"layers": [{"stateMachine": {"states": [
        {"name": "A", "behaviours": [{"type": "Replayer", "fields": {"next": "B"}}]},
        {"name": "B", "behaviours": [{"type": "Replayer", "fields": {"next": "A"}}]}]}}]})");
    Step();
    EXPECT_TRUE(log.Contains("states keep asking for others"));
    Step();
    // Which of the two states remains is left open. The check asks just that some state is current
    // after the cut-off and that a further frame still runs.
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo().name.empty());
}

TEST_F(AnimatorTest, HidingTheCharacterFromAnExitCallbackStartsItOver) {
    // Leaver stands before the Probe in Home on purpose: if the change went on after the object
    // was hidden, the Probe would journal Home's Exit and then Away's Enter.
    Animator* animator = MakeAnimator(R"({
      "parameters": [{"name": "Out", "type": "trigger"}, {"name": "Mood", "type": "int", "value": 2}],
      "layers": [{"stateMachine": {"states": [
        {"name": "Home", "behaviours": [{"type": "Leaver"}, {"type": "Probe", "fields": {"label": "home"}}],
         "transitions": [{"to": "Away", "conditions": [{"parameter": "Out", "mode": "If"}]}]},
        {"name": "Away", "behaviours": [{"type": "Probe", "fields": {"label": "away"}}]}]}}]})");
    Step();
    // Moved away from its declared value of 2, so that the check after showing the object again
    // can tell a reset from a value that was kept.
    animator->SetInteger("Mood", 7);
    animator->SetTrigger("Out");
    TakeJournal();
    Step();
    EXPECT_FALSE(animator->gameObject()->activeSelf());
    // The object went away in the middle of the change: the rest of it never happens.
    EXPECT_TRUE(TakeJournal().empty());
    // Hiding the object drops the current state. Showing it again does not bring one back by
    // itself; the next frame enters the default state.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().name.empty());

    animator->gameObject()->SetActive(true);
    EXPECT_EQ(animator->GetInteger("Mood"), 2);
    Step();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Home");
}

TEST_F(AnimatorTest, DestroyingTheObjectFromACallbackIsSafe) {
    // Destroyer comes first, so a journal line from the Probe labelled "late" would mean that
    // behaviours were still called after their object had gone.
    Animator* animator = MakeAnimator(R"({"layers": [{"stateMachine": {"states": [
        {"name": "Doomed", "behaviours": [{"type": "Destroyer"}, {"type": "Probe", "fields": {"label": "late"}}]}]}}]})");
    // A Ref turns false once its object is destroyed, so it can be tested after the Step. The raw
    // animator pointer must not be used from there on.
    Ref<GameObject> object = animator->gameObject();
    Step();
    EXPECT_FALSE(object);
    EXPECT_TRUE(TakeJournal().empty());
    // One more frame checks that the update loop copes with the animator having vanished during
    // the last one.
    Step();
}

TEST_F(AnimatorTest, InactiveAnimatorPlaysNothingAndStartsOverWhenShown) {
    Animator* animator = MakeCharacter();
    animator->SetInteger("Status", 1);
    animator->SetBool("ForceChange", true);
    animator->SetBool("Relax1", false);
    Step(2);
    animator->gameObject()->SetActive(false);
    // The request is refused with a message and not kept for later: once shown again, the animator
    // enters the default state and not Idle2.
    animator->Play("Idle2");
    EXPECT_TRUE(log.Contains("Animator on OldMan is not active: 'Idle2' is not played"));

    animator->gameObject()->SetActive(true);
    // Switching off and on puts parameters back to the controller's own values: Status from 1 to 0
    // and Relax1 from false to true.
    EXPECT_EQ(animator->GetInteger("Status"), 0);
    EXPECT_TRUE(animator->GetBool("Relax1"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().name.empty());
    TakeJournal();
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"enter.Enter(Enter)", "enter.Update(Enter)"}));
}

TEST_F(AnimatorTest, ParametersAreCheckedByNameAndType) {
    Animator* animator = MakeCharacter();
    animator->SetInteger("Mood", 1);
    EXPECT_TRUE(log.Contains("parameter 'Mood' does not exist"));
    // A setter of the wrong type is reported and changes nothing, so Status still reads 0 below.
    animator->SetBool("Status", true);
    EXPECT_TRUE(log.Contains("parameter 'Status' is an int, not a bool"));
    animator->SetTrigger("ForceChange");
    EXPECT_TRUE(log.Contains("parameter 'ForceChange' is a bool, not a trigger"));
    EXPECT_EQ(animator->GetInteger("Status"), 0);
    EXPECT_TRUE(animator->HasParameter("IsShot"));
    EXPECT_FALSE(animator->HasParameter("Mood"));

    animator->SetInteger("Status", 4);
    // Parameters belong to the animator and not to a state: Play and the frames after it leave
    // Status at 4.
    animator->Play("Idle2");
    Step(3);
    EXPECT_EQ(animator->GetInteger("Status"), 4);
}

TEST_F(AnimatorTest, ExitTimeOfALoopingStateIsPassedOnceARound) {
    // The exit time of 0.5 comes round at 0.5, 1.5 and so on. Done is still false when the first
    // is passed, so the transition has to wait for the next.
    Animator* animator = MakeAnimator(R"({
      "parameters": [{"name": "Done", "type": "bool"}],
      "layers": [{"stateMachine": {"states": [
        {"name": "Spin", "length": 1, "loop": true,
         "transitions": [{"to": "Rest", "hasExitTime": true, "exitTime": 0.5,
                          "conditions": [{"parameter": "Done", "mode": "If"}]}]},
        {"name": "Rest"}]}}]})");
    Step(3);  // 0.75 of the first round: past the exit time
    animator->SetBool("Done", true);
    // These frames bring the state to exactly 1.5. The transition is checked against the time
    // reached before, so Spin is still current and the following frame moves on.
    Step(3);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Spin");
    Step(1);  // 1.5 was passed: the exit time came round again
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Rest");
}

TEST_F(AnimatorTest, AnimatorWithoutAControllerIsReportedOnce) {
    auto* animator = GameObject::Create("Bare")->AddComponent<Animator>();
    animator->SetInteger("Status", 1);
    animator->SetBool("ForceChange", true);
    Step();
    // Three uses, two setters and a frame, give a single message, so an object set up without a
    // controller does not fill the log frame after frame.
    EXPECT_EQ(log.Count("Animator on Bare has no controller"), 1u);
    EXPECT_EQ(animator->layerCount(), 0);
}

TEST_F(AnimatorTest, CopiesOfATemplateShareTheControllerButNotTheirBehaviours) {
    GameObject* original = app->resources().LoadTemplate("Actors/Walker");
    ASSERT_TRUE(original);
    GameObject* first = Instantiate(original);
    GameObject* second = Instantiate(original);
    Step(2);
    EXPECT_EQ(first->GetComponent<Animator>()->controller(), second->GetComponent<Animator>()->controller());
    // The number after # counts a behaviour's own updates. Each copy reaches #1 and then #2; with
    // shared behaviours the count would run on from one copy to the other. Within a frame the
    // first copy finishes before the second begins.
    EXPECT_EQ(TakeJournal(), (Lines{"walk.Enter(Walk)", "walk.Update(Walk#1)", "walk.Enter(Walk)",
                                    "walk.Update(Walk#1)", "walk.Update(Walk#2)", "walk.Update(Walk#2)"}));
}

}  // namespace
}  // namespace engine::testing
