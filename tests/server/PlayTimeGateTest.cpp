/*
 * Runs the play-time gate through real requests while the tests move the clock. The fixture sets
 * small limits, players are verified as adult or minor by identity number, and the tests check
 * which requests are turned away. A refusal carries 1600 in both result and errcode, with the
 * reason in game_time_state: 1 and 4 for the curfew of minors and guests, 2 for a minor's used-up
 * day, 3 for a guest's used-up trial. A derived fixture switches the rules off.
 */
#include <gtest/gtest.h>

#include "ServerFixture.h"

namespace servertest {
namespace {

constexpr std::int64_t kWednesdayNoon = 1709726400;  // 2024-03-06 12:00 UTC
constexpr std::int64_t kHour = 3600;
constexpr const char* kAdultNumber = "11010519491231002X";
constexpr int kOutsidePlayTime = 1600;

// An identity number of someone born on birth (YYYYMMDD), with its check digit.
std::string NumberBornOn(const std::string& birth) {
    // 6 + 8 + 3 characters make the 17 the loop reads, so birth must have eight digits. For
    // 20100101 the weighted sum is 71, 71 % 11 is 5, and the character at index 5 is 7.
    const std::string first17 = "110105" + birth + "003";
    static constexpr int kWeights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (std::size_t i = 0; i < 17; ++i) sum += (first17[i] - '0') * kWeights[i];
    return first17 + "10X98765432"[sum % 11];
}

class PlayTimeGateTest : public ServerFixture {
protected:
    void Configure(server::ServerSettings& settings) override {
        // Reads the member at this moment, so a derived fixture must change it before it calls
        // this Configure.
        settings.playTime.realNameRequired = realNameRequired_;
        settings.playTime.utcOffsetMinutes = 0;
        // Limits of a few minutes let Play reach them in a few requests.
        settings.playTime.guestTrialMinutes = 5;
        settings.playTime.minorWeekdayMinutes = 3;
        settings.playTime.curfewStartHour = 22;
        settings.playTime.curfewEndHour = 8;
        // The tests move the clock by hours: sessions stay.
        settings.sessionIdleSeconds = 7 * 24 * 3600;
        SetNow(kWednesdayNoon);
    }

    nlohmann::json Verify(ProtocolClient& c, const std::string& number) {
        nlohmann::ordered_json request = PlayerRequest(c);
        request["name"] = "Li Lei";
        request["id"] = number;
        return c.Call("verifyIdName", request);
    }

    void Play(ProtocolClient& c, int minutes) {
        for (int i = 0; i < minutes; ++i) {
            // Play counts the time between requests that follow each other closely, so the clock
            // moves one minute per request; a single jump over the whole span could pass for a
            // pause. The first minute counts because an earlier request has already started the
            // stretch.
            Advance(60);
            c.Call("reqTime", PlayerRequest(c));
        }
    }

    // One request of each area a player uses while playing.
    std::vector<std::pair<std::string, nlohmann::ordered_json>> EveryArea(const ProtocolClient& c) const {
        nlohmann::ordered_json data = PlayerRequest(c);
        data["type"] = -1;
        nlohmann::ordered_json save = PlayerRequest(c);
        save["type"] = 1;
        save["data"] = "{}";
        save["req_time"] = 638000000000000000LL;
        nlohmann::ordered_json bind;
        bind["logintype"] = 1;
        bind["openid"] = IdentityToken(1, "qq-gate");
        bind["auth_code"] = "";
        bind["account"] = "";
        bind["password"] = "";
        bind["channel"] = 0;
        bind["imei"] = c.imei;
        // verifyIdName, getGameTimeState and channelAuth are not in this list: the tests below
        // expect them to answer while play is refused.
        return {{"reqTime", PlayerRequest(c)},  {"reqData", data},       {"saveData", save},
                {"getWoodState", PlayerRequest(c)}, {"getTarrowState", PlayerRequest(c)}, {"bindAccount", bind}};
    }

    bool realNameRequired_ = true;
};

TEST_F(PlayTimeGateTest, EveryRequestOfAMinorIsRefusedOutsideTheAllowedTime) {
    auto minor = GuestClient("dev-minor");
    ASSERT_EQ(0, Verify(*minor, NumberBornOn("20100101"))["errcode"]);
    for (const auto& [endpoint, request] : EveryArea(*minor)) {
        // At noon the gate must let the request through, though it may still fail for a reason of
        // its own. -100 stands for a missing field and matches no expected code.
        EXPECT_NE(kOutsidePlayTime, minor->Call(endpoint, request).value("errcode", -100)) << endpoint << " at noon";
    }

    struct Case {
        const char* what;
        std::int64_t at;
        int gameTimeState;
    };
    // The curfew runs over midnight, from 22:00 up to but not including 08:00. Noon plus 10 hours
    // is its first moment, noon plus 20 hours less 60 seconds its last minute.
    const std::vector<Case> cases{
        {"at 22:00, the curfew's first hour", kWednesdayNoon + 10 * kHour, 1},
        {"at 07:59, the curfew's last minute", kWednesdayNoon + 20 * kHour - 60, 1},
    };
    for (const Case& c : cases) {
        SetNow(c.at);
        for (const auto& [endpoint, request] : EveryArea(*minor)) {
            const nlohmann::json answer = minor->Call(endpoint, request);
            EXPECT_EQ(kOutsidePlayTime, answer.value("errcode", -100)) << endpoint << " " << c.what;
            EXPECT_EQ(kOutsidePlayTime, answer.value("result", -100)) << endpoint << " " << c.what;
            EXPECT_EQ(0, answer.value("id_verify_state", -100)) << endpoint << " " << c.what;
            EXPECT_EQ(c.gameTimeState, answer.value("game_time_state", -100)) << endpoint << " " << c.what;
        }
        // The play-time query still answers, so the client learns why.
        const nlohmann::json state = minor->Call("getGameTimeState", PlayerRequest(*minor));
        EXPECT_EQ(0, state["errcode"]) << c.what;
        EXPECT_EQ(c.gameTimeState, state["game_time_state"]) << c.what;
    }
    SetNow(kWednesdayNoon + 20 * kHour);
    EXPECT_EQ(0, minor->Call("reqTime", PlayerRequest(*minor)).value("result", -100)) << "at 08:00 play resumes";
}

TEST_F(PlayTimeGateTest, AMinorOverTheDaysTimeWaitsForTomorrow) {
    auto minor = GuestClient("dev-limit");
    ASSERT_EQ(0, Verify(*minor, NumberBornOn("20100101"))["errcode"]);
    // Three minutes is exactly minorWeekdayMinutes: reaching the limit already closes the gate.
    Play(*minor, 3);
    const nlohmann::json refused = minor->Call("getWoodState", PlayerRequest(*minor));
    EXPECT_EQ(kOutsidePlayTime, refused.value("result", -100));
    EXPECT_EQ(2, refused.value("game_time_state", -100));
    // The sign-in still answers, with the state the client shows.
    const nlohmann::json signIn = minor->Call("channelAuth", nlohmann::ordered_json{{"logintype", 2},
                                                                                     {"openid", ""},
                                                                                     {"auth_code", ""},
                                                                                     {"account", ""},
                                                                                     {"password", GuestSecretOf("dev-limit")},
                                                                                     {"channel", 0},
                                                                                     {"imei", "dev-limit"}});
    EXPECT_EQ(0, signIn["errcode"]);
    EXPECT_EQ(2, signIn["game_time_state"]);

    // Noon to noon crosses midnight, which starts a new day's count, and lands outside the curfew.
    SetNow(kWednesdayNoon + 24 * kHour);
    EXPECT_EQ(0, minor->Call("getWoodState", PlayerRequest(*minor)).value("result", -100));
}

TEST_F(PlayTimeGateTest, AGuestWhoseTrialRanOutMayOnlyVerify) {
    auto guest = GuestClient("dev-trial");
    Play(*guest, 5);
    const nlohmann::json refused = guest->Call("reqData", [&] {
        nlohmann::ordered_json r = PlayerRequest(*guest);
        r["type"] = -1;
        return r;
    }());
    EXPECT_EQ(kOutsidePlayTime, refused.value("result", -100));
    EXPECT_EQ(-1, refused.value("id_verify_state", -100));
    EXPECT_EQ(3, refused.value("game_time_state", -100));

    // The check digit was X, so 1 breaks the number. The answer 15 shows that the check itself
    // ran, where the gate would have said 1600.
    std::string wrong = kAdultNumber;
    wrong.back() = '1';
    EXPECT_EQ(15, Verify(*guest, wrong)["errcode"]) << "a refused check is answered, not gated";
    // A failed check opens nothing; the accepted one below does, as an adult is not bound by the
    // guest trial.
    EXPECT_EQ(kOutsidePlayTime, guest->Call("getWoodState", PlayerRequest(*guest)).value("result", -100));
    ASSERT_EQ(0, Verify(*guest, kAdultNumber)["errcode"]);
    EXPECT_EQ(0, guest->Call("getWoodState", PlayerRequest(*guest)).value("result", -100));
}

TEST_F(PlayTimeGateTest, AdultsAndGuestsInTheirTrialPlayFreely) {
    auto adult = GuestClient("dev-adult");
    ASSERT_EQ(0, Verify(*adult, kAdultNumber)["errcode"]);
    auto guest = GuestClient("dev-new-guest");
    EXPECT_EQ(0, guest->Call("getWoodState", PlayerRequest(*guest)).value("result", -100)) << "guest in the trial";
    // Midnight lies in the curfew. The adult plays on, but the guest is stopped although the trial
    // is unspent, with 4 and not the 3 of a used-up trial.
    SetNow(kWednesdayNoon + 12 * kHour);
    EXPECT_EQ(0, adult->Call("getWoodState", PlayerRequest(*adult)).value("result", -100)) << "adult at midnight";
    const nlohmann::json night = guest->Call("getWoodState", PlayerRequest(*guest));
    EXPECT_EQ(kOutsidePlayTime, night.value("result", -100)) << "guest in the curfew";
    EXPECT_EQ(4, night.value("game_time_state", -100));
}

class PlayTimeGateOffTest : public PlayTimeGateTest {
protected:
    void Configure(server::ServerSettings& settings) override {
        realNameRequired_ = false;
        PlayTimeGateTest::Configure(settings);
    }
};

TEST_F(PlayTimeGateOffTest, WithoutRealNameNothingIsRefused) {
    auto guest = GuestClient("dev-free");
    Play(*guest, 10);
    // Ten minutes is twice the trial, and 12:10 plus 11 hours is 23:10, in the curfew, so both
    // reasons to refuse a guest are present.
    SetNow(Now() + 11 * kHour);
    for (const auto& [endpoint, request] : EveryArea(*guest)) {
        EXPECT_NE(kOutsidePlayTime, guest->Call(endpoint, request).value("errcode", -100)) << endpoint;
    }
}

}  // namespace
}  // namespace servertest
