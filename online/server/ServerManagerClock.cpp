/*
 * Asks the server for the time and for the mate's state. Both requests send only the uid and imei,
 * open no overlay, and leave the answer and the optional callback to ClockAnswers.
 */
#include "core/settings/GameSetting.h"
#include "online/server/ClockAnswers.h"
#include "online/server/RequestText.h"
#include "online/server/ServerManager.h"

void ServerManager::ReqTime(std::function<void()> callback) {
    RequestText request;
    request.Add("uid", UID).Add("imei", GameSetting::IMEI());
    // The callback may be empty, as by default; it is passed on without being called here.
    Send(request.Text(), "reqTime",
         [callback = std::move(callback)](const std::string& text) { ClockAnswers::OnReqTime(text, callback); });
}

void ServerManager::ReqGetTarrowState(std::function<void()> callback) {
    RequestText request;
    request.Add("uid", UID).Add("imei", GameSetting::IMEI());
    Send(request.Text(), "getTarrowState", [callback = std::move(callback)](const std::string& text) {
        ClockAnswers::OnTarrowState(text, callback);
    });
}
