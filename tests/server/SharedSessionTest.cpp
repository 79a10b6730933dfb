// Two game servers on one PostgreSQL database, on one clock: a key issued by
// one is a session on both, and what one sees of it the other sees too.
#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "StorageKind.h"
#include "TransportJson.h"
#include "engine/crypto/MessageCipher.h"
#include "server/storage/PostgresConnection.h"

namespace servertest {
namespace {

// Runs a second server beside the one ServerFixture provides, built from the same settings_ and
// reading the same now_, so that Advance moves time for both. A test picks the server by setting
// the client's port: port_ for the fixture's own, OtherPort() for the second.
class SharedSessionTest : public ServerFixture {
protected:
    void SetUp() override {
        // Storage kept in one server's own file would have nothing to share, so the whole suite is
        // skipped unless the tests run on PostgreSQL.
        if (TestStorageKind() != StorageKind::Postgres) GTEST_SKIP() << "for the shared database only";
        ServerFixture::SetUp();
        // A skip or a fatal failure inside the base SetUp only returns from that function. Without
        // this check the second server would be made from a half-prepared fixture.
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        other_ = server::MakeGameServer(settings_, error, [this] { return now_.load(); });
        ASSERT_TRUE(other_) << error;
        ASSERT_TRUE(other_->Start(error)) << error;
    }
    void TearDown() override {
        // TearDown also runs after a skipped or failed SetUp, when other_ may still be null. The
        // second server goes before the base teardown, while everything the base fixture holds is
        // still there.
        if (other_) other_->Stop();
        other_.reset();
        ServerFixture::TearDown();
    }
    void Configure(server::ServerSettings& settings) override {
        // The tests below step just under or over these limits: 100 s and 121 s against the idle
        // limit, 61 s against the unsigned one, and a fourth key against three.
        settings.sessionIdleSeconds = 120;
        settings.unsignedKeySeconds = 60;
        settings.unsignedKeysPerAddress = 3;
    }

    int OtherPort() const { return other_->Port(); }

    // Type 4 is the slot that SlotFour reads back. The req_time is left to the caller, since a
    // later save has to carry a higher one.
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
        return c.Call("reqData", request)["allData"][4];
    }

    std::unique_ptr<server::GameServer> other_;
};

TEST_F(SharedSessionTest, AKeyIssuedByOneServerIsServedByTheOther) {
    auto c = GuestClient("dev-moves");
    ASSERT_EQ(0, c->Call("saveData", SaveRequest(*c, "on the first", 1))["result"]);
    c->SetPort(OtherPort());
    // The default of -1 makes an answer without a "result" fail the check instead of passing as
    // success.
    EXPECT_EQ(0, c->Call("reqTime", PlayerRequest(*c)).value("result", -1));
    EXPECT_EQ("on the first", SlotFour(*c));
    ASSERT_EQ(0, c->Call("saveData", SaveRequest(*c, "on the second", 2))["result"]);
    // Back on the first server, the slot must show what the second one saved. A copy of the
    // session or slot kept in the first server's memory would still say "on the first".
    c->SetPort(port_);
    EXPECT_EQ("on the second", SlotFour(*c));
}

TEST_F(SharedSessionTest, ARequestServedByOneServerIsRefusedByBoth) {
    auto c = GuestClient("dev-replay");
    struct Case {
        const char* what;
        int servedBy;
        int replayedTo;
    };
    const Case cases[] = {
        {"served by the first, replayed to the second", port_, OtherPort()},
        {"served by the second, replayed to the first", OtherPort(), port_},
        {"served by the second, replayed to it", OtherPort(), OtherPort()},
    };
    std::int64_t reqTime = 100;
    for (const Case& item : cases) {
        // The request is sealed once and the same text is posted twice, so the second post is an
        // exact replay. The req_time goes up for each case (101, 102, 103), so that no first post
        // looks older than the save before it.
        const std::string captured =
            *engine::crypto::SealRequestText(*c->Key(), WriteTransportJson(SaveRequest(*c, item.what, ++reqTime)));
        c->SetPort(item.servedBy);
        ASSERT_EQ(200, c->PostBody("saveData", captured).status) << item.what;
        c->SetPort(item.replayedTo);
        // The replay must get 409 even from a server that has not seen the request itself, which
        // works only if the record of served requests is shared.
        EXPECT_EQ(409, c->PostBody("saveData", captured).status) << item.what;
    }
    // The session itself goes on, on either.
    for (int port : {port_, OtherPort()}) {
        c->SetPort(port);
        EXPECT_EQ(0, c->Call("reqTime", PlayerRequest(*c)).value("result", -1)) << port;
    }
}

TEST_F(SharedSessionTest, UseOnEitherKeepsTheSessionAndSilenceEndsItOnBoth) {
    auto c = GuestClient("dev-idle");
    // The rounds alternate, so each server alone sees a use only every 200 s, over the 120 s
    // limit. The session lives through all 400 s only if a use on one server also counts on the
    // other.
    for (int round = 0; round < 4; ++round) {
        Advance(100);
        c->SetPort(round % 2 == 0 ? OtherPort() : port_);
        ASSERT_EQ(0, c->Call("reqTime", PlayerRequest(*c)).value("result", -1)) << "used every 100 s, round " << round;
    }
    // One second past the idle limit since the last use, which was on the first server. Both must
    // now refuse the key.
    Advance(121);
    for (int port : {port_, OtherPort()}) {
        c->SetPort(port);
        EXPECT_EQ(403, c->Post("reqTime", PlayerRequest(*c)).status) << port;
    }
}

TEST_F(SharedSessionTest, KeysWaitingForASignInAreCountedAndExpireAcrossServers) {
    std::vector<std::unique_ptr<ProtocolClient>> waiting;
    // The first server issues two keys and the second one, so neither reaches the limit of three
    // by its own count. The 429 that follows on both shows that they count together.
    for (int port : {port_, OtherPort(), port_}) {
        waiting.push_back(NewClient());
        waiting.back()->SetPort(port);
        ASSERT_EQ(200, waiting.back()->RequestKey());
    }
    for (int port : {port_, OtherPort()}) {
        auto fourth = NewClient();
        fourth->SetPort(port);
        EXPECT_EQ(429, fourth->RequestKey()) << "a fourth key waiting for a sign-in, on " << port;
    }
    // Signed in on the other server, the first key no longer counts.
    waiting.front()->SetPort(OtherPort());
    // Signing in takes this key out of the waiting count, which drops from three to two and leaves
    // room for one more on the next line.
    ASSERT_GT(waiting.front()->SignInGuest("dev-waiting"), 0);
    EXPECT_EQ(200, NewClient()->RequestKey());

    // With 61 s gone, the unsigned limit of 60 s has passed but the idle limit of 120 s has not.
    // So the last key, never signed in, is refused, while the first, signed in, still works.
    Advance(61);
    // This key came from the first server and is tried on the second, so the expiry is checked
    // away from where the key was issued.
    waiting.back()->SetPort(OtherPort());
    nlohmann::ordered_json request;
    request["uid"] = 0;
    EXPECT_EQ(403, waiting.back()->Post("reqTime", request).status) << "an unsigned key expired on both";
    EXPECT_EQ(0, waiting.front()->Call("reqTime", PlayerRequest(*waiting.front())).value("result", -1));
}

TEST_F(SharedSessionTest, AKeySignedInAgainAsAnotherPlayerIsThatPlayersOnBoth) {
    auto c = GuestClient("dev-first");
    const std::int32_t first = c->uid;
    c->SetPort(OtherPort());
    // The same client signs in again with its key, this time through the second server, and c->uid
    // changes to the new player.
    ASSERT_GT(c->SignInGuest("dev-second"), 0);
    ASSERT_NE(first, c->uid);
    c->SetPort(port_);
    EXPECT_EQ(0, c->Call("reqTime", PlayerRequest(*c)).value("result", -1));
    nlohmann::ordered_json asFirst = SaveRequest(*c, "as the first player", 1);
    // The request is built for the second player and then given the first player's uid and device,
    // as if the key still belonged to the first.
    asFirst["uid"] = first;
    asFirst["imei"] = "dev-first";
    // Here the default is 0, so that an answer without a "result" fails the check, the reverse of
    // the -1 used where success is expected.
    EXPECT_NE(0, c->Call("saveData", asFirst).value("result", 0)) << "the key is no longer the first player's";
}

TEST_F(SharedSessionTest, TheDatabaseHoldsTheKeysOnlyEnciphered) {
    auto c = GuestClient("dev-sealed");
    server::PgConnection db(settings_.postgresConnection);
    // The table is read directly, past the server. One client has asked for one key in this new
    // database, so exactly one row is expected.
    const server::PgResult rows =
        db.Run({"test_read_sessions", "SELECT key_id, sealed_key FROM cipher_sessions"});
    ASSERT_EQ(1, rows.Rows());
    const engine::crypto::KeyId keyId = engine::crypto::KeyIdOf(*c->Key());
    // Key id and key are compared as raw bytes with an explicit length, since either may contain a
    // zero byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(keyId.data()), keyId.size()), rows.Bytes(0, 0));
    const std::string sealed = rows.Bytes(0, 1);
    const std::string key(reinterpret_cast<const char*>(c->Key()->data()), c->Key()->size());
    EXPECT_EQ(std::string::npos, sealed.find(key));
    // The hex form is searched for as well, because a key stored as text would slip past the
    // search for its raw bytes.
    EXPECT_EQ(std::string::npos, sealed.find(engine::crypto::ToHex(*c->Key())));

    // A server that names another secret could not open them: it does not start.
    server::ServerSettings other = settings_;
    // Both a different secret and an empty one must stop the server from being made, and the error
    // must name the setting so that an operator knows what to correct.
    other.sessionKeySecret = "another secret of sixteen";
    std::string error;
    EXPECT_FALSE(server::MakeGameServer(other, error));
    EXPECT_NE(std::string::npos, error.find("sessionKeySecret")) << error;
    other.sessionKeySecret.clear();
    EXPECT_FALSE(server::MakeGameServer(other, error));
    EXPECT_NE(std::string::npos, error.find("sessionKeySecret")) << error;
}

}  // namespace
}  // namespace servertest
