/*
 * Orders carvings and uses up items. Both handlers run the same way: look for the answer to an
 * earlier request with the same time, check the request against the tables and the stored state,
 * build one GameChange, and commit it through CommitAnswered. Wood, bag, save slot and the kept
 * answer travel in that one change, so a repeat finds either the finished result or no trace of
 * the first try.
 */
#include "server/carving/CarvingRoutes.h"

#include "server/carving/RepeatedRequest.h"
#include "server/core/Refusal.h"
#include "server/ledger/GameAnswers.h"
#include "server/ledger/GameCodes.h"

namespace server {

namespace {

using nlohmann::ordered_json;

constexpr int kStateSlot = 0;
constexpr int kNoItem = -1;
// The old man's states in the state record that mean he is busy.
constexpr int kOldManWorking = 1;
constexpr int kOldManResting = 2;
// WoodCarving types.
constexpr int kBlank = 1;
constexpr int kScent = 2;

// The state record the client sends must be a JSON object, or empty to
// leave slot 0 as it is.
bool IsStateRecord(const std::string& text) {
    if (text.empty()) return true;
    // The last argument turns exceptions off: broken text comes back as a discarded value. A valid
    // array or number is refused as well, since OldManBusy looks up a key in this record later.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    return !parsed.is_discarded() && parsed.is_object();
}

// The old man's state in the stored slot 0; a slot never written or not
// readable counts as idle (a new player).
bool OldManBusy(Storage& storage, std::int32_t uid) {
    const nlohmann::json state = nlohmann::json::parse(storage.LoadSlot(uid, kStateSlot), nullptr, false);
    if (state.is_discarded() || !state.is_object()) return false;
    const auto it = state.find("OMState");
    if (it == state.end() || !it->is_number_integer()) return false;
    // Read as 64 bits so that a large number is not cut down to a busy state: 4294967297 would
    // become 1 in 32 bits.
    const auto value = it->get<std::int64_t>();
    return value == kOldManWorking || value == kOldManResting;
}

// Commits the change together with its answer, kept for a repeat of the
// request.
template <class Answer>
ordered_json CommitAnswered(const GameRules& rules, GameChange& change, std::string_view endpoint,
                            std::int64_t reqTime, Answer answer) {
    // The kept text and the answer sent come from the same function, so a repeat reads like the
    // first reply. The answer needs the bag as it is after the change, which is why a callback is
    // stored and not a finished text. It refers to the local `answer` and must not be called once
    // this function has returned.
    change.reply = StoredReply{std::string(endpoint), reqTime,
                               [&](const ChangeResult& result) { return answer(result).dump(); }};
    Committed committed = Commit(rules.Store(), endpoint, change);
    if (auto* refusal = std::get_if<ordered_json>(&committed)) return *refusal;
    return answer(std::get<ChangeResult>(committed));
}

ordered_json MakeWood(const GameRules& rules, const EnvelopeRequest& request) {
    const RequestFields& f = request.fields;
    const std::int32_t uid = f.Int("uid");
    const std::int32_t blankId = f.Int("woodTypeId");
    const std::int32_t scentId = f.Int("perfumeId");
    const std::int32_t itemId = f.Int("decorationId");
    const std::string saveData = f.Text("saveData");
    f.Text("imei");
    const std::int64_t reqTime = f.Long("req_time");
    // This has to come before the checks below. The first order may have stored a record in which
    // the old man is working, and its repeat would then be refused as busy instead of getting its
    // answer.
    if (auto earlier = EarlierAnswer(rules.Store(), uid, "makeWood", reqTime)) return *earlier;

    const GameTables& tables = rules.Tables();
    const WoodCarving* blank = tables.Carving(blankId);
    const WoodCarving* scent = tables.Carving(scentId);
    // Both ids come from the client and point into the same table, so the type is checked too;
    // otherwise a scent could be ordered as a blank.
    if (blank == nullptr || blank->type != kBlank) return RefuseAction("makeWood", RET_FAIL, "unknown blank");
    if (scent == nullptr || scent->type != kScent) return RefuseAction("makeWood", RET_FAIL, "unknown scent");
    if (blank->season != scent->season) return RefuseAction("makeWood", RET_FAIL, "blank and scent of two seasons");
    // The decoration is optional: -1 skips this check and also the removal from the bag further
    // down.
    if (itemId != kNoItem) {
        const Item* item = tables.ItemRow(itemId);
        if (item == nullptr || item->type == -1 || item->isUseful) {
            return RefuseAction("makeWood", RET_FAIL, "item cannot go into a carving");
        }
    }
    if (!IsStateRecord(saveData)) return RefuseAction("makeWood", RET_FAIL, "saveData is not a state record");
    // The stored slot decides, not the saveData just sent, which may already show the old man at
    // work on this very order.
    if (OldManBusy(rules.Store(), uid)) return RefuseAction("makeWood", kOldManBusy, "the old man is busy");

    const std::int32_t price = blank->price + scent->price;
    GameChange change;
    change.uid = uid;
    change.now = request.now;
    change.reason = "makeWood";
    change.ref = "blank " + std::to_string(blankId) + " scent " + std::to_string(scentId);
    // The ledger takes the price as a loss and the answer names it as a positive "num": a blank of
    // 30 and a scent of 20 give -50 here and 50 there.
    change.woodDelta = -price;
    if (itemId != kNoItem) change.items.push_back({itemId, -1});
    if (!saveData.empty()) change.slot = SlotWrite{kStateSlot, saveData, reqTime};

    return CommitAnswered(rules, change, "makeWood", reqTime, [&](const ChangeResult& result) {
        ordered_json answer;
        answer["result"] = RET_SUCC;
        answer["num"] = price;
        answer["saveData"] = saveData;
        answer["itemList"] = ItemListJson(result.bag);
        return answer;
    });
}

ordered_json UseItem(const GameRules& rules, const EnvelopeRequest& request) {
    const RequestFields& f = request.fields;
    const std::int32_t uid = f.Int("uid");
    const std::int32_t itemId = f.Int("itemId");
    const std::string saveData = f.Text("saveData");
    f.Text("imei");
    const std::int64_t reqTime = f.Long("req_time");
    if (auto earlier = EarlierAnswer(rules.Store(), uid, "useItem", reqTime)) return *earlier;

    const Item* item = rules.Tables().ItemRow(itemId);
    // The opposite of the test in MakeWood: a useful item can be used but not carved in, so no
    // item passes both.
    if (item == nullptr || !item->isUseful) return RefuseAction("useItem", RET_FAIL, "not a usable item");
    if (!IsStateRecord(saveData)) return RefuseAction("useItem", RET_FAIL, "saveData is not a state record");

    GameChange change;
    change.uid = uid;
    change.now = request.now;
    change.reason = "useItem";
    change.ref = "item " + std::to_string(itemId);
    change.items.push_back({itemId, -1});
    // With empty saveData the change has no slot write, and the stored record stays as it was.
    if (!saveData.empty()) change.slot = SlotWrite{kStateSlot, saveData, reqTime};
    return CommitAnswered(rules, change, "useItem", reqTime, [&](const ChangeResult& result) {
        ordered_json answer;
        answer["result"] = RET_SUCC;
        answer["saveData"] = saveData;
        answer["itemList"] = ItemListJson(result.bag);
        return answer;
    });
}

}  // namespace

EnvelopeRoutes CarvingRoutes(const std::shared_ptr<GameRules>& rules) {
    return {
        {"makeWood", true, [rules](const EnvelopeRequest& r) { return MakeWood(*rules, r); }},
        {"useItem", true, [rules](const EnvelopeRequest& r) { return UseItem(*rules, r); }},
    };
}

}  // namespace server
