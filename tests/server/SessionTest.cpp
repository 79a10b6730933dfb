/*
 * Checks how long sessions and unused keys live, that a sealed request works only once, and that
 * repeated refusals do not fill the log. Configure shortens the lifetimes, and the tests step just
 * past them with Advance instead of waiting. The statuses tell the refusals apart: 409 for a
 * repeated request, 403 for a key no longer known or a wrong nonce, 429 for too many waiting keys.
 */
#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "TransportJson.h"
#include "engine/base/LogSink.h"
#include "engine/crypto/MessageCipher.h"
#include "server/core/RefusalLog.h"

namespace servertest {
namespace {

class SessionTest : public ServerFixture {
protected:
    // Keys that have not signed in get 60 seconds, half the idle time of a signed-in session, so
    // one step of the clock can end the first kind and spare the second.
    void Configure(server::ServerSettings& settings) override {
        settings.sessionIdleSeconds = 120;
        settings.unsignedKeySeconds = 60;
        settings.unsignedKeysPerAddress = 3;
    }

    nlohmann::ordered_json SaveRequest(const ProtocolClient& c, const std::string& data, std::int64_t reqTime) const {
        nlohmann::ordered_json request = PlayerRequest(c);
        request["type"] = 4;
        request["data"] = data;
        request["req_time"] = reqTime;
        return request;
    }

    std::string SlotFour(ProtocolClient& c) {
        nlohmann::ordered_json request = PlayerRequest(c);
        request["type"] = -1;
        // The conversion to std::string throws if the slot does not hold a string, so a failed
        // load cannot pass as an empty slot.
        return c.Call("reqData", request)["allData"][4];
    }
};

TEST_F(SessionTest, ACapturedRequestPostedAgainIsRefused) {
    auto c = GuestClient("dev-replay");
    // Sealed by hand to keep the exact bytes for posting twice. Call seals its text afresh each
    // time, which is why the same heartbeat sent through Call is accepted later on.
    const std::string oldSave =
        *engine::crypto::SealRequestText(*c->Key(), WriteTransportJson(SaveRequest(*c, "old", 100)));
    const std::string heartbeat =
        *engine::crypto::SealRequestText(*c->Key(), WriteTransportJson(PlayerRequest(*c)));
    ASSERT_EQ(200, c->PostBody("saveData", oldSave).status);
    ASSERT_EQ(200, c->PostBody("reqTime", heartbeat).status);
    ASSERT_EQ(0, c->Call("saveData", SaveRequest(*c, "new", 200))["result"]);

    // Posted again later by someone without the key.
    EXPECT_EQ(409, c->PostBody("saveData", oldSave).status);
    EXPECT_EQ(409, c->PostBody("reqTime", heartbeat).status);
    EXPECT_EQ("new", SlotFour(*c));
    // The session itself goes on.
    EXPECT_EQ(0, c->Call("reqTime", PlayerRequest(*c))["result"]);
}

TEST_F(SessionTest, AnUnusedSessionExpiresAndAUsedOneLives) {
    auto c = GuestClient("dev-idle");
    for (int i = 0; i < 3; ++i) {
        // Three steps of 100 make 300 seconds, well past the idle limit of 120, so the session
        // lives only if each request starts the count again.
        Advance(100);
        ASSERT_EQ(0, c->Call("reqTime", PlayerRequest(*c)).value("result", -1)) << "used every 100 s";
    }
    // One second over the limit, counted from the last heartbeat.
    Advance(121);
    EXPECT_EQ(403, c->Post("reqTime", PlayerRequest(*c)).status);
    // The player signs in again on a new key and finds everything.
    auto again = GuestClient("dev-idle");
    EXPECT_EQ(c->uid, again->uid);
}

TEST_F(SessionTest, KeysThatNeverSignInExpireAndAreCappedPerAddress) {
    engine::LogCapture log;
    std::vector<std::unique_ptr<ProtocolClient>> waiting;
    for (int i = 0; i < 3; ++i) {
        waiting.push_back(NewClient());
        ASSERT_EQ(200, waiting.back()->RequestKey());
    }
    EXPECT_EQ(429, NewClient()->RequestKey()) << "a fourth key waiting for a sign-in";
    // A key that signs in no longer counts against the address.
    ASSERT_GT(waiting.back()->SignInGuest("dev-capped"), 0);
    EXPECT_EQ(200, NewClient()->RequestKey());

    // With three keys waiting again, another request would get 429; after 61 seconds they have run
    // out and it succeeds.
    Advance(61);
    EXPECT_EQ(200, NewClient()->RequestKey()) << "the waiting keys expired";
    nlohmann::ordered_json request;
    request["uid"] = 0;
    request["imei"] = "dev-late";
    EXPECT_EQ(403, waiting.front()->Post("reqTime", request).status) << "an expired key is unknown";
    // The same 61 seconds are within the idle limit of 120 that holds for a signed-in key.
    EXPECT_EQ(0, waiting.back()->Call("reqTime", PlayerRequest(*waiting.back()))["result"]) << "signed in";
}

TEST_F(SessionTest, AFloodOfRefusalsLeavesAFewLogLines) {
    // The limit belongs to a single instance shared by the whole process. Ten minutes keep all 200
    // refusals inside one period even on a slow machine, and the shorter period is set again at
    // the end.
    server::RefusalLog::Instance().SetLimit(20, std::chrono::minutes(10));
    engine::LogCapture log;
    auto c = NewClient();
    for (int i = 0; i < 200; ++i) {
        // The body is signed correctly and carries the current time, so the wrong nonce is the
        // only reason for the refusal.
        ASSERT_EQ(403, c->PostPlain("getCipher", c->KeyRequestBody("WrongNonceLetters", Now())).status);
    }
    EXPECT_GT(log.Count("getCipher refused"), 0u);
    EXPECT_EQ(20u, log.Count("getCipher refused"));
    server::RefusalLog::Instance().SetLimit(20, std::chrono::seconds(10));
}

}  // namespace
}  // namespace servertest
