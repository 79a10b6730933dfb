#pragma once
// The answers of "reqTime" and "getTarrowState".
#include <functional>
#include <string>

class ClockAnswers {
public:
    // With a "timeStamp" above 0: the server clock, the chop counters, the
    // new-mail flag (announced with SysMailStateUpdate), then the callback.
    // Anything else changes nothing and runs no callback.
    static void OnReqTime(const std::string& text, const std::function<void()>& callback);

    // With "result" 0: the mate's state, then the callback.
    static void OnTarrowState(const std::string& text, const std::function<void()>& callback);
};
