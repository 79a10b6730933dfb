#pragma once
// Calls from the records into parts of the game built later: the server
// clock and the server client's save request. The game installs the real
// ones at start-up; the defaults keep the records usable on their own.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SentSave {
    int slot = 0;
    std::string json;
};

struct RecordHooks {
    // Server clock in whole Unix seconds. Default: 0, the clock before any
    // server time arrived.
    static inline std::function<std::int64_t()> serverTime;

    // Hands one slot's JSON to the server. The callback gets the outcome
    // (true when the server stored it); it may never run, e.g. before sign-in.
    // Default: remembers the call in sentSaves and runs no callback, as when
    // no player is signed in.
    using SaveSender = std::function<void(int slot, const std::string& json, std::function<void(bool)> callback)>;
    static inline SaveSender saveData;
    static inline std::vector<SentSave> sentSaves;

    static std::int64_t ServerTime();
    static void SendSave(int slot, const std::string& json, std::function<void(bool)> callback);
    // Back to the defaults, with no remembered saves.
    static void Reset();
};
