/*
 * Exercises the client's enciphered request path, from a call on ServerManager to the text its
 * callback gets. With no key held the client first fetches one, then enciphers the request, posts
 * it and deciphers the answer. Some tests run this against the real game server, others against a
 * scripted peer that returns chosen statuses and bodies. The outcome shows in the text handed over
 * (an answer, "retry" or nothing), in the count of network errors, and in the static key, which is
 * kept, replaced or dropped.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "OnlineTest.h"
#include "ScriptedPeer.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/crypto/CipherKey.h"
#include "engine/crypto/MessageCipher.h"
#include "engine/io/CredentialStore.h"
#include "engine/json/JsonAccess.h"
#include "engine/net/HttpClient.h"

namespace onlinetest {
namespace {

// Adds one blocking round trip to the shared online fixture, so that a test can treat the
// coroutine transport as a plain call.
class TransportTest : public OnlineTest {
protected:
    // Sends a text through the transport and waits for what the callback gets.
    std::optional<std::string> Exchange(const std::string& text, const std::string& endpoint) {
        std::optional<std::string> received;
        Server().StartCoroutine(
            Server().SendAndRecv(text, endpoint, [&received](const std::string& answer) { received = answer; }));
        // Without an answer the test is marked failed but goes on, and the caller gets an empty
        // optional. That differs from an empty text, which is a real outcome of the transport.
        EXPECT_TRUE(Pump([&received] { return received.has_value(); })) << endpoint << ": no answer";
        return received;
    }

    // The server side holds keys as CipherKey and the client as a byte vector; this copy makes the
    // two comparable.
    static std::vector<std::uint8_t> KeyBytes(const engine::crypto::CipherKey& key) {
        return {key.begin(), key.end()};
    }
};

// {"uid":0,"imei":"xx..."} padded to exactly the given length.
std::string RequestOfLength(std::size_t length) {
    // Head and tail take 17 and 2 characters, so a length of 100 gets 81 fillers. A length below
    // 19 would wrap the unsigned subtraction.
    const std::string head = R"({"uid":0,"imei":")";
    const std::string tail = R"("})";
    return head + std::string(length - head.size() - tail.size(), 'x') + tail;
}

TEST_F(TransportTest, AHundredCharacterRequestTravelsAsExactly172Bytes) {
    // The server refuses bodies above its limit with 413: a limit of 172
    // takes the request, a limit of 171 refuses it.
    settings_.maxBodyBytes = 172;
    StartServer();
    const std::string request = RequestOfLength(100);
    ASSERT_EQ(100u, request.size());
    const std::optional<std::string> accepted = Exchange(request, "reqTime");
    ASSERT_TRUE(accepted);
    // An answer in the endpoint's own JSON shows that the body got past the size limit; a refusal
    // would have given "retry".
    EXPECT_NE(std::string::npos, accepted->find("\"result\":13")) << *accepted;

    settings_.maxBodyBytes = 171;
    RestartServer();
    EXPECT_EQ("retry", Exchange(request, "reqTime"));
}

TEST_F(TransportTest, A128ByteAnswerIsDecipheredIntoExactly100BytesAndHandedOverWhole) {
    ScriptedPeer peer;
    UseHost(peer.Host());
    std::string answer = R"({"result":0,"text":")";
    // The zero byte is appended as a character, because a literal holding it would end there when
    // converted to a string. It checks that the answer is not cut at the first zero.
    answer += std::string("before") + '\0' + "after";
    // The text so far has 32 characters, so 66 fillers and the two closing characters make 100.
    answer += std::string(100 - answer.size() - 2, 'a') + "\"}";
    ASSERT_EQ(100u, answer.size());
    // Sealing adds 28 bytes to the text, which is how 100 becomes 128.
    const std::string sealed = engine::crypto::SealAnswerText(peer.Key(), answer);
    ASSERT_EQ(128u, sealed.size());
    peer.AnswerRequests({200, sealed});

    EXPECT_EQ(answer, Exchange(RequestOfLength(100), "reqTime"));
    EXPECT_EQ(std::vector<std::size_t>{172}, peer.RequestSizes());
}

TEST_F(TransportTest, AnAnswerIsDecodedAsUtf8WithEachStrayByteReplaced) {
    ScriptedPeer peer;
    UseHost(peer.Host());
    // U+FFFD, the Unicode replacement character, in its three UTF-8 bytes.
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        std::string sent;
        std::string handedOver;
    };
    // The first row is valid text with sequences of two, three and four bytes and must pass
    // unchanged. In the others the count matters: a malformed sequence gives one replacement for
    // each of its bytes, so the two bytes of a cut sequence become two characters, not one.
    const Case cases[] = {
        {"caf\xC3\xA9 \xE6\x9C\xA8 \xF0\x9F\xAA\xB5", "caf\xC3\xA9 \xE6\x9C\xA8 \xF0\x9F\xAA\xB5"},
        {"a\xFFz", "a" + replacement + "z"},
        {"\x80", replacement},                                   // a continuation byte alone
        {"\xC0\xAF", replacement + replacement},                // an overlong slash
        {"\xED\xA0\x80", replacement + replacement + replacement},  // an encoded surrogate
        {"cut \xE6\x9C", "cut " + replacement + replacement},   // a sequence cut short at the end
    };
    for (const Case& c : cases) {
        peer.AnswerRequestsSealed(R"({"result":0,"msg":")" + c.sent + R"("})");
        EXPECT_EQ(R"({"result":0,"msg":")" + c.handedOver + R"("})", Exchange(RequestOfLength(40), "reqTime"));
    }
}

TEST_F(TransportTest, ASavedAnswerWithAStrayByteInAnotherMemberStillReportsSaved) {
    ScriptedPeer peer;
    UseHost(peer.Host());
    // The stray byte sits in "msg" while success is read from "result": bad text in one member
    // must not turn a completed save into a failure.
    peer.AnswerRequestsSealed("{\"result\":0,\"msg\":\"saved \xFF\"}");
    Server().UID = 7;
    std::optional<bool> saved;
    Server().SaveData(0, "{}", [&saved](bool ok) { saved = ok; });
    ASSERT_TRUE(Pump([&saved] { return saved.has_value(); }));
    EXPECT_EQ(true, saved);
}

TEST_F(TransportTest, ASessionThatExpiresUnderARunningClientIsReplacedByTheNextSignIn) {
    settings_.sessionIdleSeconds = 60;
    StartServer();
    const int uid = SignInGuest();
    ASSERT_GT(uid, 0);
    ASSERT_TRUE(ServerManager::cipher);
    // A copy, because the static key is emptied further down and the comparison at the end still
    // needs the old value.
    const std::vector<std::uint8_t> firstKey = *ServerManager::cipher;

    // One second beyond the idle limit of 60, so the server has forgotten the session while the
    // client still holds its key.
    serverClockAhead_ += 61;
    const std::string heartbeat = R"({"uid":)" + std::to_string(uid) + R"(,"imei":"x"})";
    EXPECT_EQ("retry", Exchange(heartbeat, "reqTime")) << "the server no longer knows the key";
    EXPECT_EQ(1, networkErrors_) << "the network-error box";
    EXPECT_FALSE(ServerManager::cipher) << "the key is dropped";

    // After the box and the restart, the boot screen signs in again.
    EXPECT_EQ(uid, SignInGuest());
    ASSERT_TRUE(ServerManager::cipher);
    EXPECT_NE(firstKey, *ServerManager::cipher);
    // One key for each sign-in. The refused heartbeat in between did not fetch one by itself, it
    // only dropped the old one.
    EXPECT_EQ(2u, storage_->IssuedKeys().size());
    const std::optional<std::string> answer = Exchange(heartbeat, "reqTime");
    ASSERT_TRUE(answer);
    EXPECT_NE(std::string::npos, answer->find("\"result\":0")) << *answer;
}

// The server stops and starts again on the same port and database: its
// sessions are gone, so the client's next request gets the network-error box
// and "retry", and the key goes; the next sign-in finds the same player.
TEST_F(TransportTest, AServerRestartedOnItsPortAndDatabaseEndsTheSessionWithTheNetworkErrorBox) {
    StartServer();
    const int uid = SignInGuest();
    ASSERT_GT(uid, 0);
    ASSERT_TRUE(ServerManager::cipher);
    const std::vector<std::uint8_t> firstKey = *ServerManager::cipher;

    // Remembered before the stop and then requested explicitly, so that the new server answers at
    // the address the client already uses.
    const int port = port_;
    StopServer();
    settings_.port = port;
    StartServer();
    ASSERT_EQ(port, port_);
    const std::string heartbeat = R"({"uid":)" + std::to_string(uid) + R"(,"imei":"x"})";
    EXPECT_EQ("retry", Exchange(heartbeat, "reqTime"));
    EXPECT_EQ(1, networkErrors_) << "the network-error box, once";
    EXPECT_FALSE(ServerManager::cipher) << "the key is dropped";

    EXPECT_EQ(uid, SignInGuest()) << "the same player from the same database";
    ASSERT_TRUE(ServerManager::cipher);
    EXPECT_NE(firstKey, *ServerManager::cipher);
    // Still the one error from the refused heartbeat: signing in again with no key held is an
    // ordinary key fetch.
    EXPECT_EQ(1, networkErrors_);
}

TEST_F(TransportTest, TheGuestSecretIsMadeOnceAndKeptInTheCredentialStore) {
    // The first call makes the secret and stores it, and the second must return the same one. It
    // must also differ from the device's IMEI value, which is sent beside it at sign-in.
    const std::string secret = ServerManager::GuestSecret();
    EXPECT_GE(secret.size(), 32u);
    EXPECT_NE(GameSetting::IMEI(), secret);
    EXPECT_EQ(secret, ServerManager::GuestSecret());
    EXPECT_EQ(secret, engine::CredentialStore::Default().Get("GuestSecret"));
}

TEST_F(TransportTest, TheFirstRequestFetchesAKeyAndLaterOnesReuseIt) {
    StartServer();
    engine::LogCapture log;
    const std::string keyAddress = "http://127.0.0.1:" + std::to_string(port_) + "/getCipher";
    ASSERT_TRUE(Exchange(RequestOfLength(40), "reqTime"));
    ASSERT_TRUE(ServerManager::cipher);
    // The fetch is counted by its address in the log. The count must still be one after the second
    // exchange, which finds the key already held.
    EXPECT_EQ(1u, log.Count(keyAddress));
    ASSERT_TRUE(Exchange(RequestOfLength(40), "reqTime"));
    EXPECT_EQ(1u, storage_->IssuedKeys().size());
    EXPECT_EQ(1u, log.Count(keyAddress));
    EXPECT_EQ(0, networkErrors_);
}

TEST_F(TransportTest, TwoRequestsBeforeAnyKeyFetchTwoKeysAndEachIsAnsweredWithItsOwn) {
    StartServer();
    // The first key issued is answered last, and the request that goes out
    // with the second key is answered only after that: the client then holds
    // the first key while the answer sealed with the second one arrives.
    storage_->HoldNextKeyIssue();
    storage_->HoldNextRequest();
    std::optional<std::string> first;
    std::optional<std::string> second;
    // Both calls start while no key is held, so each fetches its own. The first stays waiting for
    // its key, and the second goes on to the point where its request is held.
    Server().ChannelAuthLogin(2, "", "", GameSetting::IMEI(), ServerManager::GuestSecret(),
                              [&first](const std::string& t) { first = t; });
    Server().ChannelAuthLogin(2, "", "", GameSetting::IMEI(), ServerManager::GuestSecret(),
                              [&second](const std::string& t) { second = t; });

    // Only the second call can have sent a request by now, since the first has no key yet. Keys
    // are listed in order of issue, so that request must carry the id of issued[1].
    ASSERT_TRUE(Pump([this] { return storage_->RequestKeyIds().size() == 1; }));
    const std::vector<engine::crypto::CipherKey> issued = storage_->IssuedKeys();
    ASSERT_EQ(2u, issued.size());
    ASSERT_TRUE(ServerManager::cipher);
    EXPECT_EQ(KeyBytes(issued[1]), *ServerManager::cipher);
    EXPECT_EQ(engine::crypto::KeyIdOf(issued[1]), storage_->RequestKeyIds()[0]);

    // The first call now gets its key, which overwrites the second one in the static field, and
    // its request is answered while the other is still held.
    storage_->ReleaseKeyIssue();
    ASSERT_TRUE(Pump([&] { return first.has_value() || second.has_value(); }));
    EXPECT_EQ(KeyBytes(issued[0]), *ServerManager::cipher) << "the key stored last is kept";

    // This answer is sealed with issued[1] while the client holds issued[0]. It opens only if each
    // call deciphers with the key its own request was sent with, not with the one held on arrival.
    storage_->ReleaseRequest();
    ASSERT_TRUE(Pump([&] { return first.has_value() && second.has_value(); }));
    EXPECT_NE(std::string::npos, first->find("\"errcode\":0")) << *first;
    EXPECT_NE(std::string::npos, second->find("\"errcode\":0")) << *second;

    const auto signedIn = engine::json::Parse(*first);
    ASSERT_TRUE(signedIn);
    // The time request below goes out for the signed-in player. It shows which key later requests
    // take: the one stored last, without a third fetch.
    Server().UID = engine::json::GetInt32(*signedIn, "uid").value_or(0);
    bool ticked = false;
    Server().ReqTime([&ticked] { ticked = true; });
    ASSERT_TRUE(Pump([&ticked] { return ticked; }));
    EXPECT_EQ(engine::crypto::KeyIdOf(issued[0]), storage_->RequestKeyIds().back());
    EXPECT_EQ(2u, storage_->IssuedKeys().size());
}

// One way for the key request to go wrong: the HTTP status and body the peer gives in place of a
// usable key.
struct KeyFailure {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores
    // and must differ from the other rows.
    const char* name;
    int status;
    std::string body;
};

class KeyRequestFailure : public TransportTest, public ::testing::WithParamInterface<KeyFailure> {};

TEST_P(KeyRequestFailure, GivesTheEmptyTextAndCallsTheNetworkErrorHookOnce) {
    ScriptedPeer peer;
    UseHost(peer.Host());
    peer.AnswerKeyRequest({GetParam().status, GetParam().body});
    engine::LogCapture log;
    // A failed key fetch hands over the empty text, unlike a refused game request, which gives
    // "retry".
    EXPECT_EQ("", Exchange(RequestOfLength(40), "reqTime"));
    EXPECT_EQ(1, networkErrors_);
    EXPECT_EQ(Doc(ServerManager::kNetworkErrorDoc), lastNetworkError_);
    EXPECT_FALSE(ServerManager::cipher);
    EXPECT_TRUE(peer.RequestSizes().empty()) << "nothing is sent without a key";
    // The line carries the HTTP status even when the body was at fault, so the rows with an
    // unusable body expect 200 in it.
    EXPECT_TRUE(log.Contains("request cipher error, server returned status code: " +
                             std::to_string(GetParam().status)));
}

// The first three rows fail by their status. The others arrive with 200 and fail step by step: no
// JSON, no "cipher" member, letters outside hex, an odd number of digits, and valid hex that gives
// two bytes, too few for a key.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyRequestFailure,
    ::testing::Values(KeyFailure{"Status500", 500, "boom"}, KeyFailure{"Status403", 403, ""},
                      KeyFailure{"Status302", 302, ""}, KeyFailure{"NotJson", 200, "not json"},
                      KeyFailure{"NoKey", 200, R"({"result":0})"},
                      KeyFailure{"KeyNotHex", 200, R"({"result":0,"cipher":"zz"})"},
                      KeyFailure{"OddLength", 200, R"({"result":0,"cipher":"abc"})"},
                      KeyFailure{"KeyOfAnotherSize", 200, R"({"result":0,"cipher":"00ff"})"}),
    [](const ::testing::TestParamInfo<KeyFailure>& test) { return std::string(test.param.name); });

TEST_F(TransportTest, AFailedKeyRequestKeepsTheKeyThatWasHeld) {
    ScriptedPeer peer;
    UseHost(peer.Host());
    peer.AnswerKeyRequest({500, ""});
    const std::vector<std::uint8_t> held(32, 7);
    ServerManager::cipher = held;
    bool failed = false;
    // RequestCipher is started directly, because an exchange would use the held key and never ask
    // for another.
    Server().StartCoroutine(Server().RequestCipher([&failed] { failed = true; }));
    ASSERT_TRUE(Pump([&failed] { return failed; }));
    EXPECT_EQ(held, ServerManager::cipher);
}

TEST_F(TransportTest, TheKeyIsTakenInEitherLetterCase) {
    ScriptedPeer peer;
    UseHost(peer.Host());
    std::string hex = engine::crypto::ToHex(peer.Key());
    for (char& c : hex) {
        // Digits stay as they are and letters are shifted, so 'b' becomes 'B'. The peer seals with
        // its own key, so the answer opens only if the upper-case text was decoded to the same
        // bytes.
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    }
    peer.AnswerKeyRequest({200, R"({"result":0,"cipher":")" + hex + R"("})"});
    peer.AnswerRequestsSealed(R"({"result":0})");
    EXPECT_EQ(R"({"result":0})", Exchange(RequestOfLength(40), "reqTime"));
}

TEST_F(TransportTest, TheRealServersRefusalsGiveRetry) {
    StartServer();
    // 404: no such endpoint.
    EXPECT_EQ("retry", Exchange(RequestOfLength(40), "noSuchEndpoint"));
    EXPECT_EQ(1, networkErrors_);
    // 403: a key the server never issued.
    ServerManager::cipher = KeyBytes(engine::crypto::NewKey());
    EXPECT_EQ("retry", Exchange(RequestOfLength(40), "reqTime"));
    EXPECT_EQ(2, networkErrors_);
    EXPECT_EQ(Doc(ServerManager::kNetworkErrorDoc), lastNetworkError_);
}

TEST_F(TransportTest, ANetworkErrorGivesRetry) {
    std::string host;
    {
        // Leaving the block destroys the peer, which leaves an address where nobody listens any
        // more.
        ScriptedPeer gone;
        host = gone.Host();
    }
    UseHost(host);
    // With a key already held, the game request itself is what fails. Without one the key fetch
    // would fail first and give the empty text instead of "retry".
    ServerManager::cipher = std::vector<std::uint8_t>(32, 1);
    engine::LogCapture log;
    EXPECT_EQ("retry", Exchange(RequestOfLength(40), "reqTime"));
    EXPECT_EQ(1, networkErrors_);
    EXPECT_TRUE(log.Contains("send msg error, server return : "));
}

// One way for a game answer to be unusable: what the peer sends, whether the network-error hook
// must run, and a piece of the expected log line.
struct AnswerFailure {
    const char* name;
    int status;
    std::string body;  // "*" stands for 128 bytes that no key opens
    bool hook;
    const char* line;
};

class GameAnswerFailure : public TransportTest, public ::testing::WithParamInterface<AnswerFailure> {};

TEST_P(GameAnswerFailure, GivesTheEmptyText) {
    const AnswerFailure& c = GetParam();
    ScriptedPeer peer;
    UseHost(peer.Host());
    // 128 bytes are long enough for the framing, so this row gets past the length check that stops
    // "short" and fails at the deciphering itself.
    peer.AnswerRequests({c.status, c.body == "*" ? std::string(128, 'q') : c.body});
    engine::LogCapture log;
    EXPECT_EQ("", Exchange(RequestOfLength(40), "reqTime"));
    EXPECT_EQ(c.hook ? 1 : 0, networkErrors_);
    EXPECT_TRUE(log.Contains(c.line)) << c.line;
}

// A status the client does not accept calls the hook. An answer with 200 that cannot be deciphered
// is only logged, and all of them hand over the empty text.
INSTANTIATE_TEST_SUITE_P(
    Table, GameAnswerFailure,
    ::testing::Values(
        AnswerFailure{"Status204", 204, "", true, "send msg error, server returned status code: 204"},
        AnswerFailure{"Status302", 302, "", true, "send msg error, server returned status code: 302"},
        AnswerFailure{"BodyShorterThanTheFraming", 200, "short", false, "decryptMsg error, returned "},
        AnswerFailure{"EmptyBody", 200, "", false, "decryptMsg error, returned "},
        AnswerFailure{"ForgedBody", 200, "*", false, "decryptMsg error, returned "}),
    [](const ::testing::TestParamInfo<AnswerFailure>& test) { return std::string(test.param.name); });

TEST_F(TransportTest, AKeyTheCipherCannotUseFailsToEncipherWithoutTheHook) {
    ScriptedPeer peer;
    UseHost(peer.Host());
    // Half the 32 bytes used for keys elsewhere here. The failure comes before anything is sent,
    // so the peer sees no request and no network error is reported.
    ServerManager::cipher = std::vector<std::uint8_t>(16, 1);
    engine::LogCapture log;
    EXPECT_EQ("", Exchange(RequestOfLength(40), "reqTime"));
    EXPECT_EQ(0, networkErrors_);
    EXPECT_TRUE(log.Contains("encryptMsg error, returned "));
    EXPECT_TRUE(peer.RequestSizes().empty());
}

TEST_F(TransportTest, ADestroyedServerManagerNeverCallsBack) {
    StartServer();
    Server().UID = 5;
    bool called = false;
    Server().ReqTime([&called] { called = true; });
    Server().SaveData(0, "{}", [&called](bool) { called = true; });
    // Both requests are still under way. The object is gone after the next frame, and Settle then
    // gives late answers time to arrive and be ignored.
    engine::Destroy(server_->gameObject());
    app_->Step();
    ASSERT_FALSE(server_);
    Settle();
    EXPECT_FALSE(called);
}

TEST_F(TransportTest, TheKeySurvivesTheServerManager) {
    StartServer();
    ASSERT_TRUE(Exchange(RequestOfLength(40), "reqTime"));
    engine::Destroy(server_->gameObject());
    app_->Step();
    // The key is a static member and not part of the component, so the new instance goes on with
    // it and the server issues no second one.
    server_ = engine::GameObject::Create("Main again")->AddComponent<ServerManager>();
    ASSERT_EQ(server_.Get(), ServerManager::Instance());
    ASSERT_TRUE(Exchange(RequestOfLength(40), "reqTime"));
    EXPECT_EQ(1u, storage_->IssuedKeys().size());
}

TEST_F(TransportTest, TheSwitchesComeFromThePlainSettingRequest) {
    StartServer();
    engine::LogCapture log;
    std::optional<getSettingRsp> switches;
    Server().ReqSetting([&switches](const getSettingRsp& answer) { switches = answer; });
    ASSERT_TRUE(Pump([&switches] { return switches.has_value(); }));
    EXPECT_EQ("1", switches->server_status);
    EXPECT_EQ("0", switches->old_ver);
    EXPECT_EQ("1", switches->openseason2);
    // The answer is kept on the manager as well as passed to the callback.
    EXPECT_EQ("1", Server().SwitchRsp.server_status);
    EXPECT_TRUE(log.Contains(gameSetting_->AppUUID()));
    EXPECT_FALSE(ServerManager::cipher) << "the switches need no key";
}

TEST_F(TransportTest, FailedSwitchesCallTheHookAndNotTheCallback) {
    ScriptedPeer peer;
    UseHost(peer.Host());
    // The second answer is valid JSON with a good status, but an array where an object is needed;
    // it must count as a failure too.
    for (const PeerAnswer& answer : {PeerAnswer{500, "down"}, PeerAnswer{200, "[1,2]"}}) {
        peer.AnswerRequests(answer);
        // The count runs on across the two rounds, so each one waits for a rise above its own
        // starting value.
        const int before = networkErrors_;
        bool called = false;
        Server().ReqSetting([&called](const getSettingRsp&) { called = true; });
        ASSERT_TRUE(Pump([&] { return networkErrors_ > before; })) << answer.status;
        Settle();
        EXPECT_FALSE(called) << answer.status;
    }
}

}  // namespace
}  // namespace onlinetest
