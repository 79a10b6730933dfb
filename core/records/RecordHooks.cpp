/*
 * Each call tests its hook first, because calling an empty std::function throws.
 */
#include "core/records/RecordHooks.h"

std::int64_t RecordHooks::ServerTime() { return serverTime ? serverTime() : 0; }

void RecordHooks::SendSave(int slot, const std::string& json, std::function<void(bool)> callback) {
    if (saveData) {
        saveData(slot, json, std::move(callback));
        return;
    }
    // The list grows with each such call until Reset.
    sentSaves.push_back({slot, json});
}

void RecordHooks::Reset() {
    serverTime = nullptr;
    saveData = nullptr;
    sentSaves.clear();
}
