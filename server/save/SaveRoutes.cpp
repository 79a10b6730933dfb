#include "server/save/SaveRoutes.h"

#include "server/core/BadRequest.h"
#include "server/core/Refusal.h"
#include "server/realname/PlayerActivity.h"
#include "server/rules/PlayerGameView.h"

namespace server {

namespace {

using nlohmann::ordered_json;

constexpr int kAllSlots = -1;

ordered_json SaveData(ServerContext& context, const EnvelopeRequest& request) {
    const std::int32_t uid = request.fields.Int("uid");
    request.fields.Text("imei");
    const std::int32_t slot = request.fields.Int("type");
    const std::string data = request.fields.Text("data");
    const std::int64_t clientTime = request.fields.Long("req_time");
    if (slot < 0 || slot >= kSlotCount) throw BadRequest("slot out of range");
    // Committed before the answer leaves, so an acknowledged save survives a
    // crash. A save no newer than the slot's last one is a replay or was
    // overtaken by a later save: applying it would roll the slot back.
    if (!context.storage.SaveSlot(uid, slot, data, clientTime, request.now)) {
        // Overtaken by a newer save this very session made: the slot already
        // holds what the client has since; anything else would roll it back.
        if (context.sessions.SavedNewer(request.session.keyId, slot, clientTime)) {
            ordered_json answer;
            answer["result"] = RET_SUCC;
            answer["msg"] = "overtaken by a newer save";
            return answer;
        }
        return Refusal(RET_FAIL, "req_time is not newer than the slot's last save");
    }
    context.sessions.NoteSave(request.session.keyId, slot, clientTime);
    ordered_json answer;
    answer["result"] = RET_SUCC;
    return answer;
}

ordered_json ReqData(ServerContext& context, const EnvelopeRequest& request) {
    const std::int32_t uid = request.fields.Int("uid");
    const std::int32_t slot = request.fields.Int("type");
    request.fields.Text("imei");
    if (slot < kAllSlots || slot >= kSlotCount) throw BadRequest("slot out of range");

    const PlayerRecord player = LoadPlayer(context, uid);
    SlotTexts slots = context.storage.LoadSlots(uid);
    if (slot != kAllSlots) {
        for (int i = 0; i < kSlotCount; ++i) {
            if (i != slot) slots[static_cast<std::size_t>(i)].clear();
        }
    }
    ordered_json items = ordered_json::array();
    for (const ItemRecord& item : context.storage.LoadItems(uid)) {
        items.push_back({{"itemid", item.itemid}, {"num", item.num}});
    }

    ordered_json answer;
    answer["result"] = RET_SUCC;
    answer["allData"] = slots;
    answer["time"] = request.now;
    answer["wood"] = player.wood;
    answer["itemList"] = std::move(items);
    AddSavedGameState(context, uid, request.now, answer);
    return answer;
}

}  // namespace

EnvelopeRoutes SaveRoutes(ServerContext& context) {
    return {
        {"saveData", true, [&context](const EnvelopeRequest& r) { return SaveData(context, r); }},
        {"reqData", true, [&context](const EnvelopeRequest& r) { return ReqData(context, r); }},
    };
}

}  // namespace server
