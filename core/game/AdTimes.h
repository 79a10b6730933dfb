#pragma once
// The advertisement counters the server sends with its answers.
struct AdTimes {
    int getwoodtimes = 0;
    int buygoodstimes = 0;
    int speeduptimes = 0;
    int begtimes = 0;
    int adtotaltimes = 0;
};
