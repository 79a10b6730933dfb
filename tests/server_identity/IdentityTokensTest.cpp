/*
 * Checks identity tokens at two levels: IdentityTokens issues and verifies them from a kind, name
 * and password, and IssueIdentityToken wraps that in a JSON request and an HTTP status. A token is
 * bound to its kind and to the server's secret, and its subject depends on the credentials. The
 * tests share one constant issuer; a second issuer with another or an empty secret stands for a
 * different or unconfigured server.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/base/LogSink.h"
#include "server/identity/IdentityRoute.h"
#include "server/identity/IdentityTokens.h"

namespace {

using server::identity::IdentityTokens;

const IdentityTokens kTokens("identity secret of this test");

TEST(IdentityTokens, ATokenNamesItsKindAndSubjectAndNothingElseVerifies) {
    const std::string token = kTokens.Issue(1, "Carver", "oak-and-ash").value();
    EXPECT_LE(token.size(), 128u) << "fits the server's open id limit";
    const auto verified = kTokens.Verify(1, token);
    ASSERT_TRUE(verified);
    EXPECT_EQ(1, verified->kind);
    EXPECT_EQ(32u, verified->subject.size());
    // The same credentials must give the same subject every time, since it is what identifies the
    // returning player.
    EXPECT_EQ(verified->subject, kTokens.Verify(1, *kTokens.Issue(1, "Carver", "oak-and-ash"))->subject);
    EXPECT_NE(verified->subject, kTokens.Verify(1, *kTokens.Issue(1, "Carver", "oak-and-as"))->subject);
    // Both pairs join to "Carveroak-and-ash", so a subject made from the plain concatenation would
    // be the same for two different accounts.
    EXPECT_NE(verified->subject, kTokens.Verify(1, *kTokens.Issue(1, "Carve", "roak-and-ash"))->subject)
        << "name and password are kept apart";

    std::string flipped = token;
    // Picks a digit that differs from the present one, so the token is certain to change.
    flipped.back() = flipped.back() == '0' ? '1' : '0';
    std::string otherSubject = token;
    // The first seven characters are the prefix and kind, so index 8 falls inside the subject.
    otherSubject[8] = otherSubject[8] == 'a' ? 'b' : 'a';
    // Each entry is a near miss of a valid token. "wci1.01" followed by the text from index 6
    // spells kind 1 as 01: the number is equal but the text differs, and only one spelling may
    // verify.
    const struct {
        const char* what;
        int kind;
        std::string token;
    } refused[] = {
        {"another kind", 0, token},
        {"a changed signature", 1, flipped},
        {"a changed subject", 1, otherSubject},
        {"another server's token", 1, IdentityTokens("another server's secret").Issue(1, "Carver", "oak-and-ash").value()},
        {"upper-case hex", 1, token.substr(0, 7) + "A" + token.substr(8)},
        {"a kind written with a zero", 1, "wci1.01" + token.substr(6)},
        {"cut short", 1, token.substr(0, token.size() - 1)},
        {"plain open id", 1, "qq-open-1"},
        {"empty", 1, ""},
        {"the account kind", 2, token},
    };
    for (const auto& c : refused) EXPECT_FALSE(kTokens.Verify(c.kind, c.token)) << c.what;
}

TEST(IdentityTokens, OnlySocialAndChannelIdentitiesWithSoundCredentialsAreIssued) {
    // The pairs on either side of a limit fix it exactly: a name of 32 bytes passes and 33 fails,
    // a password of 6 passes and 5 fails, and kind 21 passes where 22 fails. Kind 2 lies within
    // that range but is still refused.
    const struct {
        const char* what;
        int kind;
        std::string name;
        std::string password;
        bool issued;
    } cases[] = {
        {"WeChat", 0, "Weaver", "wool-and-flax", true},
        {"a channel", 21, "Miller", "grain-and-stone", true},
        {"the account kind", 2, "Carver", "oak-and-ash", false},
        {"no kind", -1, "Carver", "oak-and-ash", false},
        {"past the last kind", 22, "Carver", "oak-and-ash", false},
        {"no name", 1, "", "oak-and-ash", false},
        {"a control character", 1, "Car\nver", "oak-and-ash", false},
        {"a name of 32 bytes", 1, std::string(32, 'n'), "oak-and-ash", true},
        {"a name of 33 bytes", 1, std::string(33, 'n'), "oak-and-ash", false},
        {"a password of 5", 1, "Carver", "12345", false},
        {"a password of 6", 1, "Carver", "123456", true},
        {"a password of 129", 1, "Carver", std::string(129, 'p'), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.issued, kTokens.Issue(c.kind, c.name, c.password).has_value()) << c.what;
    EXPECT_FALSE(IdentityTokens("").Issue(1, "Carver", "oak-and-ash")) << "no secret, no provider";
    // The token itself is good, so the refusal comes from the empty secret alone.
    EXPECT_FALSE(IdentityTokens("").Verify(1, *kTokens.Issue(1, "Carver", "oak-and-ash")));
}

TEST(IdentityRoute, AnswersATokenOrARefusalAndLogsNoCredential) {
    // Has to exist before the call, or lines logged during it would be missed.
    engine::LogCapture log;
    const auto issued = server::identity::IssueIdentityToken(
        kTokens, R"({"logintype": 1, "name": "Carver", "password": "oak-and-ash"})");
    ASSERT_EQ(200, issued.status);
    const nlohmann::json answer = nlohmann::json::parse(issued.body);
    EXPECT_EQ(0, answer["result"]);
    EXPECT_EQ("Carver", answer["nick_name"]);
    // The token from the route is checked with the issuer directly, so both levels must agree on
    // the format.
    EXPECT_TRUE(kTokens.Verify(1, answer["token"].get<std::string>()));
    EXPECT_FALSE(log.Contains("oak-and-ash"));
    EXPECT_FALSE(log.Contains(answer["token"].get<std::string>()));

    // 4294967297 is 2^32 + 1; cut to 32 bits it would become 1, a kind that is allowed, so the
    // range must be checked before narrowing.
    const struct {
        const char* body;
        int status;
    } refused[] = {
        {"not json", 400},
        {"[1]", 400},
        {R"({"logintype": "1", "name": "Carver", "password": "oak-and-ash"})", 400},
        {R"({"logintype": 2, "name": "Carver", "password": "oak-and-ash"})", 400},
        {R"({"logintype": 4294967297, "name": "Carver", "password": "oak-and-ash"})", 400},
        {R"({"logintype": 1, "name": "Carver", "password": "short"})", 400},
        {R"({"logintype": 1, "name": "Carver"})", 400},
    };
    for (const auto& c : refused) {
        const auto outcome = server::identity::IssueIdentityToken(kTokens, c.body);
        EXPECT_EQ(c.status, outcome.status) << c.body;
        // Refusals carry a JSON body with result 1 too, so a caller can parse the answer whatever
        // the status.
        EXPECT_EQ(1, nlohmann::json::parse(outcome.body).value("result", -1)) << c.body;
    }
    // The body also lacks a name and password, yet the answer is 503 and not 400: the missing
    // secret takes precedence over faults in the request.
    EXPECT_EQ(503, server::identity::IssueIdentityToken(IdentityTokens(""), R"({"logintype": 1})").status);
}

}  // namespace
