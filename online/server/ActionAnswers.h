#pragma once
// The answers of the game-action requests. Each handler takes the text the
// transport hands over; on an empty text or "retry" it logs and stops, on an
// answer whose "result" is missing or not 0 it changes nothing, and on
// success it reads every member it needs (present, right type, in range)
// before it applies the server's result to the live state in the listed
// order and then runs the completion. The answer text is logged at the end.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/records/CDKeyRspData.h"

class ActionAnswers {
public:
    using Done = std::function<void()>;
    using MonthlyDone = std::function<void(std::vector<int> leftDaysAndLastGot)>;
    using CDKeyDone = std::function<void(int status, std::optional<CDKeyRspData> reward)>;

    // Chops left, and the time of their refill when it comes.
    static void OnWoodState(const std::string& text, const Done& done);
    // The refill time when it comes; (wood granted, chops left). The wood is
    // added by the backyard. failed runs when the chop did not go through, so
    // that the chopping view can be used again.
    static void OnGetWood(const std::string& text, const std::function<void(int num, int woodTimes)>& done,
                          const Done& failed = {});
    // Wood spent, the server's state record (when not empty), the bag.
    // failed runs when the answer came without the order taken (refused, malformed or lost).
    static void OnMakeWood(const std::string& text, const Done& done, const Done& failed = {});
    // Wood spent, the bag.
    static void OnBuyGood(const std::string& text, const Done& done);
    // The server's state record (when not empty), the bag.
    static void OnUseItem(const std::string& text, const Done& done);
    // The reward of one advertisement (adId 1 to 7), with the five counters.
    static void OnWatchAd(int adId, const std::string& text, const Done& done);
    // The mate's wood, its toast and her state.
    static void OnTarrowWood(const std::string& text, const Done& done);
    // The system mails as a whole.
    static void OnReqMail(const std::string& text, const Done& done);
    // A claimed mail's wood and items, and the new-mail flag.
    // False when the answer claimed nothing (done then does not run).
    static bool OnReadMail(const std::string& text, const Done& done);
    // The new-mail flag.
    static void OnMailState(const std::string& text, const Done& done);
    // "getMonthlyCardReward" (reward true: wood and toasts) or
    // "getMonthlyCard"; the completion runs for every "result".
    static void OnMonthly(bool reward, const std::string& text, const MonthlyDone& done);
    // The gift code; the completion runs for every "status".
    static void OnCDKey(const std::string& text, const CDKeyDone& done);
};
