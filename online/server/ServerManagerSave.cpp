/*
 * Stores and fetches the player's data by slot. Both requests name the slot "type", so a load
 * finds what a save wrote under the same number, and SaveAnswers turns each answer text into the
 * caller's bool.
 */
#include "core/settings/GameSetting.h"
#include "online/server/RequestClock.h"
#include "online/server/RequestText.h"
#include "online/server/SaveAnswers.h"
#include "online/server/ServerManager.h"

// Before sign-in the callback is dropped without being called, so a caller must not wait for it.
void ServerManager::SaveData(int slot, const std::string& data, std::function<void(bool saved)> callback) {
    // Nobody to save for before sign-in.
    if (UID <= 0) return;
    RequestText request;
    request.Add("uid", UID)
        .Add("imei", GameSetting::IMEI())
        .Add("type", slot)
        .Add("data", data)
        .Add("req_time", RequestClock::NextTicks());
    Send(request.Text(), "saveData",
         [callback = std::move(callback)](const std::string& text) { SaveAnswers::OnSaveData(text, callback); });
}

void ServerManager::ReqData(int slot, std::function<void(bool loaded)> callback) {
    RequestText request;
    request.Add("uid", UID).Add("type", slot).Add("imei", GameSetting::IMEI());
    Send(request.Text(), "reqData",
         [callback = std::move(callback)](const std::string& text) { SaveAnswers::OnReqData(text, callback); });
}
