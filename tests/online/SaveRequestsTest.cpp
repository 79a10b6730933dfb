#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "OnlineTest.h"
#include "core/records/GameSaveUtil.h"
#include "engine/json/Record.h"
#include "online/server/ServerGameState.h"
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

    std::optional<bool> Save(int slot, const std::string& data) {
        std::optional<bool> saved;
        Server().SaveData(slot, data, [&saved](bool ok) { saved = ok; });
        EXPECT_TRUE(Pump([&saved] { return saved.has_value(); })) << "no save answer";
        return saved;
    }

    std::optional<bool> Load(int slot = -1) {
        std::optional<bool> loaded;
        Server().ReqData(slot, [&loaded](bool ok) { loaded = ok; });
        EXPECT_TRUE(Pump([&loaded] { return loaded.has_value(); })) << "no data answer";
        return loaded;
    }
};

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
    const SavedNote note{"caf\xc3\xa9 \xe6\x9c\xa8\xe9\x9b\x95 \xf0\x9f\xaa\xb5 line\nfeed\ttab \"q\" \\ /slash \x01", 3};
    std::optional<bool> saved;
    GameSaveUtil::Save(note, SaveDataType::Tutorial, [&saved](bool ok) { saved = ok; });
    ASSERT_TRUE(Pump([&saved] { return saved.has_value(); }));
    EXPECT_EQ(true, saved);
    const std::string raw = std::string("not json \x0b\x7f", 11) + std::string(5000, 'w');
    EXPECT_EQ(true, Save(8, raw));

    ASSERT_EQ(true, Load());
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
    std::vector<std::string> order;
    ServerGameState::hooks.updateItemList = [&order](std::vector<Attachment>&) { order.push_back("items"); };
    ServerGameState::hooks.setHasWife = [&order](bool hasWife) { order.push_back(hasWife ? "wife" : "no wife"); };
    ServerGameState::hooks.setExsitFemaleTarrow = [&order](int state) {
        order.push_back("mate " + std::to_string(state));
    };
    ServerGameState::hooks.setAdTimes = [&order](const AdTimes&) { order.push_back("ad times"); };
    std::optional<bool> loaded;
    std::int64_t timeSeen = 0;
    int woodSeen = -1;
    Server().ReqData(-1, [&](bool ok) {
        loaded = ok;
        timeSeen = TimeUtil::ServerTime;
        woodSeen = GameSaveUtil::AllData.wood;
        order.push_back("callback");
    });
    ASSERT_TRUE(Pump([&loaded] { return loaded.has_value(); }));
    EXPECT_EQ(true, loaded);
    EXPECT_GT(timeSeen, 1'700'000'000);
    EXPECT_EQ(settings_.startingWood, woodSeen);
    EXPECT_EQ((std::vector<std::string>{"callback", "items", "no wife", "mate 0", "ad times"}), order);
}

TEST_F(SaveRequestsTest, TheServersCountersAndMateStateAreKeptUntilTheirOwnersTakeThem) {
    ASSERT_GT(SignInGuest(), 0);
    ServerGameState::HasWife = true;
    ServerGameState::ExsitFemaleTarrow = 2;
    ServerGameState::adTimes.adtotaltimes = 9;
    ASSERT_EQ(true, Load());
    EXPECT_FALSE(ServerGameState::HasWife);
    EXPECT_EQ(0, ServerGameState::ExsitFemaleTarrow);
    EXPECT_EQ(0, ServerGameState::adTimes.adtotaltimes);
    EXPECT_TRUE(ServerGameState::itemList.empty());
}

TEST_F(SaveRequestsTest, AnotherPlayersIdIsRefused) {
    const int uid = SignInGuest();
    ASSERT_GT(uid, 0);
    Server().UID = uid + 1000;
    EXPECT_EQ(false, Save(0, "{}"));
    EXPECT_EQ(false, Load());
    EXPECT_TRUE(GameSaveUtil::AllData.allData.empty()) << "a refused answer changes nothing";

    Server().UID = uid;
    EXPECT_EQ(true, Save(0, "{}"));
}

TEST_F(SaveRequestsTest, ARetryAnswerReachesTheSaveAsFalse) {
    ASSERT_GT(SignInGuest(), 0);
    StopServer();
    EXPECT_EQ(false, Save(0, "{}"));
    EXPECT_EQ(1, networkErrors_);
}

}  // namespace
}  // namespace onlinetest
