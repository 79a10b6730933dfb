#include "server/ads/AdRoutes.h"

#include <exception>
#include <string>

#include "engine/base/LogSink.h"
#include "server/ads/AdRules.h"
#include "server/core/Refusal.h"
#include "server/ledger/GameAnswers.h"
#include "server/ledger/GameCodes.h"
#include "server/mate/MateRules.h"
#include "server/merchant/MerchantOffer.h"

namespace server {

namespace {

using nlohmann::ordered_json;

// The wood of the n-th wood advertisement of the day is row 1000 + n of the
// wood reward table; the client offers this much when the row is missing.
constexpr int kFallbackAdWood = 20;

// The gift arrives in the mailbox, as the house tells the player ("on its
// way"); the mail is the player's own and claimed like any other.
void SendFreeGift(const GameRules& rules, std::int32_t uid, std::int64_t now) {
    const RuleSettings& settings = rules.Settings();
    if (settings.freeGiftWood <= 0) return;
    NewSystemMail mail;
    mail.title = {"A gift from the road", "路上的礼物", "路上的禮物"};
    mail.content = {"Thank you for watching. Here is a little wood for the workbench.",
                    "谢谢你的观看。送上一点木头，给工作台用吧。", "謝謝你的觀看。送上一點木頭，給工作台用吧。"};
    mail.wood = settings.freeGiftWood;
    mail.createdAt = now;
    mail.validUntil = now + static_cast<std::int64_t>(settings.freeGiftDays) * 86400;
    try {
        rules.Store().CreateSystemMail(mail, {uid});
    } catch (const std::exception& error) {
        engine::LogSink::Write(engine::LogSeverity::Error, std::string("watchAd: the free gift's mail was not sent: ") + error.what());
    }
}

ordered_json WatchAd(const GameRules& rules, const EnvelopeRequest& request) {
    const RequestFields& f = request.fields;
    const std::int32_t uid = f.Int("uid");
    const std::int32_t reward = f.Int("ad_id");
    const std::int32_t goodsId = reward == kAdGoods ? f.Int("goodsId") : 0;
    f.Text("imei");
    if (reward < 1 || reward > kAdKinds) return RefuseAction("watchAd", RET_FAIL, "unknown ad_id");

    const GameTables& tables = rules.Tables();
    GameChange change;
    change.uid = uid;
    change.now = request.now;
    change.reason = "watchAd " + std::to_string(reward);
    change.state = rules.StateAt(uid, request.now);
    GameState& state = *change.state;
    // Refusals carry the day's counters too; nothing of them was used.
    const GameState before = state;
    auto refuse = [&](ordered_json refusal) {
        AddAdCounters(tables, before, refusal);
        return refusal;
    };
    if (AdsLeft(tables, state, reward) <= 0 || AdsLeftInAll(tables, state) <= 0) {
        return refuse(RefuseAction("watchAd", kLimitReached, "no advertisement reward left today"));
    }

    ordered_json answer;
    answer["result"] = RET_SUCC;
    switch (reward) {
        case kAdWood: {
            const WoodReward* row = tables.WoodRewardRow(1001 + AdsUsed(state, kAdWood));
            change.woodDelta = row != nullptr ? row->woodReward : kFallbackAdWood;
            answer["num"] = change.woodDelta;
            break;
        }
        case kAdMate: {
            if (state.matePresent) {
                return refuse(RefuseAction("watchAd", kAlreadyHasMate, "the mate lives here already"));
            }
            const std::int32_t price = tables.Constant(kConstMatePrice);
            change.woodDelta = -price;
            MoveIn(state, request.now);
            answer["num"] = price;
            answer["tarrowState"] = TarrowStateOf(rules.Settings(), state, request.now);
            break;
        }
        case kAdGoods: {
            auto found = FindOfferedGoods(rules, uid, goodsId, request.now, "watchAd");
            if (auto* refusal = std::get_if<ordered_json>(&found)) return refuse(*refusal);
            const OfferedGoods& goods = std::get<OfferedGoods>(found);
            AddSale(change, goods, goods.row->adConsume);
            answer["num"] = goods.row->adConsume;
            break;
        }
        case kAdSealedLetter:
            change.woodDelta = tables.Constant(kConstSealedLetterWood);
            answer["num"] = change.woodDelta;
            break;
        case kAdStoryWood:
            change.woodDelta = tables.Constant(kConstRepeatStoryWood);
            answer["num"] = change.woodDelta;
            break;
        default:
            // The speed-up moves the client's own clock on; the server only
            // counts it. The free gift is sent by mail once counted.
            break;
    }
    ++state.adsUsed[static_cast<std::size_t>(reward - 1)];

    Committed committed = Commit(rules.Store(), "watchAd", change);
    if (auto* refusal = std::get_if<ordered_json>(&committed)) return refuse(*refusal);
    if (reward == kAdGoods) answer["itemList"] = ItemListJson(std::get<ChangeResult>(committed).bag);
    if (reward == kAdFreeGift) SendFreeGift(rules, uid, request.now);
    AddAdCounters(tables, state, answer);
    return answer;
}

}  // namespace

EnvelopeRoutes AdRoutes(const std::shared_ptr<GameRules>& rules) {
    return {
        {"watchAd", true, [rules](const EnvelopeRequest& r) { return WatchAd(*rules, r); }},
    };
}

}  // namespace server
