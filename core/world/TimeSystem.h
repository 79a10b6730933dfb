#pragma once
// The calendar sub-system: turns the game clock into game time at the speed
// of constant 1005 (game hours per real day; a twenty-fourth of it, in whole
// numbers, is game seconds per real second) and fixes the season and time of
// day once, when the game manager initialises it. They do not follow the
// running clock; the next start takes new values.
//
// All counts are truncated toward zero and computed without overflow for
// any 64-bit clock value; a zero-length day or year reads as no modulo.
#include <cstdint>
#include <string>

#include "core/world/CalendarTypes.h"
#include "framework/singleton/MonoSingleton.h"

struct GameSystemInfo;

class TimeSystem : public MonoSingleton<TimeSystem> {
public:
    // Copies the start and pause times of the live state record, reads
    // constants 1005 and 1006 and fixes the season and time of day.
    void OnSingletonInit() override;

    int SeasonType() const { return _SeasonType; }
    int TimeType() const { return _TimeType; }

    // Game hours since the game's start (negative before it).
    std::int64_t TotalHour() const;
    int Hour() const;
    int Minutes() const;
    std::int64_t TotalMinutes() const;
    int Second() const;
    std::int64_t TotalDay() const;
    std::int64_t Day() const;
    std::int64_t Year() const;
    // "HH:MM" of the game time of day.
    std::string GetCurrentGameTime() const;

    // Season, time of day and a fresh weather roll of the calendar slot that
    // the game-clock time t falls into.
    void GetFutureTime(std::int64_t t, int& season, int& timeOfDay, int& weather) const;

    // Real seconds of game clock that cover the given whole game hours
    // (rounded up, so that many hours have surely passed); 0 when the game
    // speed is 0. The debug hour skip moves the clock by this.
    std::int64_t RealSecondsForGameHours(int hours) const;

    // The debug hour skip (GameManager::TestSetHour forwards here): moves the
    // game clock on by whole game hours, never past the Tarrow's return,
    // saves the state record and returns the new TotalHour.
    std::int64_t TestSetHour(int hours);

    // Game hours of the span from the game's start to the game-clock time t.
    std::int64_t HoursAt(std::int64_t t) const;

    std::int64_t _GameStartTime = 0;
    std::int64_t _GamePauseTime = 0;
    int H24InGameToRealWorld = 96;
    int H1InGameToRealWorldInt = 0;
    int Y1InGameToRealWorld = 28;
    int _SeasonType = 1;
    int _TimeType = 1;

    // Takes the start and pause times of the record and the constants;
    // OnSingletonInit calls it with the game manager's live record.
    void InitFrom(const GameSystemInfo& info);

private:
    // Game seconds elapsed since the start, by the game clock (pause respected).
    std::int64_t GameSecondsNow() const;
    std::int64_t GameSecondsAt(std::int64_t t) const;
};
