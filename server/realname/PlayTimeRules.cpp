/*
 * Turns a player's real-name state, counted play time and the time of a request into the two
 * states, and does the counting as well. EvaluatePlayTime takes the age from AgeOf and tests the
 * rules in a fixed order, so the first one that applies gives the state. RecordActivity changes
 * its own copy and returns it, so a caller has to store the result and evaluate that one.
 */
#include "server/realname/PlayTimeRules.h"

#include "server/realname/LocalCalendar.h"

namespace server {

namespace {

bool InCurfew(const PlayTimeSettings& settings, const LocalCalendar& calendar, std::int64_t now) {
    const int hour = calendar.Hour(now);
    const int start = settings.curfewStartHour;
    const int end = settings.curfewEndHour;
    if (start == end) return false;
    // A start later than the end wraps past midnight: with 22 and 8, hour 23 passes the first
    // test, hour 3 the second, and hour 8 is free again.
    return start < end ? (hour >= start && hour < end) : (hour >= start || hour < end);
}

}  // namespace

int AgeOf(const PlayTimeSettings& settings, const RealNameState& realName, std::int64_t now) {
    if (realName.birthDate > 0) {
        return LocalCalendar::AgeOn(realName.birthDate, LocalCalendar(settings.utcOffsetMinutes).Date(now));
    }
    return realName.channelAge > 0 ? realName.channelAge : 0;
}

PlayTimeState EvaluatePlayTime(const PlayTimeSettings& settings, const RealNameState& realName,
                               const PlayTime& playTime, std::int64_t now) {
    const int age = AgeOf(settings, realName, now);
    if (!settings.realNameRequired) return {1, 0, age};

    const LocalCalendar calendar(settings.utcOffsetMinutes);
    const bool sameDay = playTime.day == calendar.Day(now);
    // A count left over from another day reads as zero here, even if RecordActivity has not reset
    // it yet.
    const std::int64_t today = sameDay ? playTime.todaySeconds : 0;

    if (realName.verified) {
        // A verified player of unknown age is held to the minors' rules.
        if (age >= settings.adultAge) return {1, 0, age};
        if (InCurfew(settings, calendar, now)) return {0, 1, age};
        const int minutes = calendar.IsWeekend(now) ? settings.minorWeekendMinutes : settings.minorWeekdayMinutes;
        if (today >= std::int64_t{minutes} * 60) return {0, 2, age};
        return {0, 0, age};
    }
    if (playTime.totalSeconds >= std::int64_t{settings.guestTrialMinutes} * 60) return {-1, 3, age};
    if (InCurfew(settings, calendar, now)) return {-1, 4, age};
    return {-1, 0, age};
}

PlayTime RecordActivity(const PlayTimeSettings& settings, PlayTime playTime, std::int64_t now) {
    const std::int32_t day = LocalCalendar(settings.utcOffsetMinutes).Day(now);
    if (playTime.day != day) {
        playTime.day = day;
        playTime.todaySeconds = 0;
    }
    const std::int64_t gap = now - playTime.lastSeen;
    // With a limit of 300, requests at 1000 and 1200 add 200 seconds, while a next one at 1600
    // adds nothing.
    if (playTime.lastSeen > 0 && gap > 0 && gap <= settings.activityGapSeconds) {
        playTime.todaySeconds += gap;
        playTime.totalSeconds += gap;
    }
    // Never moved back, or the same seconds could be counted twice.
    if (now > playTime.lastSeen) playTime.lastSeen = now;
    return playTime;
}

}  // namespace server
