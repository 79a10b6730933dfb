/*
 * Turns the store's verdict on a change into something an action can answer with. Commit passes
 * the change to the store and gives back either the applied result or a finished refusal, which
 * the caller can return as it is. A verdict other than Applied runs through RefuseChange, which
 * picks code and text, and RefuseAction, which logs them and builds the answer.
 */
#include "server/ledger/GameAnswers.h"

#include <string>

#include "engine/base/LogSink.h"
#include "server/core/Refusal.h"
#include "server/ledger/GameCodes.h"

namespace server {

nlohmann::ordered_json ItemListJson(const std::vector<ItemRecord>& items) {
    // Made an array from the start, so an empty list is answered as [] and not as null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ItemRecord& item : items) list.push_back({{"itemid", item.itemid}, {"num", item.num}});
    return list;
}

nlohmann::ordered_json RefuseAction(std::string_view endpoint, int code, std::string_view reason) {
    engine::LogSink::Write(engine::LogSeverity::Info,
                           "[server] " + std::string(endpoint) + " refused: " + std::string(reason));
    return Refusal(code, reason);
}

nlohmann::ordered_json RefuseChange(std::string_view endpoint, ChangeOutcome outcome) {
    switch (outcome) {
        case ChangeOutcome::NotEnoughWood:
            return RefuseAction(endpoint, kNotEnoughWood, "not enough wood");
        case ChangeOutcome::NotEnoughItems:
            return RefuseAction(endpoint, kNotInBag, "item not in the bag");
        case ChangeOutcome::TooMuch:
            return RefuseAction(endpoint, kTooMuch, "wood or items would overflow");
        case ChangeOutcome::MailNotClaimable:
            return RefuseAction(endpoint, kMailNotClaimable, "mail claimed already or no longer valid");
        case ChangeOutcome::AlreadySold:
            return RefuseAction(endpoint, kNotOnOffer, "goods sold already");
        case ChangeOutcome::AlreadyGranted:
            return RefuseAction(endpoint, kAlreadyGranted, "purchase granted already");
        // These have no game code of their own here and fall through to the general RET_FAIL.
        // Applied does not arrive from Commit, which filters it out first.
        case ChangeOutcome::CodeUsedUp:
        case ChangeOutcome::CodeAlreadyUsed:
        case ChangeOutcome::Applied:
            break;
    }
    return RefuseAction(endpoint, RET_FAIL, "change refused");
}

Committed Commit(Storage& storage, std::string_view endpoint, const GameChange& change) {
    ChangeResult result = storage.CommitGameChange(change);
    if (result.outcome != ChangeOutcome::Applied) return RefuseChange(endpoint, result.outcome);
    return result;
}

}  // namespace server
