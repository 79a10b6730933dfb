#pragma once
// What the line picks of the merchant and the voice-over read from the game
// manager and its sub-systems, built later. The game installs the real ones;
// the defaults are the values those parts hold before they start.
#include <functional>

struct CalendarState {
    int season = 1;     // SeasonType
    int timeOfDay = 1;  // TimeType
    int weather = 1;    // WeatherType
};

struct BackyardVisitor {
    int exsit = 0;  // 1 a visitor is there
    int type = 2;   // 1 merchant, 2 animal
};

struct GameStateHooks {
    static inline std::function<CalendarState()> calendar;
    // OMState of the live state record.
    static inline std::function<int()> oldManState;
    // Wood that can still be cut in the backyard.
    static inline std::function<int()> canClickTimes;
    static inline std::function<BackyardVisitor()> backyardVisitor;

    static CalendarState Calendar() { return calendar ? calendar() : CalendarState{}; }
    static int OldManState() { return oldManState ? oldManState() : 0; }
    static int CanClickTimes() { return canClickTimes ? canClickTimes() : 0; }
    static BackyardVisitor Visitor() { return backyardVisitor ? backyardVisitor() : BackyardVisitor{}; }

    static void Reset() {
        calendar = nullptr;
        oldManState = nullptr;
        canClickTimes = nullptr;
        backyardVisitor = nullptr;
    }
};
