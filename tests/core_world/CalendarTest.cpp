// The 672-hour calendar from constant 1013, its seasons and times of day,
// and the weather roll's draws.
#include <map>

#include "core/tables/models/EnvModel.h"
#include "core/world/TimeSystem.h"
#include "core_world/WorldTest.h"

namespace worldtest {
namespace {

using CalendarTest = WorldTest;

TEST_F(CalendarTest, SlotsOfTheYearFollowTheTable) {
    // Days of 12 h Day, 3 h Dusk, 9 h Night; a slot takes the hours up to
    // and including its running sum, and hour 0 opens the year.
    struct Case {
        std::int64_t hour;
        int season;
        int time;
        int slotId;
    } cases[] = {
        {0, 1, 1, 11},     {12, 1, 1, 11},    {13, 1, 2, 12},    {15, 1, 2, 12},   {16, 1, 3, 13},
        {24, 1, 3, 13},    {25, 1, 1, 21},    {168, 1, 3, 73},   {169, 2, 1, 81},  {336, 2, 3, 143},
        {337, 3, 1, 151},  {504, 3, 3, 213},  {505, 4, 1, 221},  {671, 4, 3, 283}, {672, 1, 1, 11},
        {672 + 169, 2, 1, 81}, {-1, 1, 1, 11}, {-671, 1, 1, 11},
    };
    EnvModel& calendar = EnvModel::Instance();
    for (const auto& c : cases) {
        EXPECT_EQ(c.season, calendar.GetSeason(c.hour)) << "hour " << c.hour;
        EXPECT_EQ(c.time, calendar.GetTime(c.hour)) << "hour " << c.hour;
        const Env* slot = calendar.GetSlot(c.hour);
        ASSERT_NE(nullptr, slot) << "hour " << c.hour;
        EXPECT_EQ(c.slotId, slot->id) << "hour " << c.hour;
    }
}

TEST_F(CalendarTest, AWholeYearRunsThroughTheFourSeasonsInOrder) {
    std::map<int, int> hoursPerSeason;
    int previous = 1;
    for (std::int64_t hour = 0; hour < EnvModel::kYearHours; ++hour) {
        const int season = EnvModel::Instance().GetSeason(hour);
        EXPECT_GE(season, previous) << "hour " << hour;
        previous = season;
        ++hoursPerSeason[season];
    }
    // Spring also holds hour 0, so winter ends one hour short.
    EXPECT_EQ((std::map<int, int>{{1, 169}, {2, 168}, {3, 168}, {4, 167}}), hoursPerSeason);
}

TEST_F(CalendarTest, TheTimeSystemFixesSeasonAndTimeOfDayAtStart) {
    struct Case {
        std::int64_t realSecondsAgo;  // 4 game hours per real hour
        int season;
        int time;
    } cases[] = {{0, 1, 1}, {13 * 900, 1, 2}, {169 * 900, 2, 1}, {505 * 900, 4, 1}, {(672 + 16) * 900, 1, 3}};
    for (const auto& c : cases) {
        TimeUtil::Receive(kServerNow);
        GameSystemInfo info;
        info.GameStartTime = kServerNow - c.realSecondsAgo;
        if (!GameManager::Instance()) Wake(info);
        GameManager::Instance()->GameInfo = info;
        TimeSystem& time = *TimeSystem::Existing();
        time.OnSingletonInit();
        EXPECT_EQ(c.season, time.SeasonType()) << c.realSecondsAgo;
        EXPECT_EQ(c.time, time.TimeType()) << c.realSecondsAgo;
        Advance(3 * 3600);
        EXPECT_EQ(c.season, time.SeasonType()) << "fixed until the next start";
    }
}

TEST_F(CalendarTest, WeatherDrawsTakeTheFirstSumThatIsAtLeastTheDraw) {
    Env fogOnly;
    fogOnly.fogWeight = 10;
    EXPECT_EQ(1, EnvModel::WeatherForDraw(fogOnly, 0)) << "a draw of 0 is sun even without sun weight";
    for (int draw = 1; draw < 10; ++draw) EXPECT_EQ(7, EnvModel::WeatherForDraw(fogOnly, draw)) << draw;

    const Env calm;  // every weight 0: the draw is 0, and 0 is sun
    EXPECT_EQ(0, EnvModel::WeatherWeightTotal(calm));
    EXPECT_EQ(1, EnvModel::WeatherForDraw(calm, 0));

    Env spread;
    spread.sunWeight = 2;        // sums: 2 (sun), 5 (light rain), 6 (wind), 6 (storm), 6, 6, 10 (fog)
    spread.lightRainWeight = 3;
    spread.windWeight = 1;
    spread.fogWeight = 4;
    const int expected[] = {1, 1, 1, 2, 2, 2, 3, 7, 7, 7};
    for (int draw = 0; draw < 10; ++draw) EXPECT_EQ(expected[draw], EnvModel::WeatherForDraw(spread, draw)) << draw;
}

TEST_F(CalendarTest, ARolledWeatherComesFromTheSlotsRowAndTheDraw) {
    QueueDraws({0, 99});
    const EnvEx sunny = EnvModel::Instance().GetWeather(0);
    ASSERT_NE(nullptr, sunny.env);
    EXPECT_EQ(11, sunny.env->id);
    EXPECT_EQ(1, sunny.type);
    // Slot 11 weighs sun 60, rain 20, wind 12, storm 3, snow 0, 0, fog 5: 99 is fog.
    EXPECT_EQ(7, EnvModel::Instance().GetWeather(0).type);
}

}  // namespace
}  // namespace worldtest
