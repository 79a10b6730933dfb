// The server clock, the game clock and the calendar's counts under a manual
// clock: speed, pauses, the debug hour skip and the 64-bit edges.
#include <limits>

#include "core/world/GameClock.h"
#include "core/world/TimeSystem.h"
#include "core_world/WorldTest.h"

namespace worldtest {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

class ClockTest : public WorldTest {
protected:
    // A game that started `ago` real seconds before now, unpaused.
    TimeSystem& StartTime(std::int64_t ago, GameSystemInfo info = {}) {
        TimeUtil::Receive(kServerNow);
        info.GameStartTime = kServerNow - ago;
        Wake(info);
        TimeSystem* time = TimeSystem::Existing();
        // ASSERT_NE cannot be used here, since it returns without a value and this function has to
        // give back a reference.
        EXPECT_NE(nullptr, time);
        // Wake puts the record into the game manager only after its frame has run, so the time
        // system is initialised here, when the start time is in place.
        time->OnSingletonInit();
        return *time;
    }
};

TEST_F(ClockTest, ServerClockCountsWholeRealSecondsSinceTheTimeArrived) {
    TimeUtil::Receive(1000);
    Advance(2.9);
    EXPECT_EQ(1002, TimeUtil::GetCurrentTime());
    // 2.9 s count as 2 whole seconds and 3.1 s as 3. The fraction is kept between reads: dropping
    // 0.9 and then 0.2 would leave the clock at 1002.
    Advance(0.2);
    EXPECT_EQ(1003, TimeUtil::GetCurrentTime());
}

TEST_F(ClockTest, ServerClockSaturatesInsteadOfWrapping) {
    struct Case {
        std::int64_t serverTime;
        double receivedAt;
        double advance;
        std::int64_t expected;
    } cases[] = {
        {kMax - 1, 0.0, 10.0, kMax},   // far future plus time passing
        {kMin + 1, 1e6, 0.0, kMin},    // a clock read from before the time arrived
        {0, 0.0, 1e30, kMax},          // a real time beyond 64 bits of seconds
    };
    for (const auto& c : cases) {
        TimeUtil::ServerTime = c.serverTime;
        TimeUtil::LastReceiveST = c.receivedAt;
        // The manual clock is not set back between cases, so their order matters: 1e30 has to come
        // last, or the cases after it would start from that time.
        Advance(c.advance);
        EXPECT_EQ(c.expected, TimeUtil::GetCurrentTime()) << c.serverTime;
    }
}

TEST_F(ClockTest, SameDayComparesUtcCalendarDaysOfTheServerClock) {
    // Midnight of the same day lies 80000 s back and still counts, while the next day is just 6400
    // s ahead and does not, so distance in seconds is not the measure.
    TimeUtil::Receive(1'700'000'000);  // 2023-11-14 22:13:20 UTC
    EXPECT_TRUE(TimeUtil::IsSameDay(1'699'920'000));   // 00:00 the same day
    EXPECT_FALSE(TimeUtil::IsSameDay(1'700'006'400));  // 00:00 the next day
    EXPECT_FALSE(TimeUtil::IsSameDay(1'700'000'000 - 366 * 86400));
}

TEST_F(ClockTest, GameClockStandsAtTheReturnWhilePausedUnlessThePauseIsIgnored) {
    TimeUtil::Receive(5000);
    GameSystemInfo info;
    info.GamePauseTime = 300;
    EXPECT_EQ(4700, GameClock::Read(info, false));
    info.GamePause = true;
    info.TarrowBackTime = 4200;
    // Running, the clock reads 5000 - 300 = 4700. Paused, it reads the return time 4200, and the
    // pause total plays no part.
    EXPECT_EQ(4200, GameClock::Read(info, false));
    EXPECT_EQ(4700, GameClock::Read(info, true));
    info.GamePause = false;
    info.GamePauseTime = kMin;
    EXPECT_EQ(kMax, GameClock::Read(info, false)) << "an absurd pause total saturates";
}

TEST_F(ClockTest, OneRealHourIsFourGameHoursAtTheTableSpeed) {
    TimeSystem& time = StartTime(0);
    EXPECT_EQ(96, time.H24InGameToRealWorld);
    EXPECT_EQ(4, time.H1InGameToRealWorldInt);
    EXPECT_EQ(0, time.TotalHour());
    Advance(3600);
    EXPECT_EQ(4, time.TotalHour());
    EXPECT_EQ(4, time.Hour());
    EXPECT_EQ(0, time.Minutes());
    EXPECT_EQ(1, time.TotalDay());
    EXPECT_EQ("04:00", time.GetCurrentGameTime());
    // 18900 s at 900 s per game hour are 21 hours. Of the 25 in all, 24 fill day 1 and the
    // remaining 1 is the hour of day 2.
    Advance(5 * 3600 + 15 * 60);  // 21 more game hours, 25 in all
    EXPECT_EQ(25, time.TotalHour());
    EXPECT_EQ(1, time.Hour());
    EXPECT_EQ(2, time.TotalDay());
    EXPECT_EQ(2, time.Day());
}

TEST_F(ClockTest, PausesAreNotCounted) {
    TimeSystem& time = StartTime(3600);
    GameSystemInfo& info = *GameManager::Instance()->GameInfo;
    ASSERT_EQ(4, time.TotalHour());
    // The Tarrow comes back: the clock stands at its return.
    info.GamePause = true;
    info.TarrowBackTime = GameManager::Instance()->GetCurrentTime(true);
    const std::int64_t pausedAt = TimeUtil::GetCurrentTime();
    Advance(5 * 3600);
    EXPECT_EQ(4, time.TotalHour()) << "the paused hours do not count";
    // The story was heard: the paused span goes into the pause total.
    info.GamePause = false;
    // The server time and the pause total have both grown by 18000 s, so their difference, and
    // with it hour 4, stays the same.
    info.GamePauseTime += TimeUtil::GetCurrentTime() - pausedAt;
    EXPECT_EQ(4, time.TotalHour());
    Advance(900);
    EXPECT_EQ(5, time.TotalHour()) << "and the clock goes on where it stopped";
}

TEST_F(ClockTest, TheDebugSkipMovesWholeGameHours) {
    TimeSystem& time = StartTime(0);
    GameSystemInfo& info = *GameManager::Instance()->GameInfo;
    for (int hours : {1, 5, 24}) {
        const std::int64_t before = time.TotalHour();
        // A smaller pause total puts the game clock ahead: 5 game hours take off 4500 s. The total
        // goes below 0 this way.
        info.GamePauseTime -= time.RealSecondsForGameHours(hours);
        EXPECT_EQ(before + hours, time.TotalHour()) << hours << " hours";
    }
    time.H1InGameToRealWorldInt = 0;
    EXPECT_EQ(0, time.RealSecondsForGameHours(3)) << "a stopped game speed moves nothing";
}

TEST_F(ClockTest, TheDebugSkipSavesAndNeverPassesTheTarrowsReturn) {
    GameSystemInfo info;
    TimeSystem& time = StartTime(0, info);
    GameSystemInfo& live = *GameManager::Instance()->GameInfo;
    EXPECT_EQ(3, time.TestSetHour(3));
    EXPECT_EQ(1u, SavesOf(SaveDataType::SystemInfo).size());
    // The Tarrow is due back in two game hours: a ten-hour skip stops there.
    live.TarrowBackTime = GameManager::Instance()->GetCurrentTime(false) + 2 * 900;
    // The game stands at hour 3 with two hours left to the return, so two of the ten hours asked
    // for are taken and the new total, 5, is returned.
    EXPECT_EQ(5, time.TestSetHour(10));
    EXPECT_EQ(live.TarrowBackTime, GameManager::Instance()->GetCurrentTime(false));
    EXPECT_EQ(5, time.TestSetHour(1)) << "at the return already";
}

TEST_F(ClockTest, ZeroLengthDaysAndYearsAndExtremeTimesAreDefined) {
    TimeSystem& time = StartTime(100 * 3600);
    time.Y1InGameToRealWorld = 0;
    EXPECT_EQ(time.TotalDay(), time.Day()) << "no modulo for a zero-length year";
    EXPECT_EQ(1, time.Year());
    time.H1InGameToRealWorldInt = 0;
    EXPECT_EQ(0, time.TotalHour());
    EXPECT_EQ(1, time.TotalDay());

    // Any 64-bit start time: saturated counts, no overflow.
    time.H1InGameToRealWorldInt = 4;
    time.Y1InGameToRealWorld = 28;
    time._GameStartTime = kMin;
    // With kMin as the start, the seconds played saturate at kMax. Every 3600 of them make 4 game
    // hours, and dividing by 4 takes the speed out again.
    EXPECT_EQ(kMax / 3600, time.TotalHour() / 4) << "saturated, not wrapped";
    EXPECT_GE(time.Day(), 1);
    EXPECT_LE(time.Day(), 28);
    time._GameStartTime = kMax;
    EXPECT_LT(time.TotalHour(), 0);
    // The C++ remainder takes the sign of the dividend, so a negative total gives an hour from -23
    // to 0.
    EXPECT_GE(time.Hour(), -23);
}

TEST_F(ClockTest, TheNewPlayersStoppedClockReadsTheStartSlot) {
    GameSystemInfo info;
    info.GamePause = true;
    info.TarrowBackTime = -1;
    TimeSystem& time = StartTime(0, info);
    time.InitFrom(*GameManager::Instance()->GameInfo);
    // The stopped clock reads -1, far before the start time, so the hours are negative and the
    // calendar answers with its first slot, season 1 and time 1.
    EXPECT_LT(time.TotalHour(), 0);
    EXPECT_EQ(1, time.SeasonType());
    EXPECT_EQ(1, time.TimeType());
}

}  // namespace
}  // namespace worldtest
