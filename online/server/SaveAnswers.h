#pragma once
// The answers of "saveData" and "reqData".
#include <functional>
#include <string>

class SaveAnswers {
public:
    // true when "result" is 0, false for another result or "retry"; no
    // callback for "" or an answer without a readable "result".
    static void OnSaveData(const std::string& text, const std::function<void(bool)>& callback);

    // On success: the server clock, GameSaveUtil::AllData, the callback with
    // true, then the bag, the mate's state and the advertisement counters.
    // false for an answer without success; no callback for "" or "retry".
    static void OnReqData(const std::string& text, const std::function<void(bool)>& callback);
};
