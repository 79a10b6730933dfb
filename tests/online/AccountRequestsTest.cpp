/*
 * Sends sign-in and binding requests from the client to a server started for the test, and checks
 * the answers as the caller's callback receives them. Each callback stores its text in an
 * optional, which tells an answer that has not come from one that is empty. Await steps the game
 * until the optional is filled and parses the text, and Code reads the error code the tests
 * compare.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "OnlineTest.h"
#include "engine/json/JsonAccess.h"
#include "server/identity/IdentityTokens.h"

namespace onlinetest {
namespace {

constexpr int kLoginQQ = 1;
constexpr int kLoginAccount = 2;
constexpr int kChannelLogin = 9;

// An open id as the server's identity provider vouches for it.
std::string Token(const server::ServerSettings& settings, int kind, const std::string& name) {
    // Signed with the secret from the server's own settings, so the server can verify it. If none
    // is issued the result is an empty string.
    return server::identity::IdentityTokens(settings.identitySecret).Issue(kind, name, "password").value_or("");
}

class AccountRequestsTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        StartServer();
    }

    // The raw answer a request handed its callback, read as JSON.
    engine::json::JsonValue Await(std::optional<std::string>& answer) {
        // These checks are EXPECT because gtest's ASSERT cannot be used in a function that returns
        // a value. After a timeout the empty text fails to parse and an empty object is returned,
        // so the caller's comparisons fail instead of crashing.
        EXPECT_TRUE(Pump([&answer] { return answer.has_value(); })) << "no answer";
        const auto parsed = engine::json::Parse(answer.value_or(""));
        EXPECT_TRUE(parsed) << answer.value_or("");
        return parsed.value_or(engine::json::JsonValue::object());
    }

    static std::optional<int> Code(const engine::json::JsonValue& answer) {
        // A missing or unreadable code is an empty optional, which does not equal 0, so it cannot
        // pass for success.
        return engine::json::GetInt32(answer, "errcode");
    }
};

TEST_F(AccountRequestsTest, AnAccountSignsInWithItsPasswordAndIsRefusedWithAnother) {
    // Starts before the first request, so the password checks at the end cover the log of both
    // sign-ins.
    engine::LogCapture log;
    std::optional<std::string> first;
    Server().ChannelAuthLogin(kLoginAccount, "", "", "carver", "pass-one-secret",
                              [&first](const std::string& t) { first = t; });
    const engine::json::JsonValue created = Await(first);
    EXPECT_EQ(0, Code(created));
    EXPECT_GT(engine::json::GetInt32(created, "uid").value_or(0), 0);
    EXPECT_EQ("carver", engine::json::GetString(created, "nick_name"));

    std::optional<std::string> second;
    Server().ChannelAuthLogin(kLoginAccount, "", "", "carver", "pass-two-secret",
                              [&second](const std::string& t) { second = t; });
    // The same name with another password gets code 6, not a second account.
    EXPECT_EQ(6, Code(Await(second)));
    EXPECT_FALSE(log.Contains("pass-one-secret"));
    EXPECT_FALSE(log.Contains("pass-two-secret"));
}

TEST_F(AccountRequestsTest, AChannelsOwnSignInCarriesItsVerificationAndUserData) {
    std::optional<std::string> answer;
    const std::string openid = Token(settings_, kChannelLogin, "channel-player");
    Server().ChannelAuthLogin(kChannelLogin, openid, "", 1, 30, "", "", "opaque data",
                              [&answer](const std::string& t) { answer = t; });
    const engine::json::JsonValue signedIn = Await(answer);
    EXPECT_EQ(0, Code(signedIn));
    EXPECT_EQ(openid, engine::json::GetString(signedIn, "openid"));
    EXPECT_EQ(kChannelLogin, engine::json::GetInt32(signedIn, "logintype"));
}

TEST_F(AccountRequestsTest, BindingAddsAnIdentityToTheSignedInPlayer) {
    const std::string qq = Token(settings_, kLoginQQ, "qq-player");
    std::optional<std::string> early;
    // The same request is sent twice, before and after the guest signs in. The sign-in between
    // them is what turns code 13 into 0.
    Server().ChannelBindingAuth(kLoginQQ, qq, "", "", "", [&early](const std::string& t) { early = t; });
    EXPECT_EQ(13, Code(Await(early))) << "nobody signed in on this key yet";

    ASSERT_GT(SignInGuest(), 0);
    std::optional<std::string> bound;
    Server().ChannelBindingAuth(kLoginQQ, qq, "", "", "", [&bound](const std::string& t) { bound = t; });
    const engine::json::JsonValue answer = Await(bound);
    EXPECT_EQ(0, Code(answer));
    EXPECT_EQ(qq, engine::json::GetString(answer, "openid"));

    std::optional<std::string> again;
    // With the first identity bound, a request to bind an account as well is answered with 1203.
    Server().ChannelBindingAuth(kLoginAccount, "", "", "name", "pw", [&again](const std::string& t) { again = t; });
    EXPECT_EQ(1203, Code(Await(again)));
}

TEST_F(AccountRequestsTest, TheSignInAnswerReachesTheCallerEvenWhenTheTransportFailed) {
    StopServer();
    std::optional<std::string> answer;
    Server().ChannelAuthLogin(kLoginAccount, "", "", GameSetting::IMEI(), "",
                              [&answer](const std::string& t) { answer = t; });
    // ASSERT stops the test here if no callback came, since the next line reads the optional's
    // value.
    ASSERT_TRUE(Pump([&answer] { return answer.has_value(); }));
    EXPECT_EQ("", *answer) << "the key request failed first";
}

}  // namespace
}  // namespace onlinetest
