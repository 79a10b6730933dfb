// The characters' weighted picks over fixed draws, their animator
// behaviours on the real controllers, and the old man's own-scene material.
#include "core/characters/CharacterStates.h"
#include "core/characters/OldManMat.h"
#include "core/characters/OldManObj.h"
#include "core/scenes/HouseEvent.h"
#include "core/scenes/ScenesManager.h"
#include "core/tables/models/CharAnimateModel.h"
#include "core/tables/models/EventCutSceneModel.h"
#include "core/world/WorldState.h"
#include "core_world/WorldTest.h"
#include "engine/scene3d/physics/BoxCollider.h"
#include "engine/anim/Animator.h"
#include "engine/core/object/ObjectOps.h"

namespace worldtest {
namespace {

using CharacterPickTest = WorldTest;

// The pick is the first row whose running sum is greater than the draw, so 99 still belongs to row
// 1 and 100 already to row 2. The cases sit on both sides of each such boundary. For status 4 the
// sums are 100, 200, 300, 360, which puts draw 250 in row 3.
TEST_F(CharacterPickTest, FirstIdlesOfTheOldManFollowTheDrawsAndHisState) {
    // First idles at status 0 weigh 100, 50, 100, 30 (running sums 100, 150, 250, 280).
    struct Case {
        int status;
        int draw;
        int position;
    } cases[] = {
        {0, 0, 1},   {0, 99, 1},  {0, 100, 2}, {0, 149, 2}, {0, 150, 3}, {0, 249, 3}, {0, 250, 4}, {0, 279, 4},
        {1, 0, 2},   {1, 99, 2},                 // working: only the workbench
        {4, 250, 3}, {-7, 359, 4},               // outside 0 to 3 every factor is 1: 100, 100, 100, 60
    };
    const WorldState spring;  // season, time and weather 1, no mate
    for (const auto& c : cases) {
        QueueDraws({c.draw});
        // A value the table would not write, so that reading "Idle" afterwards proves the pick set
        // the trigger.
        std::string trigger = "unchanged";
        // Position -1 asks for a first idle and the position comes back as the result. With a real
        // position, as in the relax test below, the choice is among the rows of that position.
        EXPECT_EQ(c.position, CharAnimateModel::Instance().GetRandomIdle(1, c.status, -1, trigger, spring))
            << "status " << c.status << " draw " << c.draw;
        EXPECT_EQ("Idle", trigger);
    }
}

// The bonus lifts row 3 from 100 to 180, which makes 150 to 329 its range, so 329 is the highest
// draw that still lands there.
TEST_F(CharacterPickTest, TheBonusNeedsEveryConditionExactlyAndTheMatesState) {
    // Row 3 (fireside) earns 80 in winter nights of light snow with the mate present.
    WorldState winterSnow;
    winterSnow.season = 4;
    winterSnow.timeOfDay = 3;
    winterSnow.weather = 5;
    winterSnow.femaleTarrow = 1;
    std::string trigger;
    QueueDraws({329});  // sums with the bonus: 100, 150, 330, 360
    EXPECT_EQ(3, CharAnimateModel::Instance().GetRandomIdle(1, 0, -1, trigger, winterSnow));
    winterSnow.femaleTarrow = 2;  // carrying wood is not "present"
    QueueDraws({329});            // no bonus: the draw falls in the last row (total 280)
    // The draw of 329 lies past the total of 280 and is not wrapped round: 329 - 280 = 49 would
    // have given row 1, while the expected row is 4.
    EXPECT_EQ(4, CharAnimateModel::Instance().GetRandomIdle(1, 0, -1, trigger, winterSnow));
}

// The returned position stays 1 for each draw here, so only the trigger tells which row was
// picked. The draws test the edges at 100 and 140.
TEST_F(CharacterPickTest, RelaxPicksOfAPositionHandBackTheirTrigger) {
    // Window bench at status 0 in summer (no bonus): Idle 100, OM_LookOutside 40, OM_Stretch 30.
    WorldState summer;
    summer.season = 2;
    struct Case {
        int draw;
        const char* trigger;
    } cases[] = {{0, "Idle"}, {99, "Idle"}, {100, "OM_LookOutside"}, {139, "OM_LookOutside"}, {140, "OM_Stretch"}};
    for (const auto& c : cases) {
        QueueDraws({c.draw});
        std::string trigger;
        EXPECT_EQ(1, CharAnimateModel::Instance().GetRandomIdle(1, 0, 1, trigger, summer));
        EXPECT_EQ(c.trigger, trigger) << c.draw;
    }
    // A spring day of sun without the mate earns OM_LookOutside its 40: sums 100, 180, 210.
    QueueDraws({179});
    // Draw 179 is the last one the widened row holds (100 to 179). Without the bonus the row would
    // end at 139.
    std::string trigger;
    CharAnimateModel::Instance().GetRandomIdle(1, 0, 1, trigger, WorldState{});
    EXPECT_EQ("OM_LookOutside", trigger);
}

// The returned 1 is also the number of a real position, the window bench, so the result alone does
// not show that nothing was picked. The untouched trigger does. Both ways of having nothing are
// covered: a position without rows, and rows whose weights are all zero.
TEST_F(CharacterPickTest, NothingToPickLeavesTheTriggerAndReturnsOne) {
    std::string trigger = "kept";
    EXPECT_EQ(1, CharAnimateModel::Instance().GetRandomIdle(1, 0, 42, trigger, WorldState{}));
    EXPECT_EQ("kept", trigger);
    // Status 2 zeroes the workbench rows.
    EXPECT_EQ(1, CharAnimateModel::Instance().GetRandomIdle(1, 2, 2, trigger, WorldState{}));
    EXPECT_EQ("kept", trigger);
    // The weighted pick itself reports "nothing" as -1, for a zero total as well as for an empty
    // list; GetRandomIdle turns that case into position 1.
    EXPECT_EQ(-1, PickWeighted({0, 0, 0}));
    EXPECT_EQ(-1, PickWeighted({}));
}

// The weight is the basic weight plus any bonus, times the factor for the old man's state, cut
// down to a whole number: (20 + 150) * 1 = 170 and (21 + 150) * 0.5 = 85.5, giving 85.
TEST_F(CharacterPickTest, CutSceneWeightsEarnTheBonusOnlyForAnExactSeason) {
    WorldState summerDay;
    summerDay.season = 2;
    EventCutScene anySeason;
    anySeason.state1 = 1.0f;
    anySeason.basicWeight = 20;
    anySeason.seasonCond = -1;
    anySeason.daynightCond = -1;
    anySeason.weatherCond = -1;
    anySeason.partnerCond = -1;
    anySeason.Bonus = 150;
    EXPECT_EQ(20, EventCutSceneModel::WeightOf(anySeason, summerDay)) << "-1 never earns the bonus";
    EventCutScene summer = anySeason;
    // Only the season becomes exact. The other conditions stay at -1 and do not stand in the way
    // of the bonus, although -1 in the season does.
    summer.seasonCond = 2;
    EXPECT_EQ(170, EventCutSceneModel::WeightOf(summer, summerDay));
    summer.state1 = 0.5f;
    summer.basicWeight = 21;
    EXPECT_EQ(85, EventCutSceneModel::WeightOf(summer, summerDay)) << "85.5 truncated";
    // An old man's state without a factor gives weight 0 here, whereas the idle table treats a
    // status outside its range as factor 1.
    summerDay.omState = 3;
    EXPECT_EQ(0, EventCutSceneModel::WeightOf(summer, summerDay)) << "no factor for a listening old man";
}

class CharacterAnimatorTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // First picks are kept outside the characters, in what EnterState::charDic() returns, so
        // they outlast any one old man. Clearing them makes the draw queued by the test decide the
        // first idle.
        EnterState::Init();
        GameSystemInfo info;
        Wake(info);
    }

    // The check is an EXPECT because googletest's ASSERT macros work only in functions that return
    // void. A missing template therefore still returns null to the caller.
    engine::GameObject* Make(const std::string& templatePath) {
        engine::GameObject* made = engine::Instantiate(app_->resources().LoadTemplate(templatePath));
        EXPECT_NE(nullptr, made) << templatePath;
        return made;
    }

    // The object itself must carry the Animator, not a child. Callers step a few frames first, so
    // that a pending transition has happened before the name is read.
    static std::string State(engine::GameObject* object) {
        return object->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo().name;
    }
};

// Draw 160 falls between 150 and 249, the range of row 3. Switching the object off and on makes
// the animator enter its first state again, and that entry reads the kept pick before it would
// draw. Only Init forgets the pick, after which draw 0 leads to Idle1.
TEST_F(CharacterAnimatorTest, EachCharacterKeepsItsFirstIdleUntilTheHouseGoesAway) {
    QueueDraws({160});  // old man: fireside (3)
    engine::GameObject* oldMan = Make("Other/OldMan");
    Step(3);
    EXPECT_EQ("Idle3", State(oldMan));
    EXPECT_EQ(3, EnterState::charDic()[1]);

    QueueDraws({0});  // would pick the window bench, but the first pick is kept
    oldMan->SetActive(false);
    oldMan->SetActive(true);
    Step(3);
    EXPECT_EQ("Idle3", State(oldMan));

    EnterState::Init();
    QueueDraws({0});
    oldMan->SetActive(false);
    oldMan->SetActive(true);
    Step(3);
    EXPECT_EQ("Idle1", State(oldMan));
}

TEST_F(CharacterAnimatorTest, AnIdleFiresOnlyTheRelaxesItAcceptsAfterItsWait) {
    QueueDraws({0});  // first idle: window bench
    engine::GameObject* oldMan = Make("Other/OldMan");
    Step(3);
    ASSERT_EQ("Idle1", State(oldMan));

    // A pick of "Idle" is no relax: the wait starts again.
    QueueDraws({50});
    Advance(20);
    Step();
    EXPECT_EQ("Idle1", State(oldMan));
    Step(3);
    EXPECT_EQ("Idle1", State(oldMan)) << "waiting again, no second pick yet";

    // Draw 120 is in the OM_LookOutside row with or without its bonus, as that row starts at 100
    // and ends at 139 or 179.
    QueueDraws({120});  // OM_LookOutside
    Advance(20);
    Step(3);
    EXPECT_EQ("LookOutside", State(oldMan));
    auto* animator = oldMan->GetComponent<engine::Animator>();
    EXPECT_FALSE(animator->GetBool("LookOutside")) << "the relax bool is off while it plays";
    // Long enough for the relax to end by itself. Coming back to the idle switches the bool on
    // again, which makes the relax available for a later pick.
    StepSeconds(4.5);
    EXPECT_EQ("Idle1", State(oldMan));
    EXPECT_TRUE(animator->GetBool("LookOutside"));
}

// The idle behaviour is called directly, with no controller, to isolate the wait. Both ends of the
// range must be above zero before a relax is picked; equal ends are a valid, fixed wait.
TEST_F(CharacterAnimatorTest, AnIdleWithoutAWaitRangeNeverPicksARelax) {
    engine::GameObject* object = engine::GameObject::Create("Idler");
    auto* animator = object->AddComponent<engine::Animator>();
    const engine::AnimatorStateInfo state;
    struct Case {
        float minTime;
        float maxTime;
        const char* trigger;
    } cases[] = {{0.0f, 0.0f, ""}, {0.0f, 5.0f, ""}, {5.0f, 0.0f, ""}, {1.0f, 1.0f, "OM_LookOutside"}};
    for (const Case& c : cases) {
        // A new behaviour for each case, since triggerName and IsOver hold the outcome of the
        // previous one.
        IdleState idle;
        idle.Id = 1;
        idle.Idle_Idx = 1;
        idle.SetPos = false;
        idle.relaxs = {"OM_LookOutside"};
        idle.minTime = c.minTime;
        idle.maxTime = c.maxTime;
        QueueDraws({120});  // the window bench's OM_LookOutside, were a pick made
        idle.OnStateEnter(*animator, state, 0);
        Advance(10);
        idle.OnStateUpdate(*animator, state, 0);
        EXPECT_EQ(c.trigger, idle.triggerName) << c.minTime << " to " << c.maxTime;
        EXPECT_FALSE(idle.IsOver) << "no next position to move on to";
    }
}

// The trigger is fired by hand instead of waiting for a relax pick. Entering the drink state shows
// the cup and sets the bool, and leaving it must undo both.
TEST_F(CharacterAnimatorTest, DrinkingShowsTheCupAndSetsIsShot) {
    QueueDraws({160});  // fireside
    engine::GameObject* oldMan = Make("Other/OldMan");
    Step(3);
    ASSERT_EQ("Idle3", State(oldMan));
    auto* animator = oldMan->GetComponent<engine::Animator>();
    animator->SetTrigger("OM_Drink");
    Step(2);
    EXPECT_EQ("sit@drink", State(oldMan));
    EXPECT_TRUE(animator->GetBool("IsShot"));
    engine::Transform* cup = oldMan->transform()->Find("Props/Cup");
    ASSERT_NE(nullptr, cup);
    EXPECT_TRUE(cup->gameObject()->activeSelf());
    StepSeconds(4.5);
    EXPECT_EQ("Idle3", State(oldMan));
    EXPECT_FALSE(animator->GetBool("IsShot"));
    EXPECT_FALSE(cup->gameObject()->activeSelf());
}

TEST_F(CharacterAnimatorTest, PropGroupsShowOneGroupAtATime) {
    engine::GameObject* oldMan = Make("Other/OldMan");
    OldManObj* props = oldMan->GetComponent<OldManObj>();
    auto shown = [oldMan](const char* path) { return oldMan->transform()->Find(path)->gameObject()->activeSelf(); };
    props->Show("make");
    EXPECT_TRUE(shown("Props/Knife"));
    EXPECT_TRUE(shown("Props/Block"));
    EXPECT_FALSE(shown("Props/Cup"));
    props->Show("drink");
    EXPECT_FALSE(shown("Props/Knife"));
    EXPECT_TRUE(shown("Props/Cup"));
    props->Show("");
    EXPECT_FALSE(shown("Props/Cup"));
}

TEST_F(CharacterAnimatorTest, TheMateIsTappableOnlyWhileCarryingWood) {
    // Set before the mate is made, because her animator reads it when it enters its first state;
    // 99 is the state in which she carries wood.
    FemaleTarrowEnterState::InitStatus = 99;
    engine::GameObject* mate = Make("Animal/FemaleTarrow");
    Step(3);
    EXPECT_EQ("Idle99", State(mate));
    EXPECT_TRUE(mate->GetComponent<engine::BoxCollider>()->enabled());
    mate->GetComponent<engine::Animator>()->SetTrigger("Click");
    Step(2);
    EXPECT_EQ("click", State(mate));
    EXPECT_FALSE(mate->GetComponent<engine::BoxCollider>()->enabled()) << "no taps while hit";
    // The status is static and outlives this mate, so 99 must not carry over into later tests.
    FemaleTarrowEnterState::InitStatus = -1;
}

TEST_F(CharacterAnimatorTest, TheOldMansMaterialComesFromHisOwnScene) {
    ScenesManager& scenes = *ScenesManager::Instance();
    bool done = false;
    scenes.PreLoadSceneAsync({"FrontYard_Autumn_Dusk_Clear", "House_Autumn_Dusk_L03", "Backyard_Autumn_Dusk_Clear"},
                             [&done] { done = true; });
    // The frame limit turns a load that never finishes into a failed assertion instead of an
    // endless loop.
    for (int frame = 0; frame < 20 && !done; ++frame) Step();
    ASSERT_TRUE(done);
    // This guards the test's meaning: if the house were the active scene, a material chosen from
    // the active scene would pass as well.
    ASSERT_NE("House_Autumn_Dusk_L03", app_->sceneManager().GetActiveScene()->name());
    HouseEvent* house = HouseEvent::Instance();
    ASSERT_NE(nullptr, house);
    house->gameObject()->SetActive(true);
    // Being placed under the house makes the house scene the old man's own, and the L03 in that
    // scene's name selects the material.
    engine::GameObject* oldMan =
        engine::Instantiate(app_->resources().LoadTemplate("Other/OldMan"), house->transform(), false);
    ASSERT_NE(nullptr, oldMan);
    OldManMat* mat = oldMan->GetComponent<OldManMat>();
    auto* body = oldMan->transform()->Find("Body")->gameObject()->GetComponent<engine::SkinnedMeshRenderer>();
    EXPECT_EQ(mat->MaterialFor("L03"), body->material()) << "dusk material, whatever scene is active";
    EXPECT_NE(mat->MaterialFor(""), body->material());

    // A number in the scene name selects the id: L05 gives 5, a name without a number falls back
    // to 0, and X_03_05 gives 3, so the earlier of two numbers counts.
    struct Case {
        const char* scene;
        int id;
    } cases[] = {{"House_Winter_Night_L05", 5}, {"House_Summer_Day", 0}, {"X_03_05", 3}};
    for (const auto& c : cases) {
        const CharMat* expected = nullptr;
        // The loop must go by reference, because expected keeps the address of the entry after the
        // loop ends.
        for (const auto& entry : mat->materials) {
            if (entry.id == c.id) expected = &entry;
        }
        ASSERT_NE(nullptr, expected);
        EXPECT_EQ(expected->mat, mat->MaterialFor(c.scene)) << c.scene;
    }
}

}  // namespace
}  // namespace worldtest
