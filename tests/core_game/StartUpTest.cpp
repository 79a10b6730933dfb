// Start-up: the sub-systems in order, the state record of a new, a returning
// and an unreadable player, and GameInitOver at the end.
#include <string>
#include <vector>

#include "GameTest.h"
#include "core/game/GameRequests.h"
#include "core/game/LoginPanel.h"
#include "core/game/SubSystemRegistry.h"
#include "framework/manager/UIMgr.h"
#include "core/records/GameSaveUtil.h"
#include "core/tables/DocModel.h"
#include "engine/json/RecordSerializer.h"
#include "engine/core/object/ObjectOps.h"
#include "framework/events/KEventSystem.h"
#include "framework/message/MessageBox.h"
#include "framework/singleton/MonoSingleton.h"

namespace gametest {
namespace {

// Stands in the caption scheduler's slot and notes when it is initialised.
class ProbeSystem : public MonoSingleton<ProbeSystem> {
public:
    // The vector is static and outlives each test's objects, so SetUp has to clear it; otherwise
    // entries of an earlier test would show up in the next one.
    static inline std::vector<std::string> journal;
    void OnSingletonInit() override {
        // The entry records whether GameInitOver was already set when the probe was initialised. A
        // probe started too late therefore writes a different text, and the comparison with "init"
        // fails.
        const GameManager* game = GameManager::Instance();
        journal.push_back(game && game->GameInitOver ? "init after start-up" : "init");
    }
};

class StartUpTest : public GameTest {
protected:
    // The probe has to be installed before Wake, because the game manager makes its sub-systems on
    // waking. It goes under the last of the nine names, so its journal tells when the end of the
    // sequence is reached.
    void SetUp() override {
        GameTest::SetUp();
        ProbeSystem::journal.clear();
        SubSystemRegistry::Install("VoiceOverManager", SubSystemRegistry::Of<ProbeSystem>());
    }
};

// Waking and initialising are two stages. Wake makes the nine objects and opens the sign-in panel,
// while the initialisation of the sub-systems waits until InitGameData has run.
TEST_F(StartUpTest, TheNineSubSystemsAreMadeInOrderUnderTheGameManager) {
    GameManager& game = Wake();
    EXPECT_EQ((std::vector<std::string>{"TimeSystem", "WeatherSystem", "SeasonSystem", "OldManSystem",
                                        "ResourcesSystem", "TarrowSystem", "VisitorSystem", "TutorialSystem",
                                        "VoiceOverManager"}),
              game.SystemNames());
    // An ASSERT, so that the loop below cannot pass on an empty or short list.
    ASSERT_EQ(9u, game.Systems.size());
    for (const auto& system : game.Systems) {
        ASSERT_TRUE(system.Get());
        EXPECT_EQ(game.gameObject(), system->gameObject()->parent());
        // rfind with position 0 can match only at the start of the name, so a result of 0 means
        // the name begins with the prefix; whatever follows it is left open.
        EXPECT_EQ(0u, system->gameObject()->name().rfind("SubSystem_", 0));
    }
    EXPECT_EQ(0u, game.gameObject()->name().rfind("GameSystem_", 0));
    ASSERT_TRUE(game.LoginTimeline) << "the scene's timeline holder";
    EXPECT_EQ("LoginTimeline", game.LoginTimeline->name());
    EXPECT_TRUE(ProbeSystem::journal.empty()) << "initialisation waits for the sign-in data";
    const LoginPanel* login = UIMgr::GetPanel<LoginPanel>();
    ASSERT_TRUE(login) << "the sign-in shell opens at wake-up";
    EXPECT_EQ(static_cast<int>(UILevel::TopMenu), login->UILayerType());
    EXPECT_FALSE(login->PlayTween()) << "without a fade";
}

TEST_F(StartUpTest, AnEmptySlotMakesANewPlayerSavedOnceBeforeTheSubSystemsStart) {
    GameManager& game = Wake();
    // The watch starts before InitGameData, so that an event sent too early would be counted too.
    Watch(GameSystemEvents::GameInitOver);
    game.InitGameData();
    ASSERT_TRUE(game.GameInfo);
    EXPECT_EQ(3, game.GameInfo->OMState);
    EXPECT_TRUE(game.GameInfo->GamePause);
    ASSERT_EQ(1u, SavesOf(SaveDataType::SystemInfo).size());
    // The saved text must equal the live record as it stands now, so the defaults were filled in
    // before the save and nothing has changed them since.
    EXPECT_EQ(engine::json::WriteRecord(*game.GameInfo), SavesOf(SaveDataType::SystemInfo)[0]->json);
    EXPECT_TRUE(game._CollectDetail);

    // Nine sub-systems at six frames each make 54 frames. Stopping after 53 and then taking one
    // more step pins the end to the exact frame.
    Step(53);
    EXPECT_FALSE(game.GameInitOver);
    EXPECT_EQ(0, Seen(GameSystemEvents::GameInitOver));
    Step(1);
    EXPECT_TRUE(game.GameInitOver) << "nine sub-systems take 54 frames";
    EXPECT_EQ(1, Seen(GameSystemEvents::GameInitOver));
    // A single "init" shows that the probe was initialised once and that GameInitOver was still
    // false at that moment.
    EXPECT_EQ((std::vector<std::string>{"init"}), ProbeSystem::journal);
    // The transition check saves once more; nobody saves the slot over a retry box.
    EXPECT_EQ(2u, SavesOf(SaveDataType::SystemInfo).size());
    EXPECT_EQ(1u, SavesOf(SaveDataType::Visitor).size());
    EXPECT_TRUE(game._VisitorMail);
    EXPECT_TRUE(game._SystemMail);
    // Both outcomes are accepted, so the test does not depend on whether the special event comes
    // up.
    EXPECT_TRUE(game.SpecialEvent.empty() || game.SpecialEvent == "cutscene_hunt_01");
}

TEST_F(StartUpTest, AReturningPlayersRecordIsTakenAsItIs) {
    // The level and the carving state differ from a new player's, so a record replaced by defaults
    // would be noticed.
    GameSystemInfo stored;
    stored.Level = 4;
    stored.OMState = 0;
    stored.RandomStoryId = -1;
    stored.TarrowBackTime = -1;
    stored.tutoialList = {1, 2};
    // The slots are filled before StartUp, which reads them while it signs in.
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(stored));
    Collect entry;
    entry.storyId = 101;
    entry.count = 2;
    SetSlot(SaveDataType::Collect, engine::json::WriteRecord(CollectDetail{{entry}}));

    GameManager& game = StartUp();
    ASSERT_TRUE(game.GameInfo);
    EXPECT_EQ(4, game.GameInfo->Level);
    EXPECT_TRUE(game.HasTutorialed(2));
    EXPECT_FALSE(game.HasTutorialed(3));
    ASSERT_EQ(1u, game.GetCollect().size());
    EXPECT_EQ(101, game.GetCollect()[0].storyId);
    // A new player has two saves by this point, the creation and the transition check. A record
    // that was read needs no creation save, so one remains.
    EXPECT_EQ(1u, SavesOf(SaveDataType::SystemInfo).size()) << "only the transition check saves";
}

TEST_F(StartUpTest, AnUnreadableStateRecordIsNeverSavedOverAndTheGameDoesNotStart) {
    // The text fails twice over: a word stands where a number belongs, and the closing brace is
    // absent.
    SetSlot(SaveDataType::SystemInfo, R"({"OMState":"three")");
    GameManager& game = Wake();
    Watch(GameSystemEvents::GameInitOver);
    game.InitGameData();
    // 120 frames are more than twice the 54 that a normal start-up takes, so a late start would
    // still be seen.
    Step(120);
    EXPECT_FALSE(game.GameInfo);
    EXPECT_FALSE(game.GameInitOver);
    EXPECT_EQ(0, Seen(GameSystemEvents::GameInitOver));
    EXPECT_TRUE(SavesOf(SaveDataType::SystemInfo).empty());
    EXPECT_TRUE(ProbeSystem::journal.empty());
    // Even a direct request to save writes nothing while there is no record, so the player's
    // stored text stays as it was.
    game.SaveGameInfo();
    EXPECT_TRUE(SavesOf(SaveDataType::SystemInfo).empty());

    // Both steps are asserted first, because the last line reads through the pointer that Current
    // returns.
    ASSERT_TRUE(MessageBox::IsShow());
    ASSERT_TRUE(MessageBox::MessageBoxInstance()->Current());
    EXPECT_EQ(DocModel::Instance().GetDocFastById(77), MessageBox::MessageBoxInstance()->Current()->mContentTxt);
}

TEST_F(StartUpTest, TheHeartbeatAsksForTheServerClockAfterEachMinute) {
    int asked = 0;
    GameRequests::reqTime = [&asked] { ++asked; };
    // With frames of one second, a count of steps is a count of seconds. The delta is set before
    // StartUp, so the start-up frames count towards the first minute.
    app_->manualClock()->SetFrameDelta(1.0);
    StartUp();
    const int afterStartUp = asked;
    EXPECT_EQ(0, afterStartUp) << "55 s of start-up is not yet a minute";
    // 55 s and 10 s make 65 s, past the first minute. The 61 s that follow make 126 s, past the
    // second minute and well short of a third.
    Step(10);
    EXPECT_EQ(1, asked);
    Step(61);
    EXPECT_EQ(2, asked);
}

TEST_F(StartUpTest, ASecondGameManagerReplacesTheFirst) {
    GameManager& first = Wake();
    // The reference turns empty when its object is destroyed, which lets the test ask about the
    // first manager without touching it. From the next statement on, the plain reference called
    // first must not be used.
    const engine::Ref<GameManager> old(&first);
    GameManager* second = engine::GameObject::Create("Another")->AddComponent<GameManager>();
    EXPECT_FALSE(old.Get()) << "the older one is destroyed at once";
    EXPECT_EQ(second, GameManager::Instance());
    EXPECT_EQ(1u, engine::FindObjectsOfType<GameManager>(true).size());
    // One handler means that the first manager's registration went with it and that the second
    // registered once. A leftover handler would make the count two.
    EXPECT_EQ(1u, KEventSystem::Instance()->HandlerCount(static_cast<int>(GameSystemEvents::OnPanelClose)));
}

TEST_F(StartUpTest, TheServersCopyReplacesTheLiveRecordOnlyWhenItReads) {
    GameManager& game = StartUp();
    // This is a copy, so raising its level leaves the live record alone until the update reads the
    // slot.
    GameSystemInfo server = *game.GameInfo;
    server.Level = 6;
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(server));
    game.UpdateGameInfoFromServer();
    EXPECT_EQ(6, game.GameInfo->Level);
    // After a text that cannot be read, the level stays at 6, the value of the last good copy.
    SetSlot(SaveDataType::SystemInfo, "{broken");
    game.UpdateGameInfoFromServer();
    EXPECT_EQ(6, game.GameInfo->Level);
}

}  // namespace
}  // namespace gametest
