/*
 * Exercises saving and loading of slots from the client's calls through the real server to its
 * database and back. Most tests sign in as a guest first, because a save without a player is not
 * sent at all. Loaded data lands in the static GameSaveUtil::AllData, which the tests then
 * inspect, and the remaining server state goes to the game manager if one exists. The cases cover
 * exact round trips, the order of callback and state, refused players, a clock that moved back and
 * a stopped server.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "OnlineTest.h"
#include "core/records/GameSaveUtil.h"
#include "engine/json/Record.h"
#include "core/world/TimeUtil.h"

namespace onlinetest {

struct SavedNote {
    std::string text;
    int count = 0;
};
ENGINE_JSON_RECORD(SavedNote, text, count)

namespace {

class SaveRequestsTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        StartServer();
    }

    // An empty optional means the callback never came, which is different from an answer of false.
    // Comparing the result with true or false therefore fails in that case as well.
    std::optional<bool> Save(int slot, const std::string& data) {
        std::optional<bool> saved;
        Server().SaveData(slot, data, [&saved](bool ok) { saved = ok; });
        EXPECT_TRUE(Pump([&saved] { return saved.has_value(); })) << "no save answer";
        return saved;
    }

    // The default of -1 asks for all slots at once; a number from 0 up asks for that slot.
    std::optional<bool> Load(int slot = -1) {
        std::optional<bool> loaded;
        Server().ReqData(slot, [&loaded](bool ok) { loaded = ok; });
        EXPECT_TRUE(Pump([&loaded] { return loaded.has_value(); })) << "no data answer";
        return loaded;
    }
};

// There is no callback to wait for, so Settle runs the client until it is idle. The empty lists
// then show that the server saw neither a key request nor an enciphered one.
TEST_F(SaveRequestsTest, BeforeSignInASaveSendsNothingAndNeverCallsBack) {
    bool called = false;
    Server().SaveData(0, "{}", [&called](bool) { called = true; });
    Settle();
    EXPECT_FALSE(called);
    EXPECT_TRUE(storage_->IssuedKeys().empty()) << "not even a key request";
    EXPECT_TRUE(storage_->RequestKeyIds().empty());
}

TEST_F(SaveRequestsTest, ASavedSlotIsReadBackByteForByte) {
    ASSERT_GT(SignInGuest(), 0);
    // Mixes two, three and four byte UTF-8 characters with line breaks, quotes, backslashes and a
    // control character, so an escaping slip on either side changes the text.
    const SavedNote note{"caf\xc3\xa9 \xe6\x9c\xa8\xe9\x9b\x95 \xf0\x9f\xaa\xb5 line\nfeed\ttab \"q\" \\ /slash \x01", 3};
    std::optional<bool> saved;
    GameSaveUtil::Save(note, SaveDataType::Tutorial, [&saved](bool ok) { saved = ok; });
    ASSERT_TRUE(Pump([&saved] { return saved.has_value(); }));
    EXPECT_EQ(true, saved);
    // A slot is opaque text to the server: this one is not JSON, holds control characters and runs
    // to 5011 bytes.
    const std::string raw = std::string("not json \x0b\x7f", 11) + std::string(5000, 'w');
    EXPECT_EQ(true, Save(8, raw));

    ASSERT_EQ(true, Load());
    // Slots 0 to 8. The Tutorial record is found at index 4, and slot 0, never saved, comes back
    // as an empty text.
    ASSERT_EQ(9u, GameSaveUtil::AllData.allData.size());
    EXPECT_EQ(engine::json::WriteRecord(note), GameSaveUtil::AllData.allData[4]);
    EXPECT_EQ(raw, GameSaveUtil::AllData.allData[8]);
    EXPECT_EQ("", GameSaveUtil::AllData.allData[0]);
    const std::optional<SavedNote> back = GameSaveUtil::Load<SavedNote>(SaveDataType::Tutorial);
    ASSERT_TRUE(back);
    EXPECT_EQ(note.text, back->text);
}

TEST_F(SaveRequestsTest, TheSignInDataLandsBeforeItsCallbackAndTheServersStateAfterIt) {
    ASSERT_GT(SignInGuest(), 0);
    GameManager& game = Game();
    // Starts from values the server would not send a new player (7, 9) and from no live record, so
    // each later change can be put down to the answer or to the callback.
    game.GameInfo.reset();
    game.ExsitFemaleTarrow = 7;
    game.adtotaltimes = 9;
    std::optional<bool> loaded;
    std::int64_t timeSeen = 0;
    int woodSeen = -1;
    bool bagSeen = true;
    int mateSeen = -1;
    Server().ReqData(-1, [&](bool ok) {
        loaded = ok;
        timeSeen = TimeUtil::ServerTime;
        woodSeen = GameSaveUtil::AllData.wood;
        bagSeen = game._AttachmentDetail.has_value();
        mateSeen = game.ExsitFemaleTarrow;
        // The callback builds the live record that the mate's state then goes into.
        game.GameInfo = GameSystemInfo{};
        // Set to true here and expected false after the load, which proves that the server's state
        // is applied to the record the callback has just made.
        game.GameInfo->HasWife = true;
    });
    ASSERT_TRUE(Pump([&loaded] { return loaded.has_value(); }));
    EXPECT_EQ(true, loaded);
    // A lower bound in Unix seconds; it tells a real server time from the 0 that ResetProcessState
    // leaves.
    EXPECT_GT(timeSeen, 1'700'000'000);
    // Constant 1019 of the shipped constants table.
    EXPECT_EQ(60, woodSeen);
    EXPECT_FALSE(bagSeen) << "the bag comes after the callback";
    EXPECT_EQ(7, mateSeen) << "the mate's state comes after the callback";
    ASSERT_TRUE(game._AttachmentDetail);
    EXPECT_TRUE(game._AttachmentDetail->itemList.empty());
    EXPECT_FALSE(game.GameInfo->HasWife);
    EXPECT_EQ(0, game.ExsitFemaleTarrow);
    // A new player's allowance: the shipped advertisement table's limits together.
    EXPECT_EQ(29, game.adtotaltimes);
}

// The load must still report success when there is nobody to receive the game state.
TEST_F(SaveRequestsTest, WithoutAGameManagerTheServersStateGoesNowhere) {
    ASSERT_GT(SignInGuest(), 0);
    ASSERT_EQ(nullptr, GameManager::Instance());
    ASSERT_EQ(true, Load());
    EXPECT_EQ(nullptr, GameManager::Instance()) << "an answer never makes a game manager";
}

TEST_F(SaveRequestsTest, AnotherPlayersIdIsRefused) {
    const int uid = SignInGuest();
    ASSERT_GT(uid, 0);
    // The session still belongs to the guest while the request names another uid. The save at the
    // end, with the right uid back, shows that the refusals did not spoil the session.
    Server().UID = uid + 1000;
    EXPECT_EQ(false, Save(0, "{}"));
    EXPECT_EQ(false, Load());
    EXPECT_TRUE(GameSaveUtil::AllData.allData.empty()) << "a refused answer changes nothing";

    Server().UID = uid;
    EXPECT_EQ(true, Save(0, "{}"));
}

// A run whose clock stood ahead saved last; the next run's clock is the true
// one, behind that save. Its saves must still land, not be refused as
// overtaken until the clock catches up.
TEST_F(SaveRequestsTest, SavesAfterTheClockWentBackAreStillTheNewest) {
    ASSERT_GT(SignInGuest(), 0);
    const auto now = std::chrono::system_clock::now();
    // Run 1 is saved ten minutes ahead. If the plain clock times decided, runs 2 and 3 would both
    // count as older and the slot would still read run 1.
    app_->manualClock()->SetUtcNow(now + std::chrono::minutes(10));
    EXPECT_EQ(true, Save(0, "{\"run\":1}"));
    app_->manualClock()->SetUtcNow(now);
    EXPECT_EQ(true, Save(0, "{\"run\":2}"));
    EXPECT_EQ(true, Save(0, "{\"run\":3}"));
    ASSERT_EQ(true, Load(0));
    EXPECT_EQ("{\"run\":3}", GameSaveUtil::AllData.allData[0]);
}

TEST_F(SaveRequestsTest, ARetryAnswerReachesTheSaveAsFalse) {
    ASSERT_GT(SignInGuest(), 0);
    // Stopped only after the sign-in: without a uid the save would not be sent and its callback
    // would never run. The error count shows that the failure is reported once.
    StopServer();
    EXPECT_EQ(false, Save(0, "{}"));
    EXPECT_EQ(1, networkErrors_);
}

}  // namespace
}  // namespace onlinetest
