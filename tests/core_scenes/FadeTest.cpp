// The fade of a change of place: black or white, the action after the
// fade-out, the fade-in after the next place shows, and a second change
// asked for in the middle of one.
#include <functional>

#include "core/scenes/FadeCtrl.h"
#include "core/world/TimeSystem.h"
#include "core_world/WorldTest.h"
#include "framework/events/GameSystemEvents.h"
#include "engine/core/object/ObjectOps.h"

namespace worldtest {
namespace {

// Tests drive the fade only through two events: PreChangeScene starts the fade-out and hands over
// the action, and ChangeScene tells it that the next place shows. The fade is looked up after
// Wake, which brings it into the world.
class FadeTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        GameSystemInfo info;
        Wake(info);
        fade = engine::FindObjectOfType<FadeCtrl>();
        ASSERT_NE(nullptr, fade);
        image = fade->fadeImage.Get();
        ASSERT_NE(nullptr, image);
    }

    // The counter is captured by reference, so it must live as long as the fade may still run the
    // action.
    std::function<void()> Action(int& runs) {
        return [&runs] { ++runs; };
    }

    // The payload holds the action first and, when walking into the house, -1 second.
    void PreChange(engine::Payload payload) { KEventSystem::SendEvent(GameSystemEvents::PreChangeScene, payload); }
    void Change() { KEventSystem::SendEvent(GameSystemEvents::ChangeScene); }

    FadeCtrl* fade = nullptr;
    engine::Image* image = nullptr;
};

// The fade-out takes between 0.4 and 0.6 s, and the action runs once at its end. After that the
// fade waits for ChangeScene without a time limit. The fade-in then needs 0.3 + 0.5 = 0.8 s, so it
// is unfinished at 0.7 s and over at 0.9 s.
TEST_F(FadeTest, FadesOutRunsTheActionThenFadesInAfterTheNextPlaceShows) {
    int runs = 0;
    PreChange({Action(runs)});
    EXPECT_TRUE(FadeCtrl::Fading);
    EXPECT_TRUE(image->enabled());
    EXPECT_FLOAT_EQ(0.0f, image->alpha());
    // Comparing red alone is enough to tell black (0) from white (1).
    EXPECT_EQ(engine::Color::Black().r, image->color().r);
    StepSeconds(0.4);
    EXPECT_EQ(0, runs) << "not before the screen is dark";
    StepSeconds(0.2);
    EXPECT_EQ(1, runs);
    EXPECT_FLOAT_EQ(1.0f, image->alpha());
    EXPECT_TRUE(FadeCtrl::Fading) << "still dark until the next place shows";

    Change();
    StepSeconds(0.7);
    EXPECT_TRUE(FadeCtrl::Fading) << "0.3 s hold and 0.5 s fade";
    StepSeconds(0.2);
    EXPECT_FALSE(FadeCtrl::Fading);
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(1, runs);
}

TEST_F(FadeTest, ASecondChangeDuringTheFadeIsDropped) {
    int first = 0;
    int second = 0;
    PreChange({Action(first)});
    StepSeconds(0.2);
    PreChange({Action(second)});  // while fading out
    StepSeconds(0.5);
    PreChange({Action(second)});  // while waiting for the next place
    // Longer than a whole fade-out, so a change that had been queued instead of dropped would have
    // run its action by now.
    StepSeconds(0.6);
    EXPECT_EQ(1, first);
    EXPECT_EQ(0, second) << "a dropped change never runs its action";
    Change();
    StepSeconds(1.0);
    EXPECT_FALSE(FadeCtrl::Fading);
    EXPECT_EQ(0, second);

    // Once the change is over, the next one runs normally.
    PreChange({Action(second)});
    StepSeconds(0.6);
    EXPECT_EQ(1, second);
}

TEST_F(FadeTest, AChangeAskedForWhileTheFadeClearsStartsAtOnce) {
    int first = 0;
    int second = 0;
    PreChange({Action(first)});
    StepSeconds(0.6);
    Change();
    // After the 0.3 s hold the screen is 0.2 s into clearing. Fading is still true, yet the change
    // is accepted: what blocks a new change is the fade-out and the wait, not the flag.
    StepSeconds(0.5);  // the first action has run; the screen is clearing
    PreChange({Action(second)});
    StepSeconds(0.6);
    EXPECT_EQ(1, second);
    EXPECT_TRUE(FadeCtrl::Fading) << "dark again, waiting for the next place";
    EXPECT_FLOAT_EQ(1.0f, image->alpha());
}

// A first value of another type counts as no action. The fade still goes dark and waits for the
// next place as usual.
TEST_F(FadeTest, APayloadWithoutAnActionFadesOutAndRunsNothing) {
    PreChange({std::string("no action")});
    StepSeconds(0.6);
    EXPECT_TRUE(FadeCtrl::Fading);
    EXPECT_FLOAT_EQ(1.0f, image->alpha());
}

// The colour is settled while the event is being sent, so no frame has to pass before it is read.
// Only the presence of a cut-scene is checked, not which one the draw chose.
TEST_F(FadeTest, WalkingIntoTheHouseWithAPendingCutSceneFadesToWhite) {
    GameManager& game = *GameManager::Instance();
    game.SpecialEvent = "cutscene_hunt_01";
    int runs = 0;
    QueueDraws({0});  // the first row with weight
    PreChange({Action(runs), -1});
    EXPECT_FALSE(game.SpecialEvent.empty());
    EXPECT_EQ(engine::Color::White().r, image->color().r);
}

TEST_F(FadeTest, WithAVisitorOrWithoutAPendingCutSceneTheFadeIsBlack) {
    GameManager& game = *GameManager::Instance();
    int runs = 0;
    // Changed after Wake, which works because the visitor's state is read when the change is asked
    // for.
    game.GameInfo->VState = 1;
    game.SpecialEvent = "cutscene_hunt_01";
    PreChange({Action(runs), -1});
    EXPECT_EQ("cutscene_hunt_01", game.SpecialEvent) << "a visitor keeps the pending cut-scene as it is";
    EXPECT_EQ(engine::Color::Black().r, image->color().r);
}

// Every row weighs 0 in this state, so nothing can be picked and the pending event is cleared. A
// visitor, in contrast, leaves it alone.
TEST_F(FadeTest, ACutSceneTableWithoutWeightForTheOldMansStateGivesNoEventAndBlack) {
    GameManager& game = *GameManager::Instance();
    game.GameInfo->OMState = 3;  // listening: no state factor in the cut-scene table
    game.SpecialEvent = "cutscene_hunt_01";
    int runs = 0;
    PreChange({Action(runs), -1});
    EXPECT_EQ("", game.SpecialEvent);
    EXPECT_EQ(engine::Color::Black().r, image->color().r);
}

}  // namespace
}  // namespace worldtest
