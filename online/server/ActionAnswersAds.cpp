/*
 * Applies the server's answer to a watched advertisement in two passes. The first reads the five
 * counters and the members that adId calls for through one AnswerFields; the second changes wood,
 * bag, mate state and counters. Both passes switch on adId, and the second dereferences what the
 * first required, so a new id must be added to both in step.
 */
#include "core/game/AdTimes.h"
#include "core/game/GameManager.h"
#include "core/game/systems/ResourcesSystem.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "online/server/ActionAnswers.h"
#include "online/server/ActionSuccess.h"
#include "online/server/AnswerFields.h"

namespace {

// Ids with effects of their own; another id, such as 3 or 6, updates just the counters.
constexpr int kAdGetWood = 1;
constexpr int kAdFemaleTarrow = 2;
constexpr int kAdBuyGoods = 4;
constexpr int kAdOpenMail = 5;
constexpr int kAdStoryWood = 7;

// The five counters, all required.
std::optional<AdTimes> ReadCounters(AnswerFields& fields) {
    AdTimes times;
    const std::optional<std::int32_t> wood = fields.Require("wood_times");
    const std::optional<std::int32_t> speedUp = fields.Require("speed_up_times");
    const std::optional<std::int32_t> buyGoods = fields.Require("buy_goods_times");
    const std::optional<std::int32_t> beg = fields.Require("beg_times");
    const std::optional<std::int32_t> total = fields.Require("ad_total_times");
    // One test covers all five reads, so the dereferences below are sound. The caller's own Ok()
    // test sees the same failure and returns before it uses the empty result.
    if (!fields.Ok()) return std::nullopt;
    times.getwoodtimes = *wood;
    times.speeduptimes = *speedUp;
    times.buygoodstimes = *buyGoods;
    times.begtimes = *beg;
    times.adtotaltimes = *total;
    return times;
}

}  // namespace

void ActionAnswers::OnWatchAd(int adId, const std::string& text, const Done& done) {
    ActionSuccess success(text, "watchAd");
    if (!success) return;
    AnswerFields fields = success.Fields();
    const std::optional<AdTimes> counters = ReadCounters(fields);
    std::optional<std::int32_t> num;
    std::optional<std::int32_t> tarrowState;
    std::optional<std::vector<Attachment>> items;
    switch (adId) {
        case kAdFemaleTarrow:
            // Both members may be absent for this id and are applied independently; a state that
            // does come must lie in 0 to 2.
            num = fields.Optional("num");
            tarrowState = fields.Optional("tarrowState", 0, 2);
            break;
        case kAdBuyGoods:
            num = fields.Require("num");
            items = fields.Items();
            break;
        case kAdGetWood:
        case kAdOpenMail:
        case kAdStoryWood:
            num = fields.Require("num");
            break;
        default:
            break;
    }
    // Nothing live has changed up to here, so a malformed answer leaves wood, bag and counters as
    // they were.
    if (!fields.Ok()) return;

    GameManager* game = GameManager::Instance();
    if (adId == kAdFemaleTarrow) {
        if (num) {
            // RequestWood is the call that SpendWood wraps for the wood answers; kAdOpenMail below
            // uses AddWood instead, as the mail answers do.
            if (ResourcesSystem* resources = ResourcesSystem::Instance()) resources->RequestWood(*num);
        }
        if (tarrowState && game) game->SetTarrowState(*tarrowState);
    }
    // Set before the second switch, so a listener of GetAdWood already finds the new counters.
    if (game) game->SetAdTimes(*counters);
    switch (adId) {
        case kAdGetWood:
        case kAdStoryWood:
            // The resource bar adds this wood when it hears the event.
            KEventSystem::SendEvent(GameSystemEvents::GetAdWood, engine::Payload{static_cast<int>(*num)});
            break;
        case kAdBuyGoods:
            if (ResourcesSystem* resources = ResourcesSystem::Instance()) resources->RequestWood(*num);
            if (game) game->UpdateItemList(std::move(*items));
            break;
        case kAdOpenMail:
            if (ResourcesSystem* resources = ResourcesSystem::Instance()) resources->AddWood(*num);
            break;
        default:
            break;
    }
    // Runs last, so the completion sees the applied state.
    if (done) done();
}
