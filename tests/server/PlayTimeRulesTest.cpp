/*
 * Checks the play-time arithmetic without a server: settings, player state and the time are handed
 * in as plain values. RecordActivity turns request times into played seconds, EvaluatePlayTime
 * judges such seconds against the player's age and the hour, and RealNameAgeOf gives the age for
 * rules that accept nothing but the server's own check. Dates are numbers of the form YYYYMMDD.
 */
#include <gtest/gtest.h>

#include "server/realname/LocalCalendar.h"
#include "server/realname/PlayTimeRules.h"
#include "server/realname/RealNameAge.h"

namespace {

using server::PlayTime;
using server::PlayTimeSettings;
using server::RealNameState;

constexpr std::int64_t kWednesdayNoon = 1709726400;   // 2024-03-06 12:00 UTC
constexpr std::int64_t kSaturdayNoon = 1709985600;    // 2024-03-09 12:00 UTC
constexpr std::int64_t kWednesdayLate = 1709766000;   // 2024-03-06 23:00 UTC

PlayTimeSettings Rules() {
    PlayTimeSettings s;
    s.realNameRequired = true;
    s.utcOffsetMinutes = 0;
    s.guestTrialMinutes = 60;
    s.minorWeekdayMinutes = 90;
    s.minorWeekendMinutes = 180;
    s.curfewStartHour = 22;
    s.curfewEndHour = 8;
    return s;
}

PlayTime Played(std::int64_t now, std::int64_t todayMinutes, std::int64_t totalMinutes) {
    // Last seen ten seconds before now, on that day at offset 0 as in Rules(), with minutes turned
    // to seconds: 90 becomes 5400. Passing yesterday's time gives a record whose day is over.
    return {now - 10, server::LocalCalendar(0).Day(now), todayMinutes * 60, totalMinutes * 60};
}

TEST(PlayTimeRulesTest, StatesFollowAgeVerificationAndTime) {
    const RealNameState adult{true, 19900101, -1};
    const RealNameState minor{true, 20100101, -1};
    const RealNameState guest{};
    // The third value is an age reported by a channel, -1 for none. With 19 it makes an adult for
    // the play-time states; RealNameAgeOf does not accept it.
    const RealNameState channelAdult{true, 0, 19};
    const RealNameState verifiedUnknownAge{true, 0, -1};
    struct Case {
        const char* what;
        RealNameState who;
        PlayTime played;
        std::int64_t now;
        int idVerifyState;
        int gameTimeState;
    };
    // Limits close at equality: 89 of 90 minutes pass and 90 do not. A minor is judged by today's
    // minutes, a guest by the total, so 0 today and 60 in all still ends the trial.
    const std::vector<Case> cases{
        {"adult, any time", adult, Played(kWednesdayLate, 600, 6000), kWednesdayLate, 1, 0},
        {"channel-verified adult", channelAdult, Played(kWednesdayLate, 600, 600), kWednesdayLate, 1, 0},
        {"minor within the day's time", minor, Played(kWednesdayNoon, 89, 1000), kWednesdayNoon, 0, 0},
        {"minor's weekday time used up", minor, Played(kWednesdayNoon, 90, 1000), kWednesdayNoon, 0, 2},
        {"minor on a Saturday has more", minor, Played(kSaturdayNoon, 120, 1000), kSaturdayNoon, 0, 0},
        {"minor's weekend time used up", minor, Played(kSaturdayNoon, 180, 1000), kSaturdayNoon, 0, 2},
        {"minor at night", minor, Played(kWednesdayLate, 0, 0), kWednesdayLate, 0, 1},
        {"yesterday's time does not count", minor, Played(kWednesdayNoon - 86400, 500, 500), kWednesdayNoon, 0, 0},
        {"unknown age counts as minor", verifiedUnknownAge, Played(kWednesdayLate, 0, 0), kWednesdayLate, 0, 1},
        {"guest within the trial", guest, Played(kWednesdayNoon, 30, 59), kWednesdayNoon, -1, 0},
        {"guest's trial used up", guest, Played(kWednesdayNoon, 0, 60), kWednesdayNoon, -1, 3},
        {"guest at night", guest, Played(kWednesdayLate, 0, 0), kWednesdayLate, -1, 4},
    };
    for (const Case& c : cases) {
        const server::PlayTimeState state = server::EvaluatePlayTime(Rules(), c.who, c.played, c.now);
        EXPECT_EQ(c.idVerifyState, state.idVerifyState) << c.what;
        EXPECT_EQ(c.gameTimeState, state.gameTimeState) << c.what;
    }
}

TEST(PlayTimeRulesTest, WithoutRealNameEveryoneMayPlay) {
    PlayTimeSettings s = Rules();
    s.realNameRequired = false;
    // An unverified player with 900 minutes at 23:00 would break both trial and curfew; with the
    // switch off the states are those of an adult.
    const server::PlayTimeState state = server::EvaluatePlayTime(s, {}, Played(kWednesdayLate, 900, 900), kWednesdayLate);
    EXPECT_EQ(1, state.idVerifyState);
    EXPECT_EQ(0, state.gameTimeState);
}

TEST(PlayTimeRulesTest, AgeTurnsOnTheBirthday) {
    EXPECT_EQ(17, server::LocalCalendar::AgeOn(20060307, 20240306));
    EXPECT_EQ(18, server::LocalCalendar::AgeOn(20060306, 20240306));
    // Local midnight decides the date, not UTC's.
    EXPECT_EQ(20240307, server::LocalCalendar(480).Date(kWednesdayLate));
    // 480 minutes ahead, 23:00 UTC is already 07:00 on the 7th; at offset 0 it is still the 6th.
    EXPECT_EQ(20240306, server::LocalCalendar(0).Date(kWednesdayLate));
}

TEST(PlayTimeRulesTest, OnlyRecentActivityCountsAsPlay) {
    const PlayTimeSettings s = Rules();
    PlayTime t = server::RecordActivity(s, {}, kWednesdayNoon);
    EXPECT_EQ(0, t.totalSeconds) << "the first request starts a stretch";
    t = server::RecordActivity(s, t, kWednesdayNoon + 60);
    t = server::RecordActivity(s, t, kWednesdayNoon + 120);
    EXPECT_EQ(120, t.todaySeconds);
    // One second over the gap: the whole silence is dropped, not cut down to the gap.
    t = server::RecordActivity(s, t, kWednesdayNoon + 120 + s.activityGapSeconds + 1);
    EXPECT_EQ(120, t.totalSeconds) << "a long silence is a pause";
    t = server::RecordActivity(s, t, kWednesdayNoon + 86400);
    EXPECT_EQ(0, t.todaySeconds) << "a new day starts a new count";
    EXPECT_EQ(120, t.totalSeconds);
    t = server::RecordActivity(s, t, kWednesdayNoon + 86400 - 500);
    // lastSeen keeps the later time; set back, it could let the same 500 seconds count twice.
    EXPECT_EQ(kWednesdayNoon + 86400, t.lastSeen) << "a clock going back adds nothing";
}

TEST(PlayTimeRulesTest, AgeRulesGoByTheServersOwnCheckOnly) {
    struct Case {
        const char* what;
        bool required;
        RealNameState who;
        bool verified;
        int age;
    };
    // Ages are taken on 2024-03-06, so a birthday on March 7 still gives 13 and one on March 6
    // gives 14. With the rules off an unknown player gets 18, but a known birth date is still
    // used.
    const std::vector<Case> cases{
        {"checked adult", true, {true, 19900101, -1}, true, 34},
        {"checked minor, the day before the birthday", true, {true, 20100307, -1}, true, 13},
        {"checked minor on the birthday", true, {true, 20100306, -1}, true, 14},
        {"a channel's word only", true, {true, 0, 19}, false, 0},
        {"not verified", true, {}, false, 0},
        {"rules off: an unknown player counts as adult", false, {}, true, 18},
        {"rules off: a known age stays", false, {true, 19900101, -1}, true, 34},
    };
    for (const Case& c : cases) {
        PlayTimeSettings s = Rules();
        s.realNameRequired = c.required;
        const server::RealNameAge age = server::RealNameAgeOf(s, c.who, kWednesdayNoon);
        EXPECT_EQ(c.verified, age.verified) << c.what;
        EXPECT_EQ(c.age, age.age) << c.what;
    }
}

}  // namespace
