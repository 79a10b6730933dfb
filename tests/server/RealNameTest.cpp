/*
 * Drives the real-name check and the play-time limits through a running server, on a clock the
 * tests move by hand. Configure sets short limits and a fixed weekday; Play then moves the clock
 * and sends heartbeats, and TimeState reads the outcome. In the answers id_verify_state is -1
 * before a check, 1 for a verified adult and 0 for a verified minor, while game_time_state leaves
 * 0 once the allowed time is used up.
 */
#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "engine/base/LogSink.h"

namespace servertest {
namespace {

constexpr std::int64_t kWednesdayNoon = 1709726400;  // 2024-03-06 12:00 UTC
constexpr const char* kAdultNumber = "11010519491231002X";

class RealNameTest : public ServerFixture {
protected:
    // Runs after SetUp has put the real time on the clock and before the server starts, so the
    // time set here wins. The day must be a weekday, since the limit shortened for minors is the
    // weekday one.
    void Configure(server::ServerSettings& settings) override {
        settings.playTime.realNameRequired = true;
        settings.playTime.utcOffsetMinutes = 0;
        settings.playTime.guestTrialMinutes = 5;
        settings.playTime.minorWeekdayMinutes = 3;
        SetNow(kWednesdayNoon);
    }

    nlohmann::json Verify(ProtocolClient& c, const std::string& name, const std::string& number) {
        nlohmann::ordered_json request;
        request["uid"] = c.uid;
        request["name"] = name;
        request["id"] = number;
        request["imei"] = c.imei;
        return c.Call("verifyIdName", request);
    }

    nlohmann::json TimeState(ProtocolClient& c) { return c.Call("getGameTimeState", PlayerRequest(c)); }

    // Heartbeats once a minute, as the client does while it plays.
    void Play(ProtocolClient& c, int minutes) {
        // The clock moves before each heartbeat, so five rounds cover 300 seconds. A failed
        // assertion leaves only this helper, not the test that called it.
        for (int i = 0; i < minutes; ++i) {
            Advance(60);
            ASSERT_EQ(0, c.Call("reqTime", PlayerRequest(c))["result"]);
        }
    }

    static std::string MinorNumber() {
        // Born 2010-01-01; the check digit makes it valid.
        const std::string first17 = "11010520100101003";
        static constexpr int kWeights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
        int sum = 0;
        for (std::size_t i = 0; i < 17; ++i) sum += (first17[i] - '0') * kWeights[i];
        // For these digits the weighted sum is 71; 71 % 11 is 5, and position 5 of the table is
        // '7', so the number ends in 7.
        return first17 + "10X98765432"[sum % 11];
    }
};

TEST_F(RealNameTest, GuestGoesFromTrialToTheCheck) {
    auto c = GuestClient("dev-guest");
    nlohmann::json state = TimeState(*c);
    EXPECT_EQ(0, state["errcode"]);
    EXPECT_EQ(-1, state["id_verify_state"]);
    EXPECT_EQ(0, state["game_time_state"]);

    // Five minutes use up the whole guest trial, which takes the time state from 0 to 3 while the
    // guest is still unverified.
    Play(*c, 5);
    state = TimeState(*c);
    EXPECT_EQ(-1, state["id_verify_state"]);
    EXPECT_EQ(3, state["game_time_state"]);

    engine::LogCapture log;
    ASSERT_EQ(0, Verify(*c, "Li Lei", kAdultNumber)["errcode"]);
    EXPECT_FALSE(log.Contains(kAdultNumber));
    EXPECT_FALSE(log.Contains("Li Lei"));
    state = TimeState(*c);
    EXPECT_EQ(1, state["id_verify_state"]);
    EXPECT_EQ(0, state["game_time_state"]);
    // The sign-in answer carries the same states and the age.
    const nlohmann::json again =
        NewClient()->Call("channelAuth", nlohmann::ordered_json{{"logintype", 2},
                                                                {"openid", ""},
                                                                {"auth_code", ""},
                                                                {"account", ""},
                                                                {"password", GuestSecretOf("dev-guest")},
                                                                {"channel", 0},
                                                                {"imei", "dev-guest"}});
    EXPECT_EQ(1, again["id_verify_state"]);
    // The number holds the birth date 1949-12-31. On 2024-03-06 that year's birthday is still to
    // come, so the age is 74 and not 75.
    EXPECT_EQ(74, again["age"]);
}

TEST_F(RealNameTest, MinorIsHeldToTheDaysLimit) {
    auto c = GuestClient("dev-minor");
    ASSERT_EQ(0, Verify(*c, "Han Meimei", MinorNumber())["errcode"]);
    EXPECT_EQ(0, TimeState(*c)["id_verify_state"]);
    EXPECT_EQ(0, TimeState(*c)["game_time_state"]);
    // Three minutes reach the weekday limit for minors exactly, and that is already enough for
    // state 2.
    Play(*c, 3);
    EXPECT_EQ(2, TimeState(*c)["game_time_state"]);
    // A verified minor cannot swap in another identity.
    EXPECT_NE(0, Verify(*c, "Someone Else", kAdultNumber)["errcode"]);
    EXPECT_EQ(0, TimeState(*c)["id_verify_state"]);
}

TEST_F(RealNameTest, RefusedChecksKeepThePlayerUnverified) {
    auto c = GuestClient("dev-refused");
    std::string wrongCheck = kAdultNumber;
    // The right last character is X: the weighted sum is 167, and 167 % 11 is 2. With a 1 there,
    // the check digit is the only thing wrong.
    wrongCheck.back() = '1';
    struct Case {
        const char* what;
        std::string name;
        std::string number;
        int errcode;
    };
    const std::vector<Case> cases{
        {"wrong check digit", "Li Lei", wrongCheck, 15},
        {"too short", "Li Lei", "1101051949", 15},
        {"empty number", "Li Lei", "", 15},
        {"SQL in the number", "Li Lei", "1' OR '1'='1", 15},
        {"empty name", "", kAdultNumber, 1},
        {"blank name", "   ", kAdultNumber, 1},
        {"control character in name", "Li\nLei", kAdultNumber, 1},
    };
    engine::LogCapture log;
    for (const Case& item : cases) {
        // No case expects -100, so an answer without errcode fails too.
        EXPECT_EQ(item.errcode, Verify(*c, item.name, item.number).value("errcode", -100)) << item.what;
    }
    EXPECT_FALSE(log.Contains(wrongCheck));
    EXPECT_EQ(-1, TimeState(*c)["id_verify_state"]);

    nlohmann::ordered_json missing;
    missing["uid"] = c->uid;
    missing["name"] = "Li Lei";
    missing["imei"] = c->imei;
    // Here the default is 0, the value that must not come back, so a missing errcode cannot pass
    // for a refusal.
    EXPECT_NE(0, c->Call("verifyIdName", missing).value("errcode", 0));
}

}  // namespace
}  // namespace servertest
