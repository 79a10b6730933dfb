/*
 * Redeems gift codes. The typed text is normalised, looked up and checked for channel, expiry and
 * earlier use, in that order, and the first check that fails decides the status. The grant then
 * goes to the storage as one change that also marks the code as used.
 */
#include "server/codes/CodeRoutes.h"

#include <algorithm>

#include "server/codes/GiftCode.h"
#include "server/ledger/GameAnswers.h"
#include "server/ledger/GameCodes.h"

namespace server {

namespace {

using nlohmann::ordered_json;

ordered_json Status(int status) {
    ordered_json answer;
    answer["status"] = status;
    return answer;
}

ordered_json Dhm(const GameRules& rules, const EnvelopeRequest& request) {
    const std::int32_t uid = request.fields.Int("uid");
    const std::int32_t channel = request.fields.Int("channel");
    const std::string typed = request.fields.Text("code");
    request.fields.Text("imei");

    const std::optional<std::string> code = NormaliseGiftCode(typed);
    // A text that cannot be a code skips the lookup and gets the same status as an unknown one.
    const std::optional<GiftCodeRecord> record = code ? rules.Store().FindGiftCode(*code) : std::nullopt;
    if (!record) return Status(kCodeUnknown);
    // An empty channel list means the code is valid on all channels.
    if (!record->channels.empty() &&
        std::find(record->channels.begin(), record->channels.end(), channel) == record->channels.end()) {
        return Status(kCodeWrongVersion);
    }
    // The end time itself is already too late: a code valid until 1000 is refused at 1000 and
    // accepted at 999.
    if (record->validUntil <= request.now) return Status(kCodeExpired);
    // A maxUses of 0 sets no limit.
    if (rules.Store().HasUsedGiftCode(uid, record->code) ||
        (record->maxUses > 0 && record->uses >= record->maxUses)) {
        return Status(kCodeUsed);
    }

    GameChange change;
    change.uid = uid;
    change.now = request.now;
    change.reason = "dhm";
    change.ref = "code " + record->code;
    change.woodDelta = record->wood;
    for (const ItemRecord& item : record->items) change.items.push_back({item.itemid, item.num});
    change.useCode = record->code;
    const ChangeResult result = rules.Store().CommitGameChange(change);
    // The commit decides again, because another player may have taken the last use between the
    // check above and this change.
    if (result.outcome == ChangeOutcome::CodeAlreadyUsed || result.outcome == ChangeOutcome::CodeUsedUp) {
        return Status(kCodeUsed);
    }
    if (result.outcome != ChangeOutcome::Applied) return RefuseChange("dhm", result.outcome);

    ordered_json granted = ordered_json::array();
    for (const ItemRecord& item : record->items) granted.push_back({{"item_id", item.itemid}, {"num", item.num}});
    ordered_json answer = Status(kCodeGranted);
    answer["name"] = record->name;
    answer["item_list"] = std::move(granted);
    // "data" holds the totals after the change, while "item_list" holds what the code gave.
    answer["data"] = {{"wood", result.wood}, {"item", ItemListJson(result.bag)}};
    return answer;
}

}  // namespace

EnvelopeRoutes CodeRoutes(const std::shared_ptr<GameRules>& rules) {
    return {
        {"dhm", true, [rules](const EnvelopeRequest& r) { return Dhm(*rules, r); }},
    };
}

}  // namespace server
