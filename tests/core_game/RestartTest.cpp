// Restart: the teardown runs at the frame's safe point, so the caller of
// RestartGame is never freed under itself, and nothing the old game manager
// handed out (answers, box buttons, delayed calls) runs into the new run.
#include <string>

#include "GameTest.h"
#include "engine/core/data/ComponentRegistry.h"
#include "engine/core/data/Resources.h"
#include "engine/io/PreferenceStore.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/KUIManager.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"

namespace gametest {
namespace {

// A screen that asks for a restart while it is being set up and shown, then
// goes on with its own work.
class RestartingPanel : public UIPanel {
public:
    // Static, so it can be read without the panel; the test sets it to zero before opening one.
    static inline int shown = 0;
    // Goes up once in InitUI and once in OnShow, each time after the restart request, so 2 proves
    // that both methods ran to their end on a living panel.
    int work = 0;

protected:
    void InitUI(const UIDataPtr& data) override {
        UIPanel::InitUI(data);
        if (GameManager* game = GameManager::Instance()) game->RestartGame(1);
        work += 1;
    }
    void OnShow(const UIDataPtr& data) override {
        UIPanel::OnShow(data);
        if (GameManager* game = GameManager::Instance()) game->RestartGame(1);
        work += 1;
        ++shown;
    }
};

class RestartTest : public GameTest {
protected:
    // The old game manager is gone and a new one woke from the main scene.
    void ExpectNewRun(const engine::Ref<GameManager>& old) {
        // The Ref gives null once its object is destroyed, which a raw pointer could not show.
        EXPECT_FALSE(old.Get()) << "the old game manager survived the restart";
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
        // line.
        ASSERT_TRUE(Game());
        // The new manager has woken, but nobody has called InitGameData on it yet, so it holds no
        // game record.
        EXPECT_FALSE(Game()->GameInitOver);
        EXPECT_FALSE(Game()->GameInfo);
        EXPECT_FALSE(GameManager::IsDestroy);
        // The new manager's own handler makes 1; a count of 2 would mean that the old one's
        // registration outlived it.
        EXPECT_EQ(1, static_cast<int>(KEventSystem::Instance()->HandlerCount(
                         static_cast<int>(GameSystemEvents::OnPanelHide))))
            << "only the new game manager hears panels";
    }
};

TEST_F(RestartTest, FromAnEventHandlerTheHandlerFinishesFirst) {
    GameManager& game = StartUp();
    const engine::Ref<GameManager> old(&game);
    int levelAfterAsking = 0;
    KEventSystem::RegisterEvent(GameSystemEvents::ChangeScene, OnEvent([&](int, const engine::Payload&) {
                                    GameManager* current = GameManager::Instance();
                                    current->RestartGame(1);
                                    // Still alive: the teardown waits for the safe point.
                                    levelAfterAsking = current->GameInfo->Level;
                                    // A write after the request: it would hit freed memory if
                                    // RestartGame tore the manager down on the spot.
                                    current->GameInfo->Level = 2;
                                }));
    // Handlers run inside SendEvent, so the checks below see the state after the request but
    // before a frame has passed.
    KEventSystem::SendEvent(GameSystemEvents::ChangeScene);
    EXPECT_EQ(1, levelAfterAsking);
    EXPECT_TRUE(old.Get());
    EXPECT_TRUE(game.IsRestartPending());
    // The flag is stored at the request itself, not at the teardown.
    EXPECT_EQ(1, engine::PreferenceStore::Default().GetInt("restartGame", -1));

    Step();
    ExpectNewRun(old);
    EXPECT_EQ(0, static_cast<int>(KEventSystem::Instance()->HandlerCount(
                     static_cast<int>(GameSystemEvents::ChangeScene))))
        << "no handler of the old run is left on the bus";
}

TEST_F(RestartTest, AnAnswerThatArrivesAfterTheRestartRunsNothing) {
    GameManager& game = StartUp();
    const engine::Ref<GameManager> old(&game);
    // Drops the saves of start-up, so index 0 below is the save made here.
    saves().clear();
    bool called = false;
    game.SaveGameInfo([&called](bool) { called = true; });
    ASSERT_EQ(1u, saves().size());
    bool delayedRan = false;
    // Scheduled before the restart and not yet due when the single Step below tears the old run
    // down.
    game.DelayedCall(0.1f, [&delayedRan] { delayedRan = true; });

    game.RestartGame(0);
    Step();
    ExpectNewRun(old);
    EXPECT_EQ(0, engine::PreferenceStore::Default().GetInt("restartGame", -1));

    // The entry lives in the fixture, so it outlasts the manager that sent it. A failed answer is
    // the one that would normally raise the retry box.
    Answer(saves()[0], false);
    // Ten frames are enough for the 0.1 s call to come due, had it survived.
    Step(10);
    EXPECT_FALSE(MessageBox::IsShow()) << "the old run's failure shows no box in the new run";
    EXPECT_FALSE(called);
    EXPECT_FALSE(delayedRan);
}

TEST_F(RestartTest, FromAPendingAnswerTheAnswerFinishesFirst) {
    GameManager& game = StartUp();
    const engine::Ref<GameManager> old(&game);
    saves().clear();
    bool finished = false;
    game.SaveGameInfo([&finished](bool) {
        GameManager* current = GameManager::Instance();
        current->RestartGame(1);
        // Uses the record after asking, from inside the save's own callback; the manager must
        // still be alive here.
        current->GameInfo->RepeatCount = 5;
        finished = true;
    });
    // Runs the callback before returning, so finished can be checked without a frame.
    Answer(saves()[0], true);
    EXPECT_TRUE(finished);
    Step();
    ExpectNewRun(old);
}

TEST_F(RestartTest, ARetryBoxOfTheOldRunGoesWithIt) {
    GameManager& game = StartUp();
    const engine::Ref<GameManager> old(&game);
    saves().clear();
    game.SaveGameInfo();
    Answer(saves()[0], false);
    Step();
    // Makes sure there is a box to lose; without it the later check would pass for nothing.
    ASSERT_TRUE(MessageBox::IsShow());
    game.RestartGame(1);
    Step();
    ExpectNewRun(old);
    EXPECT_FALSE(MessageBox::IsShow());
    // The one entry is the failed save of the old run; a retry would have made it 2.
    EXPECT_EQ(1u, saves().size()) << "nothing is retried into the new run";
}

TEST_F(RestartTest, FromAPanelsSetUpThePanelFinishesFirst) {
    GameManager& game = StartUp();
    const engine::Ref<GameManager> old(&game);
    RestartingPanel::shown = 0;
    // The component name and the template must both be known before OpenPanel builds the panel
    // from them.
    engine::ComponentRegistry::Register<RestartingPanel>("RestartingPanel");
    app_->resources().AddTemplate("UI/RestartingPanel", R"({"name": "RestartingPanel", "layer": "UI",
        "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}, {"type": "RestartingPanel"}]})");
    auto* panel = dynamic_cast<RestartingPanel*>(UIMgr::OpenPanel("RestartingPanel", UILevel::Level2));
    ASSERT_TRUE(panel);
    // InitUI and OnShow have both run by the time OpenPanel returns, with no frame between.
    EXPECT_EQ(2, panel->work);
    EXPECT_EQ(1, RestartingPanel::shown);
    // Taken while the panel is alive; after the Step the raw pointer must not be used.
    const engine::Ref<RestartingPanel> opened(panel);
    Step();
    ExpectNewRun(old);
    EXPECT_FALSE(opened.Get()) << "the panel went with the old run's canvas";
}

TEST_F(RestartTest, TwoAsksInOneFrameTearDownOnceAndKeepTheLastFlag) {
    GameManager& game = StartUp();
    const engine::Ref<GameManager> old(&game);
    game.RestartGame(1);
    game.RestartGame(0);
    Step();
    ExpectNewRun(old);
    // The asks stored 1 and then 0, so the later one stands.
    EXPECT_EQ(0, engine::PreferenceStore::Default().GetInt("restartGame", -1));
    // Watches the manager of the new run: if the second ask were still queued, one of the next
    // five frames would replace it.
    const engine::Ref<GameManager> second(Game());
    Step(5);
    EXPECT_EQ(second.Get(), Game()) << "the second ask did not restart the new run";
}

TEST_F(RestartTest, TheNewRunStartsAgainFromTheSignInData) {
    GameManager& game = StartUp();
    // Changed in memory and not saved, so the sign-in data knows nothing of level 3.
    game.GameInfo->Level = 3;
    game.RestartGame(1);
    Step();
    GameManager* fresh = Game();
    ASSERT_TRUE(fresh);
    // The restart has already loaded the scene, so this repeats what StartUp does after Wake.
    fresh->InitGameData();
    for (int frame = 0; frame < 80 && !fresh->GameInitOver; ++frame) Step();
    EXPECT_TRUE(fresh->GameInitOver);
    // With an empty slot text the record starts at level 1, as it did in the first run.
    EXPECT_EQ(1, fresh->GameInfo->Level) << "unsaved changes of the old run are gone";
}

}  // namespace
}  // namespace gametest
