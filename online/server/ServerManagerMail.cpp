// The mate's wood, system mails, the monthly card and gift codes.
#include "core/settings/GameInnerSetting.h"
#include "core/settings/GameSetting.h"
#include "online/server/ActionAnswers.h"
#include "online/server/ActionOverlay.h"
#include "online/server/RequestText.h"
#include "online/server/ServerManager.h"

// Sent without the overlay; OnTarrowWood receives the answer together with the completion, which
// is empty by default.
void ServerManager::ReqGetTarrowWood(Done done) {
    RequestText request;
    request.Add("uid", UID).Add("imei", GameSetting::IMEI());
    Send(request.Text(), "getTarrowWood",
         [done = std::move(done)](const std::string& text) { ActionAnswers::OnTarrowWood(text, done); });
}

void ServerManager::ReqMail(Done done) {
    RequestText request;
    // The language goes into the request body here, in addition to the language header that
    // GameHeaders builds.
    request.Add("uid", UID).Add("language", GameInnerSetting::Instance().Language()).Add("imei", GameSetting::IMEI());
    // The only request in this group that holds the player behind the overlay; Hiding pairs its
    // end with the answer.
    ActionOverlay::Open();
    Send(request.Text(), "reqMail", ActionOverlay::Hiding([done = std::move(done)](const std::string& text) {
             ActionAnswers::OnReqMail(text, done);
         }));
}

void ServerManager::ReadMail(int mailId, Done done, Done failed) {
    RequestText request;
    request.Add("uid", UID).Add("mailId", mailId).Add("imei", GameSetting::IMEI());
    Send(request.Text(), "readMail", [done = std::move(done), failed = std::move(failed)](const std::string& text) {
        // OnReadMail must stay on the left of the test: it applies the answer and gets done, and
        // with failed first an empty failed would skip it altogether. failed runs only when it
        // returns false.
        if (!ActionAnswers::OnReadMail(text, done) && failed) failed();
    });
}

void ServerManager::ReqMailState(Done done) {
    RequestText request;
    request.Add("uid", UID).Add("imei", GameSetting::IMEI());
    Send(request.Text(), "reqMailState",
         [done = std::move(done)](const std::string& text) { ActionAnswers::OnMailState(text, done); });
}

// Shares OnMonthly with ReqGetMonthlyStatus. The endpoint and the flag must agree: true goes with
// getMonthlyCardReward, false with getMonthlyCard.
void ServerManager::ReqGetMonthly(MonthlyDone done) {
    RequestText request;
    request.Add("uid", UID).Add("imei", GameSetting::IMEI());
    Send(request.Text(), "getMonthlyCardReward",
         [done = std::move(done)](const std::string& text) { ActionAnswers::OnMonthly(true, text, done); });
}

void ServerManager::ReqGetMonthlyStatus(MonthlyDone done) {
    RequestText request;
    request.Add("uid", UID).Add("imei", GameSetting::IMEI());
    Send(request.Text(), "getMonthlyCard",
         [done = std::move(done)](const std::string& text) { ActionAnswers::OnMonthly(false, text, done); });
}

void ServerManager::ReqCDKey(const std::string& code, CDKeyDone done) {
    RequestText request;
    // Falls back to channel 0 without settings, as the sign-in requests do, so a code can still be
    // sent.
    const int channel = GameSetting::Instance() ? GameSetting::Instance()->channelType : 0;
    request.Add("uid", UID).Add("channel", channel).Add("code", code).Add("imei", GameSetting::IMEI());
    Send(request.Text(), "dhm",
         [done = std::move(done)](const std::string& text) { ActionAnswers::OnCDKey(text, done); });
}
