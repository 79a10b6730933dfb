/*
 * Builds two requests about the player's identity and play time and sends them through Send. The
 * answer text goes to RealNameAnswers together with the caller's callbacks. Send only starts a
 * coroutine and returns before the answer is there, so the callbacks are moved into the answer
 * handler, which has to keep them alive until then.
 */
#include "core/settings/GameSetting.h"
#include "online/server/RealNameAnswers.h"
#include "online/server/RequestText.h"
#include "online/server/ServerManager.h"

void ServerManager::ReqGetAuth18(const std::string& name, const std::string& id, std::function<void()> pass,
                                 std::function<void()> end) {
    RequestText request;
    request.Add("uid", UID).Add("name", name).Add("id", id).Add("imei", GameSetting::IMEI());
    Send(request.Text(), "verifyIdName",
         [pass = std::move(pass), end = std::move(end)](const std::string& text) {
             RealNameAnswers::OnVerifyIdName(text, pass, end);
         });
}

void ServerManager::ReqGetAntiAddictSystem(std::function<void(int id_verify_state, int game_time_state)> callback) {
    RequestText request;
    request.Add("uid", UID).Add("imei", GameSetting::IMEI());
    Send(request.Text(), "getGameTimeState", [callback = std::move(callback)](const std::string& text) {
        RealNameAnswers::OnGameTimeState(text, callback);
    });
}
