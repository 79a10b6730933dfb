/*
 * Checks that saved slots come back unchanged, stay apart by slot and player, and survive refused
 * saves, late saves and a server restart. Save stamps each request with a growing req_time, while
 * SaveAt lets a test choose the time and so the order the server sees. Load reads the slots back,
 * and allData is indexed by slot number whether all slots or just one was asked for.
 */
#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "StorageKind.h"
#include "TransportJson.h"
#include "engine/crypto/MessageCipher.h"

namespace servertest {
namespace {

class SaveTest : public ServerFixture {
protected:
    // Each save a little later on the client's clock, as the game sends them.
    nlohmann::json Save(ProtocolClient& c, int slot, const std::string& data) {
        // The increment comes before the use, so two saves in one test never carry the same time,
        // even when they come from different clients.
        return SaveAt(c, slot, data, ++reqTime_);
    }

    nlohmann::json SaveAt(ProtocolClient& c, int slot, const std::string& data, std::int64_t reqTime) {
        nlohmann::ordered_json request = PlayerRequest(c);
        request["type"] = slot;
        request["data"] = data;
        request["req_time"] = reqTime;
        return c.Call("saveData", request);
    }

    // The start is far above 2^53, so the value has to travel as a 64-bit integer. Doubles of this
    // size lie 128 apart, and steps of one would be lost in them.
    std::int64_t reqTime_ = 638400000000000000LL;

    // Slot -1 asks for all slots at once; 0 to 8 ask for a single one.
    nlohmann::json Load(ProtocolClient& c, int slot = -1) {
        nlohmann::ordered_json request;
        request["uid"] = c.uid;
        request["type"] = slot;
        request["imei"] = c.imei;
        return c.Call("reqData", request);
    }
};

TEST_F(SaveTest, SlotsComeBackByteForByte) {
    auto c = GuestClient("dev-save");
    // One text for each slot from 0 to 8. The NUL text needs its length of 10 spelled out, since a
    // plain C string would end after "nul". The text that looks like JSON has to come back as a
    // string, not as an object.
    const std::vector<std::string> texts{
        R"({"OMState":3,"tutoialList":[1,2]})",
        "caf\xc3\xa9 \xe6\x9c\xa8\xe9\x9b\x95 \xf0\x9f\xaa\xb5",  // é, CJK and a character beyond 16 bits
        "line\nfeed\ttab \"quoted\" back\\slash /slash \x01\x7f",
        std::string("nul\0inside", 10),
        "",
        "'; DROP TABLE save_slots; --",
        std::string(8000, 'w'),
        "{\"slot\":7}",
        "last",
    };
    for (int slot = 0; slot < 9; ++slot) {
        // The assertion stops at the first slot that fails, and the slot number is printed with
        // it.
        ASSERT_EQ(0, Save(*c, slot, texts[static_cast<std::size_t>(slot)])["result"]) << slot;
    }
    const nlohmann::json data = Load(*c);
    ASSERT_EQ(0, data["result"]);
    ASSERT_EQ(9u, data["allData"].size());
    for (int slot = 0; slot < 9; ++slot) {
        EXPECT_EQ(texts[static_cast<std::size_t>(slot)], data["allData"][static_cast<std::size_t>(slot)]) << slot;
    }
    for (const char* key : {"time", "wood", "tarrowState", "itemList", "wood_times", "buy_goods_times",
                            "speed_up_times", "beg_times", "ad_total_times"}) {
        EXPECT_TRUE(data.contains(key)) << key;
    }
    // The server reads the fixture's clock, which stands still between calls to Advance, so the
    // times can be compared exactly.
    EXPECT_EQ(Now(), data["time"]);
}

TEST_F(SaveTest, TheRequestIsPlainAsciiOnTheWire) {
    auto c = GuestClient("dev-ascii");
    nlohmann::ordered_json request = PlayerRequest(*c);
    request["type"] = 0;
    request["data"] = "\xc3\xa9\n/";
    request["req_time"] = 1;
    const std::string text = WriteTransportJson(request);
    EXPECT_NE(std::string::npos, text.find("\\u00E9\\n/"));
    ASSERT_EQ(0, c->PostText("saveData", text).Json()["result"]);
    EXPECT_EQ("\xc3\xa9\n/", Load(*c)["allData"][0]);
}

TEST_F(SaveTest, ALaterSaveReplacesTheSlotAndPlayersAreApart) {
    auto a = GuestClient("dev-a");
    auto b = GuestClient("dev-b");
    ASSERT_EQ(0, Save(*a, 3, "first")["result"]);
    ASSERT_EQ(0, Save(*a, 3, "second")["result"]);
    ASSERT_EQ(0, Save(*b, 3, "other player")["result"]);
    EXPECT_EQ("second", Load(*a)["allData"][3]);
    EXPECT_EQ("other player", Load(*b)["allData"][3]);
    EXPECT_EQ("", Load(*b)["allData"][0]) << "a slot never written reads empty";
}

TEST_F(SaveTest, OneSlotCanBeAskedAlone) {
    auto c = GuestClient("dev-one");
    ASSERT_EQ(0, Save(*c, 1, "weather")["result"]);
    ASSERT_EQ(0, Save(*c, 5, "collect")["result"]);
    const nlohmann::json data = Load(*c, 5);
    ASSERT_EQ(0, data["result"]);
    EXPECT_EQ("collect", data["allData"][5]);
    // Slots that were not asked for read as empty here, although slot 1 holds "weather".
    EXPECT_EQ("", data["allData"][1]);
}

TEST_F(SaveTest, BadSavesAreRefusedAndLoseNothing) {
    auto c = GuestClient("dev-bad");
    ASSERT_EQ(0, Save(*c, 0, "kept")["result"]);
    // Builds a valid save and lets the caller spoil one field, so each refusal can be traced to
    // that field. The req_time of 1 is older than that of the kept save, but lateness alone would
    // be answered with 0 within one session, so it cannot explain a nonzero result.
    auto request = [&](auto&& change) {
        nlohmann::ordered_json r = PlayerRequest(*c);
        r["type"] = 0;
        r["data"] = "lost";
        r["req_time"] = 1;
        change(r);
        return r;
    };
    struct Case {
        const char* what;
        nlohmann::ordered_json request;
    };
    // Slots 9 and -1 lie just outside the range. -1 means all slots when loading, but a save has
    // to name one slot.
    const std::vector<Case> cases{
        {"slot 9", request([](auto& r) { r["type"] = 9; })},
        {"slot -1", request([](auto& r) { r["type"] = -1; })},
        {"slot as text", request([](auto& r) { r["type"] = "0"; })},
        {"slot with fraction", request([](auto& r) { r["type"] = 0.5; })},
        {"data as number", request([](auto& r) { r["data"] = 12; })},
        {"data as object", request([](auto& r) { r["data"] = nlohmann::ordered_json{{"a", 1}}; })},
        {"missing data", request([](auto& r) { r.erase("data"); })},
        {"missing req_time", request([](auto& r) { r.erase("req_time"); })},
        {"req_time as text", request([](auto& r) { r["req_time"] = "now"; })},
    };
    for (const Case& item : cases) {
        const nlohmann::json answer = c->Call("saveData", item.request);
        // The default 0 makes an answer without a result count as a failed case.
        EXPECT_NE(0, answer.value("result", 0)) << item.what;
    }
    EXPECT_EQ("kept", Load(*c)["allData"][0]);
    EXPECT_NE(0, Load(*c, 9).value("result", 0));
    EXPECT_NE(0, Load(*c, -2).value("result", 0));
}

TEST_F(SaveTest, SavesSurviveARestartAndSessionsWhereTheDatabaseKeepsThem) {
    auto c = GuestClient("dev-restart");
    // Sealed once and kept as bytes, so that the very same body can be posted before and after the
    // restart.
    const std::string captured =
        *engine::crypto::SealRequestText(*c->Key(), WriteTransportJson(PlayerRequest(*c)));
    ASSERT_EQ(200, c->PostBody("reqTime", captured).status);
    ASSERT_EQ(0, Save(*c, 8, "letters")["result"]);
    RestartServer();
    // The server listens on a new port after the restart, and the client still holds the old one
    // along with its session key.
    c->SetPort(port_);
    if (TestStorageKind() == StorageKind::Sqlite) {
        // The restarted server cannot know which requests the old key has sent.
        EXPECT_EQ(403, c->Post("reqData", PlayerRequest(*c)).status);
        // Signing in again brings a new key for the same guest, whose slots must still be there.
        c = GuestClient("dev-restart");
    } else {
        // The shared database keeps the session with the nonces it has spent.
        EXPECT_EQ(409, c->PostBody("reqTime", captured).status);
    }
    const nlohmann::json data = Load(*c);
    ASSERT_EQ(0, data["result"]);
    EXPECT_EQ("letters", data["allData"][8]);
}

TEST_F(SaveTest, ASaveNoNewerThanTheSlotsLastRollsNothingBack) {
    auto c = GuestClient("dev-order");
    ASSERT_EQ(0, SaveAt(*c, 2, "older", 1000)["result"]);
    ASSERT_EQ(0, SaveAt(*c, 2, "newer", 2000)["result"]);
    // The same session's own older saves arrive overtaken (a client's saves
    // travel over several connections): answered as saved, nothing stored.
    struct Case {
        const char* what;
        std::int64_t reqTime;
    };
    // The first case is the boundary: a time equal to the stored 2000 does not count as newer.
    for (const Case& item : {Case{"the same time again", 2000}, Case{"an earlier time", 1500}}) {
        const nlohmann::json answer = SaveAt(*c, 2, item.what, item.reqTime);
        EXPECT_EQ(0, answer.value("result", -1)) << item.what;
    }
    EXPECT_EQ("newer", Load(*c)["allData"][2]);
    // Time 1 is far behind slot 2 but is the first for slot 3, so it has to be stored.
    EXPECT_EQ(0, SaveAt(*c, 3, "another slot keeps its own order", 1)["result"]);

    // Another session's older save is refused, also once the server has
    // restarted: the order is kept with the slot.
    auto other = GuestClient("dev-order-2");
    ASSERT_EQ(0, SaveAt(*other, 2, "theirs", 5000)["result"]);
    RestartServer();
    auto again = GuestClient("dev-order");
    // 1999 is one below the 2000 stored with the slot. This client has a session of its own, so
    // the late save gets a nonzero result instead of the quiet 0 seen above.
    EXPECT_NE(0, SaveAt(*again, 2, "replayed after the restart", 1999).value("result", 0));
    EXPECT_EQ("newer", Load(*again)["allData"][2]);
}

}  // namespace
}  // namespace servertest
