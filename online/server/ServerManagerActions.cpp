// Wood, carving, the merchant and items.
#include "core/settings/GameSetting.h"
#include "online/server/ActionAnswers.h"
#include "online/server/ActionOverlay.h"
#include "online/server/RequestClock.h"
#include "online/server/RequestText.h"
#include "online/server/ServerManager.h"

// Runs without the waiting overlay, so the player is not held up. The completion is moved into the
// callback and handed on to ActionAnswers, which decides whether it runs.
void ServerManager::ReqWoodState(Done done) {
    RequestText request;
    request.Add("uid", UID).Add("imei", GameSetting::IMEI());
    Send(request.Text(), "getWoodState",
         [done = std::move(done)](const std::string& text) { ActionAnswers::OnWoodState(text, done); });
}

// Both completions travel in one callback, and OnGetWood picks between them from the answer. No
// overlay is opened here either.
void ServerManager::ReqGetWood(int judgeResult, std::function<void(int num, int woodTimes)> done, Done failed) {
    RequestText request;
    request.Add("uid", UID).Add("judgeResult", judgeResult).Add("imei", GameSetting::IMEI());
    Send(request.Text(), "getWood", [done = std::move(done), failed = std::move(failed)](const std::string& text) {
        ActionAnswers::OnGetWood(text, done, failed);
    });
}

void ServerManager::ReqMakeWood(int woodTypeId, int perfumeId, int decorationId, const std::string& state,
                                Done done, Done failed) {
    // The order carries the caller's state text as saveData, so the action and the save reach the
    // server in one request. req_time takes a fresh value from RequestClock on each call.
    RequestText request;
    request.Add("uid", UID)
        .Add("woodTypeId", woodTypeId)
        .Add("perfumeId", perfumeId)
        .Add("decorationId", decorationId)
        .Add("saveData", state)
        .Add("imei", GameSetting::IMEI())
        .Add("req_time", RequestClock::NextTicks());
    // Opened before Send, so that the callback wrapped by Hiding cannot come ahead of the overlay
    // it is meant to end.
    ActionOverlay::Open();
    Send(request.Text(), "makeWood",
         ActionOverlay::Hiding([done = std::move(done), failed = std::move(failed)](const std::string& text) {
             ActionAnswers::OnMakeWood(text, done, failed);
         }));
}

// Uses the overlay like ReqMakeWood, but sends neither saveData nor req_time and has no failure
// completion.
void ServerManager::ReqBuyGood(int goodsId, Done done) {
    RequestText request;
    request.Add("uid", UID).Add("goodsId", goodsId).Add("imei", GameSetting::IMEI());
    ActionOverlay::Open();
    Send(request.Text(), "buyGood", ActionOverlay::Hiding([done = std::move(done)](const std::string& text) {
             ActionAnswers::OnBuyGood(text, done);
         }));
}

// Sends saveData and req_time as ReqMakeWood does, but takes no failure completion: a caller that
// must react to a refusal gets no signal from this method.
void ServerManager::ReqUseItem(int itemId, const std::string& state, Done done) {
    RequestText request;
    request.Add("uid", UID)
        .Add("itemId", itemId)
        .Add("saveData", state)
        .Add("imei", GameSetting::IMEI())
        .Add("req_time", RequestClock::NextTicks());
    ActionOverlay::Open();
    Send(request.Text(), "useItem", ActionOverlay::Hiding([done = std::move(done)](const std::string& text) {
             ActionAnswers::OnUseItem(text, done);
         }));
}
