// The rewards of rewarded advertisements: one "watchAd" request each.
#include "core/settings/GameSetting.h"
#include "online/server/ActionAnswers.h"
#include "online/server/ActionOverlay.h"
#include "online/server/RequestText.h"
#include "online/server/ServerAnswer.h"
#include "online/server/ServerManager.h"

namespace {

// Placeholder for rewards without goods; it is never sent, since goodsId is added for ad 4 alone.
constexpr int kNoGoods = 0;

// Rewards whose request is offered again after a network failure.
bool OffersRetry(int adId) { return adId == 2 || adId == 3 || adId == 4 || adId == 5 || adId == 7; }

// Common path of all seven rewards: the ad_id selects the reward on the server and again in
// OnWatchAd. It is a free function taking the server, so that a retry can run it on another
// instance.
void SendWatchAd(ServerManager& server, int adId, int goodsId, ServerManager::Done done) {
    RequestText request;
    request.Add("uid", server.UID).Add("ad_id", adId);
    if (adId == 4) request.Add("goodsId", goodsId);
    request.Add("imei", GameSetting::IMEI());
    ActionOverlay::Open();
    server.Send(request.Text(), "watchAd",
                ActionOverlay::Hiding([adId, goodsId, done = std::move(done)](const std::string& text) {
                    // For example, "retry" for ad 3 brings up the offer, while for ads 1 and 6 it
                    // goes straight to OnWatchAd.
                    if (text == ServerAnswer::kRetry && OffersRetry(adId)) {
                        // done is copied here, not moved, because the call after this block still
                        // needs it.
                        ActionOverlay::OfferRetry([adId, goodsId, done] {
                            // The box may outlive the client that sent the first request.
                            if (ServerManager* again = ServerManager::Instance()) {
                                SendWatchAd(*again, adId, goodsId, done);
                            }
                        });
                    }
                    // Also reached after a retry was offered, with text still "retry".
                    ActionAnswers::OnWatchAd(adId, text, done);
                }));
}

}  // namespace

// The number in each of these calls is the ad_id; a new one must also be considered in
// OffersRetry.
void ServerManager::ReqAdGetWood(Done done) { SendWatchAd(*this, 1, kNoGoods, std::move(done)); }
void ServerManager::ReqGetFemaleTarrow(Done done) { SendWatchAd(*this, 2, kNoGoods, std::move(done)); }
void ServerManager::ReqAdSpeedUp(Done done) { SendWatchAd(*this, 3, kNoGoods, std::move(done)); }
void ServerManager::ReqAdBuyGoods(int goodsId, Done done) { SendWatchAd(*this, 4, goodsId, std::move(done)); }
void ServerManager::ReqAdOpenMail(Done done) { SendWatchAd(*this, 5, kNoGoods, std::move(done)); }
void ServerManager::ReqAdFree(Done done) { SendWatchAd(*this, 6, kNoGoods, std::move(done)); }
void ServerManager::ReqGetStoryWood(Done done) { SendWatchAd(*this, 7, kNoGoods, std::move(done)); }
