/*
 * Checks sign-in, account binding and sessions by sending protocol requests to a running server
 * and reading the error codes it answers. SignIn builds a request, Auth sends it through the
 * fixture's client, and tests that need a signed-in player use GuestClient instead. In these
 * answers 1 stands for a malformed field, 6 for a wrong secret, 7 for an identity that is not
 * accepted, 12 for a forced wait and 13 for a request without a matching session. Several tests
 * also read the log or the storage to see what the server keeps.
 */
#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "engine/base/LogSink.h"
#include "StorageKind.h"

namespace servertest {
namespace {

// Fills every field, with empty text for those a kind does not use, so a test can spoil a single
// one. Kind 2 covers two cases: an account that is empty or equal to the imei is the device's
// guest, while any other name is an account with a password.
nlohmann::ordered_json SignIn(int logintype, const std::string& openid, const std::string& code,
                              const std::string& account, const std::string& password, const std::string& imei) {
    nlohmann::ordered_json request;
    request["logintype"] = logintype;
    request["openid"] = openid;
    request["auth_code"] = code;
    request["account"] = account;
    request["password"] = password;
    request["channel"] = 0;
    request["imei"] = imei;
    return request;
}

class AccountTest : public ServerFixture {
protected:
    nlohmann::json Auth(const nlohmann::ordered_json& request) { return client->Call("channelAuth", request); }

    std::unique_ptr<ProtocolClient> client = nullptr;
    void SetUp() override {
        ServerFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so it is checked here before
        // a client is made for a server that may not be running.
        if (IsSkipped()) return;
        client = NewClient();
    }
};

TEST_F(AccountTest, GuestIsKeptByDeviceAndReplayedWithoutAccount) {
    const std::string secret = GuestSecretOf("dev-1");
    const nlohmann::json first = Auth(SignIn(2, "", "", "dev-1", secret, "dev-1"));
    ASSERT_EQ(0, first["errcode"]);
    const int uid = first["uid"];
    // Player numbers start at 10001.
    EXPECT_GE(uid, 10001);
    EXPECT_EQ(2, first["logintype"]);
    EXPECT_EQ("", first["openid"]);
    EXPECT_EQ("Guest login", first["nick_name"]);
    EXPECT_EQ(0, first["had_data"]);
    // Only the type is checked, as the values depend on the server's play-time settings.
    for (const char* key : {"id_verify_state", "game_time_state", "age"}) EXPECT_TRUE(first[key].is_number()) << key;

    // The stored guest sign-in replays with an empty account and the same secret.
    EXPECT_EQ(uid, Auth(SignIn(2, "", "", "", secret, "dev-1"))["uid"]);
    EXPECT_NE(uid, Auth(SignIn(2, "", "", "dev-2", GuestSecretOf("dev-2"), "dev-2"))["uid"]);
}

TEST_F(AccountTest, KnowingADeviceIdIsNotEnoughToTakeOverItsGuest) {
    // Opened before the first sign-in, so the check at the end covers the accepted secret as well
    // as the guesses.
    engine::LogCapture log;
    const std::string secret = GuestSecretOf("dev-victim");
    const nlohmann::json owner = Auth(SignIn(2, "", "", "dev-victim", secret, "dev-victim"));
    ASSERT_EQ(0, owner["errcode"]);
    struct Case {
        const char* what;
        std::string account;
        std::string password;
    };
    // Each form is refused with the same code 6 and without a uid, so the answer does not tell a
    // missing secret from a wrong or a short one.
    const std::vector<Case> cases{
        {"the device id as password", "dev-victim", "dev-victim"},
        {"another secret", "dev-victim", "a guess of sixteen or more"},
        {"the replayed form with a guess", "", "a guess of sixteen or more"},
        {"no secret", "dev-victim", ""},
        {"a short secret", "dev-victim", "short"},
    };
    for (const Case& c : cases) {
        const nlohmann::json answer = Auth(SignIn(2, "", "", c.account, c.password, "dev-victim"));
        EXPECT_EQ(6, answer.value("errcode", -100)) << c.what;
        EXPECT_FALSE(answer.contains("uid")) << c.what;
    }
    // The guesses made the guest wait a moment, its owner too.
    Advance(2);
    // The true secret still finds the same player, so the guesses have neither replaced the secret
    // nor created a new guest.
    EXPECT_EQ(owner["uid"], Auth(SignIn(2, "", "", "dev-victim", secret, "dev-victim"))["uid"]);
    EXPECT_FALSE(log.Contains(secret));
}

TEST_F(AccountTest, AGuestKeptWithoutASecretTakesTheFirstOneItShows) {
    // A guest stored before guests had secrets.
    const std::unique_ptr<server::Storage> store = OpenStorage(settings_);
    // Written straight into the storage with an empty secret, which a sign-in through the protocol
    // could not produce.
    const server::SignInRecord old =
        store->FindOrCreateAccount({"guest", "dev-old"}, "", server::NewPlayer{"Guest login", 5, Now()});
    ASSERT_TRUE(old.created);

    const std::string secret = GuestSecretOf("dev-old");
    // The first secret shown is adopted. From then on a different one is refused with 6, and the
    // adopted one also works in the replayed form with an empty account.
    EXPECT_EQ(old.account.uid, Auth(SignIn(2, "", "", "dev-old", secret, "dev-old"))["uid"]);
    EXPECT_EQ(6, Auth(SignIn(2, "", "", "dev-old", GuestSecretOf("someone else"), "dev-old"))["errcode"]);
    EXPECT_EQ(old.account.uid, Auth(SignIn(2, "", "", "", secret, "dev-old"))["uid"]);
}

TEST_F(AccountTest, RepeatedWrongPasswordsMustWaitEvenForTheRightOne) {
    // The first sign-in with an unknown name creates the account, so the attempts below meet a
    // password that is already set.
    ASSERT_EQ(0, Auth(SignIn(2, "", "", "carver77", "654321", "dev-a"))["errcode"]);
    int refusedAsWrong = 0;
    nlohmann::json locked;
    // Attempts one to five answer 6 and are counted; the sixth answers 12 and ends the loop. The
    // limit of ten keeps the test finite if no lock ever comes.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const nlohmann::json answer = Auth(SignIn(2, "", "", "carver77", "000000", "dev-a"));
        if (answer["errcode"] == 6) {
            ++refusedAsWrong;
            continue;
        }
        locked = answer;
        break;
    }
    EXPECT_EQ(5, refusedAsWrong) << "a few mistakes are free";
    ASSERT_EQ(12, locked.value("errcode", -100));
    EXPECT_TRUE(locked["unlock_time"].is_string());
    // During the wait the right password gets the same 12, so a guesser cannot learn from the
    // answer that he has hit it.
    EXPECT_EQ(12, Auth(SignIn(2, "", "", "carver77", "654321", "dev-a"))["errcode"]) << "even the right password";
    // Another account is not held up by this one's failures.
    EXPECT_EQ(0, Auth(SignIn(2, "", "", "carver78", "654321", "dev-b"))["errcode"]);

    Advance(2);
    // The wait is over by now and the account works again without any other reset.
    EXPECT_EQ(0, Auth(SignIn(2, "", "", "carver77", "654321", "dev-a"))["errcode"]);
}

TEST_F(AccountTest, NewPlayerStartsWithTheWoodOfTheTables) {
    auto guest = GuestClient("dev-wood");
    nlohmann::ordered_json request = PlayerRequest(*guest);
    request["type"] = -1;
    const nlohmann::json data = guest->Call("reqData", request);
    ASSERT_EQ(0, data["result"]);
    // Constant 1019 of the shipped constants table.
    EXPECT_EQ(60, data["wood"]);
    EXPECT_EQ(0, data["tarrowState"]);
    // A new player's list must be an empty array; null would not compare equal.
    EXPECT_EQ(nlohmann::json::array(), data["itemList"]);
}

TEST_F(AccountTest, AccountPasswordIsCheckedAgainstItsHash) {
    engine::LogCapture log;
    const nlohmann::json created = Auth(SignIn(2, "", "", "carver01", "654321", "dev-a"));
    ASSERT_EQ(0, created["errcode"]);
    EXPECT_EQ("carver01", created["nick_name"]);
    const int uid = created["uid"];

    // Another device reaches the same player, because a named account goes by its name and
    // password and not by the imei.
    EXPECT_EQ(uid, Auth(SignIn(2, "", "", "carver01", "654321", "dev-other"))["uid"]);
    const nlohmann::json wrong = Auth(SignIn(2, "", "", "carver01", "123456", "dev-a"));
    EXPECT_EQ(6, wrong["errcode"]);
    EXPECT_FALSE(wrong.contains("uid"));
    // An unknown name normally creates an account, but not with an empty password: that gets the
    // same 6 as a wrong one.
    EXPECT_EQ(6, Auth(SignIn(2, "", "", "newcomer", "", "dev-a"))["errcode"]) << "empty password";
    // Neither the right password nor the mistyped one may reach the log, since a mistyped one is
    // often close to the real one.
    EXPECT_FALSE(log.Contains("654321"));
    EXPECT_FALSE(log.Contains("123456"));
}

TEST_F(AccountTest, ChannelsAreBoundToTheirOpenId) {
    const std::string qqToken = IdentityToken(1, "qq-open-1");
    const nlohmann::json qq = Auth(SignIn(1, qqToken, "", "", "", "dev-q"));
    ASSERT_EQ(0, qq["errcode"]);
    // The answer carries the whole token and not the bare name inside it, because the client sends
    // this value back at its next start.
    EXPECT_EQ(qqToken, qq["openid"]);
    EXPECT_EQ(qq["uid"], Auth(SignIn(1, qqToken, "", "", "", "dev-other"))["uid"]);
    // The same name of another kind is another player.
    EXPECT_NE(qq["uid"], Auth(SignIn(5, IdentityToken(5, "qq-open-1"), "", "", "", "dev-q"))["uid"]);
    // An open id the identity provider did not vouch for names nobody.
    EXPECT_EQ(7, Auth(SignIn(1, "qq-open-1", "", "", "", "dev-q"))["errcode"]);
    // The token was issued for kind 1, so it does not count under kind 5 even though its text is
    // unchanged.
    EXPECT_EQ(7, Auth(SignIn(5, qqToken, "", "", "", "dev-q"))["errcode"]) << "a token of another kind";

    // WeChat hands only a code first; the answered open id is what the next start replays.
    const nlohmann::json wechat = Auth(SignIn(0, "", IdentityToken(0, "wx-7"), "", "", "dev-w"));
    ASSERT_EQ(0, wechat["errcode"]);
    const std::string openid = wechat["openid"];
    EXPECT_FALSE(openid.empty());
    // The code field is empty this time: the open id from the first answer is enough to find the
    // player again.
    EXPECT_EQ(wechat["uid"], Auth(SignIn(0, openid, "", "", "", "dev-w"))["uid"]);
}

// Has its own fixture because the real-name rule is one of the server's settings, which Configure
// changes for every test of the class.
class ClaimedVerificationTest : public ServerFixture {
protected:
    void Configure(server::ServerSettings& settings) override { settings.playTime.realNameRequired = true; }
};

// Only the server's own real-name check verifies a player: a sign-in that
// claims to be verified is answered, and kept, as not verified.
TEST_F(ClaimedVerificationTest, ASignInsOwnClaimOfVerificationDoesNotCount) {
    struct Case {
        const char* what;
        int logintype;
        std::string openid;
        std::string account;
        std::string password;
    };
    const std::vector<Case> cases{
        {"guest", 2, "", "dev-claim", GuestSecretOf("dev-claim")},
        {"distribution channel", 7, IdentityToken(7, "oppo-9"), "", ""},
    };
    // The request is written out here because SignIn has no fields for the claimed state and age.
    for (const Case& c : cases) {
        nlohmann::ordered_json request;
        request["logintype"] = c.logintype;
        request["openid"] = c.openid;
        request["auth_code"] = "c";
        request["id_verify_state"] = 1;
        request["age"] = 30;
        request["account"] = c.account;
        request["password"] = c.password;
        request["channel_user_data"] = "opaque";
        request["channel"] = 5;
        request["imei"] = "dev-claim";
        // A new client for each case keeps the session of one sign-in out of the next.
        auto client = NewClient();
        const nlohmann::json answer = client->Call("channelAuth", request);
        ASSERT_EQ(0, answer["errcode"]) << c.what;
        // The request claimed 1, and the answer must still say -1.
        EXPECT_EQ(-1, answer["id_verify_state"]) << c.what;
        // A bare Call does not note who signed in, so the uid and imei are set by hand for the
        // PlayerRequest below.
        client->uid = answer["uid"];
        client->imei = "dev-claim";
        // Asks a second time through another request, which shows what the server has kept and not
        // just what it answered at the sign-in.
        const nlohmann::json state = client->Call("getGameTimeState", PlayerRequest(*client));
        EXPECT_EQ(-1, state["id_verify_state"]) << c.what;
    }
}

TEST_F(AccountTest, RefusedSignInsNameTheirKind) {
    struct Case {
        const char* what;
        nlohmann::ordered_json request;
        int errcode;
    };
    // Each of these starts as a complete request and has one field spoiled, so the answer can be
    // put down to that field.
    nlohmann::ordered_json missingImei = SignIn(1, "x", "", "", "", "d");
    missingImei.erase("imei");
    nlohmann::ordered_json textKind = SignIn(1, "x", "", "", "", "d");
    textKind["logintype"] = "1";
    // A null open id is treated as empty text and refused with 7, unlike a number sent as text,
    // which is malformed and gets 1.
    nlohmann::ordered_json nullOpenid = SignIn(1, "x", "", "", "", "d");
    nullOpenid["openid"] = nullptr;
    const std::vector<Case> cases{
        {"unknown kind", SignIn(42, "x", "", "", "", "d"), 7},
        {"negative kind", SignIn(-1, "x", "", "", "", "d"), 7},
        {"empty open id", SignIn(4, "", "", "", "", "d"), 7},
        {"WeChat without code", SignIn(0, "", "", "", "", "d"), 7},
        {"guest without device", SignIn(2, "", "", "", "", ""), 7},
        {"control character", SignIn(1, "a\nb", "", "", "", "d"), 7},
        {"oversized id", SignIn(1, std::string(129, 'o'), "", "", "", "d"), 7},
        {"missing imei", missingImei, 1},
        {"kind as text", textKind, 1},
        {"null open id reads as empty", nullOpenid, 7},
    };
    for (const Case& c : cases) {
        const nlohmann::json answer = Auth(c.request);
        // The default of -100 is none of the expected codes, so an answer without errcode fails
        // here and does not pass by chance.
        EXPECT_EQ(c.errcode, answer.value("errcode", -100)) << c.what;
        // Even a refusal names the kind and open id it belongs to, but it must not give away a
        // uid.
        EXPECT_TRUE(answer.contains("logintype") && answer.contains("openid")) << c.what;
        EXPECT_FALSE(answer.contains("uid")) << c.what;
    }
}

TEST_F(AccountTest, BindingAddsAnIdentityToThePlayer) {
    auto guest = GuestClient("dev-bind");
    const std::string google1 = IdentityToken(4, "google-1");
    const std::string google2 = IdentityToken(4, "google-2");
    // Binding goes through the guest's own client, because the session decides which player
    // receives the identity.
    const nlohmann::json bound = guest->Call("bindAccount", SignIn(4, google1, "", "", "", "dev-bind"));
    ASSERT_EQ(0, bound["errcode"]);
    EXPECT_EQ(4, bound["logintype"]);
    EXPECT_EQ(google1, bound["openid"]);
    EXPECT_TRUE(bound["nick_name"].is_string());
    // Binding the same identity again changes nothing.
    EXPECT_EQ(0, guest->Call("bindAccount", SignIn(4, google1, "", "", "", "dev-bind"))["errcode"]);
    // The next start signs in with the bound identity and finds the same player.
    EXPECT_EQ(guest->uid, Auth(SignIn(4, google1, "", "", "", "dev-new"))["uid"]);

    auto other = GuestClient("dev-other");
    struct Case {
        const char* what;
        // Borrowed from the clients owned by this test, which live longer than the table.
        ProtocolClient* who;
        nlohmann::ordered_json request;
        int errcode;
    };
    auto fresh = NewClient();
    // This client has a key but no player, so its refusal with 13 comes from the missing sign-in
    // and not from a missing key.
    ASSERT_EQ(200, fresh->RequestKey());
    // The refusals follow from the state built above: google1 belongs to the guest, so another
    // player gets 1200, and the guest already has an identity of kind 4, so google2 gets 1201. An
    // unvouched or empty identity gives 1202, and kind 2 cannot be bound at all, which gives 1203.
    const std::vector<Case> cases{
        {"taken by another player", other.get(), SignIn(4, google1, "", "", "", "dev-other"), 1200},
        {"kind already bound", guest.get(), SignIn(4, google2, "", "", "", "dev-bind"), 1201},
        {"not the provider's token", other.get(), SignIn(5, "facebook-1", "", "", "", "dev-other"), 1202},
        {"no identity", other.get(), SignIn(5, "", "", "", "", "dev-other"), 1202},
        {"kind that cannot be bound", other.get(), SignIn(2, "", "", "acct", "pw", "dev-other"), 1203},
        {"not signed in", fresh.get(), SignIn(1, IdentityToken(1, "qq-5"), "", "", "", "dev-x"), 13},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.errcode, c.who->Call("bindAccount", c.request).value("errcode", -100)) << c.what;
    }
}

TEST_F(AccountTest, SigningInAgainOnOneKeyMovesTheSessionToTheNewPlayer) {
    auto device = GuestClient("dev-first");
    // Copied now, because the next sign-in overwrites the client's uid.
    const int firstUid = device->uid;
    ASSERT_GT(device->SignInGuest("dev-second"), 0);
    ASSERT_NE(firstUid, device->uid);
    // Built by hand, since PlayerRequest would name the player who is signed in now.
    nlohmann::ordered_json asFirst;
    asFirst["uid"] = firstUid;
    asFirst["imei"] = "dev-first";
    // The same key no longer speaks for the first player, although that uid was valid on it a
    // moment ago. This request reports its code in result and not in errcode.
    EXPECT_EQ(13, device->Call("reqTime", asFirst)["result"]);
    EXPECT_EQ(0, device->Call("reqTime", PlayerRequest(*device))["result"]);
}

}  // namespace
}  // namespace servertest
