// The game manager's flows against the real server: saves that fail while
// the server is away and are retried from one box, and a wood count that has
// drifted from the server's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "OnlineTest.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/records/GameSaveUtil.h"
#include "engine/json/RecordSerializer.h"
#include "engine/core/data/Resources.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/message/MessageBox.h"

// Constant 1019 of the shipped constants table: a new player's wood.
constexpr int kShippedStartingWood = 60;

namespace onlinetest {
namespace {

// Signs a guest in before each test but leaves loading to the test: some go through StartGame(),
// others work on the manager from Game() directly.
class GameManagerOnlineTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        StartServer();
        uid_ = SignInGuest();
        // A fatal failure here makes the framework skip the test body, so tests can rely on a
        // positive uid_.
        ASSERT_GT(uid_, 0);
    }

    // What the boot screen does once signed in: the data request, whose
    // callback starts the game manager.
    GameManager& StartGame() {
        GameManager& game = Game();
        // Drops the record already held, so whatever is there afterwards comes from the load.
        game.GameInfo.reset();
        std::optional<bool> loaded;
        // The callback refers to locals of this function, which is why the function pumps until it
        // has run. Start-up may still be going on when it returns; tests that need it complete
        // wait for GameInitOver.
        Server().ReqData(-1, [&](bool ok) {
            loaded = ok;
            if (ok) game.InitGameData();
        });
        // EXPECT rather than ASSERT, because the fatal form can't be used in a function that
        // returns a value.
        EXPECT_TRUE(Pump([&loaded] { return loaded.has_value(); }));
        EXPECT_EQ(true, loaded);
        return game;
    }
    // Returns an empty optional when no answer came, so comparing with true rejects both a refusal
    // and silence.
    std::optional<bool> SaveOnServer(int slot, const std::string& text) {
        std::optional<bool> saved;
        Server().SaveData(slot, text, [&saved](bool ok) { saved = ok; });
        EXPECT_TRUE(Pump([&saved] { return saved.has_value(); }));
        return saved;
    }

    int uid_ = 0;
};

TEST_F(GameManagerOnlineTest, ANewPlayersStartUpStoresTheNewRecordAndTheVisitor) {
    GameManager& game = StartGame();
    ASSERT_TRUE(Pump([&game] { return game.GameInitOver; }));
    // GameInitOver alone doesn't show that the saves have reached the server, so they get time to
    // land before the slots are read.
    Settle();
    ASSERT_TRUE(game.GameInfo);
    EXPECT_EQ(3, game.GameInfo->OMState);
    const auto slots = storage_->LoadSlots(uid_);
    EXPECT_NE(std::string::npos, slots[0].find("\"OMState\":3")) << slots[0];
    EXPECT_FALSE(slots[3].empty()) << "the backyard visitor";
    EXPECT_EQ(kShippedStartingWood, ResourcesSystem::Existing()->Wooden);
}

TEST_F(GameManagerOnlineTest, AReturningPlayerContinuesFromTheServersRecord) {
    GameSystemInfo stored;
    stored.Level = 3;
    stored.RandomStoryId = -1;
    stored.TarrowBackTime = -1;
    // Stored before StartGame(), whose data request has to find it.
    ASSERT_EQ(true, SaveOnServer(0, engine::json::WriteRecord(stored)));
    GameManager& game = StartGame();
    ASSERT_TRUE(Pump([&game] { return game.GameInitOver; }));
    EXPECT_EQ(3, game.GameInfo->Level);
}

TEST_F(GameManagerOnlineTest, AnUnreadableRecordOnTheServerIsKeptAsItIs) {
    // The closing brace is missing and the state is text instead of a number. The server takes it
    // all the same, since it stores a slot as plain text.
    const std::string damaged = R"({"OMState":"three")";
    ASSERT_EQ(true, SaveOnServer(0, damaged));
    GameManager& game = StartGame();
    // Start-up must not finish here, so a fixed number of frames runs instead of a wait on a
    // condition.
    for (int frame = 0; frame < 90; ++frame) app_->Step();
    Settle();
    EXPECT_FALSE(game.GameInitOver);
    EXPECT_FALSE(game.GameInfo);
    EXPECT_TRUE(MessageBox::IsShow());
    EXPECT_EQ(damaged, storage_->LoadSlots(uid_)[0]) << "the server's copy was saved over";
}

TEST_F(GameManagerOnlineTest, TwoSavesThatFailWhileTheServerIsAwayShowOneBoxAndBothRetry) {
    GameManager& game = Game();
    game.GameInfo->Level = 5;
    // The server is out of reach for a moment (its sessions live on; a restart
    // of the server would end them and send the player through the
    // network-error box instead).
    const std::string host = gameSetting_->HOST;
    UseHost("http://127.0.0.1:1/");

    int first = 0;
    int second = 0;
    // A success adds 1 and a failure 100, so a total of exactly 1 means one success and no
    // failure; a failure followed by a success would give 101.
    game.SaveGameInfo([&first](bool saved) { first += saved ? 1 : 100; });
    game.SaveGameInfo([&second](bool saved) { second += saved ? 1 : 100; });
    ASSERT_TRUE(Pump([] { return MessageBox::IsShow(); })) << "no retry box";
    Settle();
    MessageBox* box = MessageBox::MessageBoxInstance();
    ASSERT_TRUE(box && box->Current());
    EXPECT_EQ("数据发送失败...", box->Current()->mContentTxt);
    EXPECT_TRUE(box->Waiting().empty()) << "both failures share one box";
    EXPECT_EQ(0, first + second) << "a failure is never reported to the caller";

    // The host must be back before the click, or the retries would fail again.
    UseHost(host);
    box->OnOKBtnClick();
    ASSERT_TRUE(Pump([&] { return first == 1 && second == 1; })) << "both saves should be retried";
    Settle();
    EXPECT_FALSE(MessageBox::IsShow());
    const std::string stored = storage_->LoadSlots(uid_)[0];
    EXPECT_NE(std::string::npos, stored.find("\"Level\":5")) << stored;
}

TEST_F(GameManagerOnlineTest, AWoodCountBelowTheServersSpendIsReadAgainFromTheServer) {
    Game();
    ResourcesSystem& resources = *ResourcesSystem::Existing();
    // The server holds 60, so a spend of 50 fails against the local 3 though the server's count
    // would cover it.
    resources.Wooden = 3;
    // Marks the held slots with a record unlike the server's, to show that the new read takes over
    // the wood count alone.
    GameSaveUtil::AllData.allData.assign(9, "");
    GameSaveUtil::AllData.allData[0] = R"({"Level":2})";
    std::vector<engine::Payload> updates;
    KEventSystem::RegisterEvent(GameSystemEvents::WoodenUpdate,
                                OnEvent([&updates](int, const engine::Payload& payload) { updates.push_back(payload); }));

    EXPECT_FALSE(resources.RequestWood(50));
    ASSERT_TRUE(Pump([&] { return !updates.empty(); })) << "the count was never read again";
    // The full 60 and not 10: the refused spend isn't carried out after the count is corrected.
    EXPECT_EQ(kShippedStartingWood, resources.Wooden);
    // The event carries the change, 60 - 3 = 57, not the new count.
    EXPECT_EQ(kShippedStartingWood - 3, engine::PayloadGetOr<int>(updates[0], 0, 0));
    EXPECT_EQ(R"({"Level":2})", GameSaveUtil::AllData.allData[0]) << "the held slots stay as they were";
}

TEST_F(GameManagerOnlineTest, ASaveInFlightWhenTheGameRestartsReachesNothingOfTheOldRun) {
    // The main scene that the restart loads: a game manager of its own.
    const std::filesystem::path scenes = dir_ / "scenes";
    std::filesystem::create_directories(scenes / "Scenes");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // restart loads it.
    std::ofstream(scenes / "Scenes" / "Main.json")
        << R"({"objects":[{"name":"GameSystem","components":[{"type":"GameManager"}]}]})";
    app_->resources().AddRoot(scenes);

    GameManager& game = Game();
    // Reads as null once the manager is destroyed; the plain reference must not be used after the
    // step below.
    const engine::Ref<GameManager> old(&game);
    bool called = false;
    // Armed before the save is sent, so that the save is the request held. The gate gives up after
    // ten seconds, so the restart has to fit within that.
    storage_->HoldNextRequest();
    game.SaveGameInfo([&called](bool) { called = true; });
    game.RestartGame(1);
    EXPECT_TRUE(old.Get()) << "the restart waits for the frame's safe point";
    app_->Step();
    EXPECT_FALSE(old.Get());
    ASSERT_TRUE(GameManager::Instance());
    EXPECT_FALSE(server_.Get()) << "the server client goes with the main scene, its requests with it";
    // The answer comes only now, into the new run.
    storage_->ReleaseRequest();
    // Gives the late answer time to reach the new run, where it must neither run the old callback,
    // open a retry box nor create a record.
    Settle();
    EXPECT_FALSE(called);
    EXPECT_FALSE(MessageBox::IsShow());
    EXPECT_FALSE(GameManager::Instance()->GameInfo);
}

}  // namespace
}  // namespace onlinetest
