// Thin wrappers around the server requests the screens start. The server
// client applies wood, bag, mate and counters before a completion runs, and
// runs it only on success; a completion never runs into a torn-down game.
#include <string>

#include "core/game/GameManager.h"
#include "core/game/GameRequests.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"

namespace {

// A rewarded advertisement's reward; the counters changed, so the screens
// that offer advertisements look again.
void WatchAd(GameManager& game, AdReward reward, const char* requestLog, const char* answerLog,
             std::function<void()> callback) {
    // RequestGetStoryWood passes a null request log, so only its answer is logged.
    if (requestLog) Log::I(requestLog);
    // Without an installed watchAd the callback is dropped and no AdTimesRefresh goes out.
    if (!GameRequests::watchAd) return;
    // The 0 fills the goods id, which is read for BuyGoods only. The answer label is captured as a
    // bare pointer; that holds because the callers pass string literals, which live as long as the
    // program.
    GameRequests::watchAd(reward, 0, game.Guarded<>([answerLog, callback = std::move(callback)] {
        Log::I(answerLog);
        // The caller's callback runs before AdTimesRefresh is sent, so what it changes is in place
        // when the screens look again.
        if (callback) callback();
        KEventSystem::SendEvent(GameSystemEvents::AdTimesRefresh);
    }));
}

}  // namespace

void GameManager::RequestAdGetWood(std::function<void()> callback) {
    WatchAd(*this, AdReward::GetWood, "RequestAdGetWood req", "RequestAdGetWood res", std::move(callback));
}

void GameManager::RequestGetFemaleTarrow(std::function<void()> callback) {
    WatchAd(*this, AdReward::FemaleTarrow, "RequestGetFemaleTarrow req", "RequestGetFemaleTarrow res",
            std::move(callback));
}

void GameManager::RequestAdSpeedUp(std::function<void()> callback) {
    WatchAd(*this, AdReward::SpeedUp, "RequestAdSpeedUp req", "RequestAdSpeedUp res", std::move(callback));
}

void GameManager::RequestAdOpenMail(std::function<void()> callback) {
    WatchAd(*this, AdReward::OpenMail, "RequestAdOpenMail req", "RequestAdOpenMail res", std::move(callback));
}

void GameManager::RequestAdFree(std::function<void()> callback) {
    WatchAd(*this, AdReward::Free, "RequestAdFree req", "RequestAdFree res", std::move(callback));
}

void GameManager::RequestGetStoryWood(std::function<void()> callback) {
    WatchAd(*this, AdReward::StoryWood, nullptr, "ReqGetStoryWood res", std::move(callback));
}

// Bypasses WatchAd because this reward needs the goods id in its request and ends in
// ShopItemBought instead of a caller's callback. OnAdBuyShopItem calls it once the advertisement
// was watched.
void GameManager::RequestAdBuyShopItem(const Goods& offer) {
    Log::I("RequestAdBuyShopItem req");
    if (!GameRequests::watchAd) return;
    // The offer is captured by value: the reference belongs to the caller and may be gone when the
    // answer comes.
    GameRequests::watchAd(AdReward::BuyGoods, offer.goodsItemId, Guarded<>([this, offer] {
                              Log::I("RequestAdBuyShopItem res");
                              ShopItemBought(offer);
                          }));
}

void GameManager::RequestGetMonthly(std::function<void(std::vector<int>)> callback) {
    Log::I("RequestGetMonthly req");
    if (!GameRequests::reqGetMonthly) return;
    GameRequests::reqGetMonthly(Guarded<std::vector<int>>([callback = std::move(callback)](std::vector<int> days) {
        Log::I("RequestGetMonthly res");
        // An empty callback is allowed; the answer is then logged and dropped.
        if (callback) callback(std::move(days));
    }));
}

void GameManager::RequestGetMonthlyStatus(std::function<void(std::vector<int>)> callback) {
    Log::I("RequestGetMonthly req");
    if (!GameRequests::reqGetMonthlyStatus) return;
    GameRequests::reqGetMonthlyStatus(
        Guarded<std::vector<int>>([callback = std::move(callback)](std::vector<int> days) {
            Log::I("RequestGetMonthly res");
            if (callback) callback(std::move(days));
        }));
}

void GameManager::RequestAuth18(const std::string& name, const std::string& id, std::function<void()> pass,
                                std::function<void()> end) {
    if (!GameRequests::reqGetAuth18) return;
    // The two outcomes are told apart by position alone: pass goes first, end second. Each gets
    // its own guard, so neither reaches a game manager that is gone.
    GameRequests::reqGetAuth18(name, id, Guarded<>(std::move(pass)), Guarded<>(std::move(end)));
}

void GameManager::RequestAntiAddictSystem(std::function<void(int, int)> callback) {
    if (!GameRequests::reqGetAntiAddictSystem) return;
    // The two numbers arrive in the order reqGetAntiAddictSystem declares: idVerifyState, then
    // gameTimeState.
    GameRequests::reqGetAntiAddictSystem(Guarded<int, int>(std::move(callback)));
}

void GameManager::RequestCDKey(const std::string& code,
                               std::function<void(int, std::optional<CDKeyRspData>)> callback) {
    if (!GameRequests::reqCDKey) return;
    // The reward is optional next to the status, so a callback must check that it holds a value
    // before reading it.
    GameRequests::reqCDKey(code, Guarded<int, std::optional<CDKeyRspData>>(std::move(callback)));
}
