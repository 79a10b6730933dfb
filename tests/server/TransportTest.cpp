/*
 * Drives a running server through ProtocolClient to check the transport layer: key requests,
 * sealing, size and time limits, and the tie between a session and its player. A client first
 * obtains a key, and GuestClient also gives it a player; later requests are sealed with that key.
 * Failures met before a request can be opened show up as HTTP statuses, while those found in the
 * opened text come back as HTTP 200 with an enciphered error. The tests rely on the limits that
 * the fixture sets in Configure.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ServerFixture.h"
#include "TransportJson.h"
#include "engine/crypto/CryptoPlugin.h"

namespace servertest {
namespace {

// Pins the limits that the cases below are measured against, so a change here must be matched in
// the bodies and timestamps they send.
class TransportTest : public ServerFixture {
protected:
    void Configure(server::ServerSettings& settings) override {
        // The oversized case sends 65 KiB, just above this limit.
        settings.maxBodyBytes = 64 * 1024;
        settings.cipherTimestampWindowSeconds = 300;
        // Only the existing switch of this name is changed; the others keep the values the fixture
        // gave them.
        for (auto& [name, value] : settings.switches) {
            if (name == "maintain_notice") value = "back soon";
        }
    }
};

TEST_F(TransportTest, SettingAnswersEverySwitchAsText) {
    auto client = NewClient();
    const Reply reply = client->GetSetting();
    ASSERT_EQ(200, reply.status);
    const nlohmann::json answer = reply.Json();
    for (const char* key : {"encypt", "in_review", "server_status", "maintain_notice", "old_ver", "invite_test",
                            "iap", "iap_ios", "iap_android", "openseason2"}) {
        ASSERT_TRUE(answer.contains(key)) << key;
        EXPECT_TRUE(answer[key].is_string()) << key;
    }
    EXPECT_EQ("1", answer["server_status"]);
    EXPECT_EQ("back soon", answer["maintain_notice"]);
}

TEST_F(TransportTest, KeyRequestGivesAFreshKey) {
    // Two clients are needed to show that keys differ between sessions and are not one key per
    // server.
    auto first = NewClient();
    auto second = NewClient();
    ASSERT_EQ(200, first->RequestKey());
    ASSERT_EQ(200, second->RequestKey());
    EXPECT_NE(*first->Key(), *second->Key());

    // Posted by hand to look at the answer itself, which RequestKey reduces to a status.
    const Reply raw = first->PostPlain("getCipher", first->KeyRequestBody(kTestNonce, Now()));
    ASSERT_EQ(200, raw.status);
    const nlohmann::json answer = raw.Json();
    EXPECT_EQ(0, answer["result"]);
    EXPECT_EQ(64u, answer["cipher"].get<std::string>().size());
}

TEST_F(TransportTest, KeyRequestRefusals) {
    auto client = NewClient();
    const std::string good = client->KeyRequestBody(kTestNonce, Now());
    std::string badSign = good;
    // The body ends in the sign, a quote and a brace, so the fourth character from the end lies
    // inside the sign. Choosing 'b' when it is already 'a' makes certain that the text changes.
    badSign[badSign.size() - 4] = badSign[badSign.size() - 4] == 'a' ? 'b' : 'a';
    struct Case {
        const char* what;
        std::string body;
        int status;
    };
    // A body that is not an object with the right fields and types gets 400; a well-formed one
    // with a wrong nonce, time or sign gets 403. The "sign of another timestamp" case joins the
    // sign of the good body to a timestamp one second later, which shows that the sign covers the
    // timestamp.
    const std::vector<Case> cases{
        {"bad sign", badSign, 403},
        {"old timestamp", client->KeyRequestBody(kTestNonce, Now() - 301), 403},
        {"future timestamp", client->KeyRequestBody(kTestNonce, Now() + 301), 403},
        {"wrong nonce", client->KeyRequestBody("OtherNonceLetters", Now()), 403},
        {"sign of another timestamp",
         "{\"nonce\":\"" + std::string(kTestNonce) + "\",\"timestamp\":" + std::to_string(Now() + 1) +
             good.substr(good.find(",\"sign\"")),
         403},
        {"not JSON", "nonce=abc", 400},
        {"empty", "", 400},
        {"missing sign", "{\"nonce\":\"" + std::string(kTestNonce) + "\",\"timestamp\":1}", 400},
        {"timestamp as text", "{\"nonce\":\"x\",\"timestamp\":\"1\",\"sign\":\"00\"}", 400},
        {"timestamp with fraction", "{\"nonce\":\"x\",\"timestamp\":1.5,\"sign\":\"00\"}", 400},
        {"array", "[1,2,3]", 400},
    };
    // One client serves all cases, so a refusal must not keep it from being accepted afterwards.
    for (const Case& c : cases) {
        EXPECT_EQ(c.status, client->PostPlain("getCipher", c.body).status) << c.what;
    }
    // Inside the window on both sides is still accepted.
    EXPECT_EQ(200, client->PostPlain("getCipher", client->KeyRequestBody(kTestNonce, Now() - 299)).status);
    // With a window of 300 seconds, 299 is one second inside and the 301 used above is one second
    // outside.
    EXPECT_EQ(200, client->PostPlain("getCipher", client->KeyRequestBody(kTestNonce, Now() + 299)).status);
}

TEST_F(TransportTest, AnswersAreFramedAsTheClientExpects) {
    auto client = GuestClient("device-framing");
    const std::string text = WriteTransportJson(PlayerRequest(*client));
    const Reply reply = client->PostText("reqTime", text);
    ASSERT_EQ(200, reply.status);
    ASSERT_TRUE(reply.opened);
    // The body on the wire is exactly 28 bytes longer than the opened text, so padding or a text
    // encoding added to the reply would break this equality.
    EXPECT_EQ(reply.text.size() + 28, reply.wireBytes);
    EXPECT_GT(reply.Json()["timeStamp"].get<std::int64_t>(), 0);
}

TEST_F(TransportTest, BodiesThatCannotBeAnsweredEncipheredGetAStatus) {
    auto client = GuestClient("device-status");
    const std::string request = WriteTransportJson(PlayerRequest(*client));
    // Kept as one sealed body so that the damaged variants differ from a valid request only in the
    // place under test, and so that it can be sent itself at the end.
    const std::string sealed = *engine::crypto::SealRequestText(*client->Key(), request);
    std::string damaged = sealed;
    // Flipping one bit of the last byte keeps the length valid, so the refusal comes from the
    // contents and not from the size check.
    damaged[damaged.size() - 1] = static_cast<char>(damaged.back() ^ 1);
    const std::string strangerKey = *engine::crypto::SealRequestText(engine::crypto::NewKey(), request);
    std::string swappedId = sealed;
    const auto otherId = engine::crypto::KeyIdOf(engine::crypto::NewKey());
    // The key id stands at the front of a sealed body. Overwriting it leaves the rest sealed with
    // the client's real key but names a key that no session holds.
    std::copy(otherId.begin(), otherId.end(), swappedId.begin());

    struct Case {
        const char* what;
        std::string body;
        int status;
    };
    // 400 means the body cannot be opened, 403 that its key belongs to no session, and 413 that it
    // exceeds the 64 KiB limit.
    const std::vector<Case> cases{
        {"empty", "", 400},
        {"shorter than the framing", sealed.substr(0, 71), 400},
        {"damaged", damaged, 400},
        {"unknown key", strangerKey, 403},
        {"key id of no session", swappedId, 403},
        {"over the size limit", std::string(65 * 1024, 'x'), 413},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.status, client->PostBody("reqTime", c.body).status) << c.what;
    }
    // The untouched body goes to an unknown endpoint first and must still be accepted by reqTime
    // afterwards. Since a session takes each request nonce once, this also shows that neither the
    // 404 nor the damaged copies used up the nonce.
    EXPECT_EQ(404, client->PostBody("noSuchEndpoint", sealed).status);
    // Nothing of that disturbed the session.
    EXPECT_EQ(200, client->PostBody("reqTime", sealed).status);
}

// Here the sealing is valid and only the text inside is bad, so the server knows the key and can
// encipher its refusal.
TEST_F(TransportTest, UnreadableRequestsAreRefusedEnciphered) {
    auto client = GuestClient("device-malformed");
    struct Case {
        const char* what;
        std::string text;
    };
    const std::string uid = std::to_string(client->uid);
    // 4294967297 is 2^32 + 1 and would become 1 if it were cut to 32 bits, so it has to be refused
    // rather than taken for another player's uid.
    const std::vector<Case> cases{
        {"not JSON", "uid=1"},
        {"empty text", ""},
        {"array", "[1]"},
        {"truncated", "{\"uid\":" + uid},
        {"missing uid", "{\"imei\":\"device-malformed\"}"},
        {"uid as text", "{\"uid\":\"" + uid + "\",\"imei\":\"device-malformed\"}"},
        {"uid beyond 32 bits", "{\"uid\":4294967297,\"imei\":\"device-malformed\"}"},
        {"missing imei", "{\"uid\":" + uid + "}"},
    };
    for (const Case& c : cases) {
        const Reply reply = client->PostText("getTarrowState", c.text);
        ASSERT_EQ(200, reply.status) << c.what;
        ASSERT_TRUE(reply.opened) << c.what;
        const nlohmann::json answer = reply.Json();
        // The default of 0 makes a missing field fail the check just as a success code would.
        EXPECT_NE(0, answer.value("result", 0)) << c.what;
        EXPECT_NE(0, answer.value("errcode", 0)) << c.what;
        EXPECT_TRUE(answer["msg"].is_string()) << c.what;
    }
}

TEST_F(TransportTest, ManyPlayersConnectingAtOnceAreAllServed) {
    auto c = GuestClient("device-crowd");
    constexpr int kConnections = 64;
    std::atomic<int> ready{0};
    std::atomic<int> served{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kConnections; ++i) {
        // The lambda captures by reference, so the counters and the shared client must outlive the
        // threads; the joins below ensure that.
        threads.emplace_back([&] {
            // Each thread has its own connection but uses the one session key, so the load falls
            // on a single session.
            ProtocolClient each(port_, kTestNonce, [this] { return Now(); });
            each.SetKey(*c->Key());
            // Sealed apart: a session takes each request nonce once.
            const std::string sealed =
                *engine::crypto::SealRequestText(*c->Key(), WriteTransportJson(PlayerRequest(*c)));
            // Threads wait here until all 64 have sealed their request, so that the posts start
            // close together instead of being spread out by the setup.
            ++ready;
            while (ready < kConnections) std::this_thread::yield();
            const Reply reply = each.PostBody("reqTime", sealed);
            // Successes are counted in an atomic and compared once on the test's own thread after
            // the joins.
            if (reply.status == 200 && reply.opened) ++served;
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(kConnections, served.load());
}

TEST_F(TransportTest, RequestsOfOneSessionCannotActForAnotherPlayer) {
    auto alice = GuestClient("device-alice");
    auto bob = GuestClient("device-bob");
    ASSERT_NE(alice->uid, bob->uid);

    // Everything except the uid stays Alice's, so the request is well formed and correctly sealed,
    // and only the uid disagrees with the session.
    nlohmann::ordered_json asBob = PlayerRequest(*alice);
    asBob["uid"] = bob->uid;
    for (const char* endpoint : {"reqTime", "getTarrowState", "reqData", "getGameTimeState"}) {
        nlohmann::ordered_json request = asBob;
        // Set on a per-endpoint copy, so the other endpoints do not receive a type.
        if (std::string(endpoint) == "reqData") request["type"] = -1;
        const nlohmann::json answer = alice->Call(endpoint, request);
        EXPECT_EQ(13, answer.value("result", -1)) << endpoint;
        EXPECT_FALSE(answer.contains("allData")) << endpoint;
    }

    // This session holds a valid key but has no player. Naming Alice's real uid and device must
    // not be enough to act for her.
    auto stranger = NewClient();
    ASSERT_EQ(200, stranger->RequestKey());
    nlohmann::ordered_json request;
    request["uid"] = alice->uid;
    request["imei"] = "device-alice";
    EXPECT_EQ(13, stranger->Call("reqTime", request).value("result", -1)) << "a session that never signed in";
}

}  // namespace
}  // namespace servertest
