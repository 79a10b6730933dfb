/*
 * Answers the client's heartbeat and its question for the tarrow state. Both handlers work from
 * request.now and do not read the clock again, so the parts of one answer belong to the same
 * second.
 */
#include "server/clock/ClockRoutes.h"

#include "server/core/Refusal.h"
#include "server/realname/PlayerActivity.h"
#include "server/rules/PlayerGameView.h"

namespace server {

namespace {

using nlohmann::ordered_json;

ordered_json ReqTime(ServerContext& context, const EnvelopeRequest& request) {
    const std::int32_t uid = request.fields.Int("uid");
    request.fields.Text("imei");
    // The heartbeat is what measures play time.
    TouchPlayer(context, uid, request.now);
    ordered_json answer;
    answer["result"] = RET_SUCC;
    // The same moment is recorded as the player's activity, sent to the client and used for the
    // game state below.
    answer["timeStamp"] = request.now;
    AddClockGameState(context, uid, request.now, answer);
    return answer;
}

ordered_json GetTarrowState(ServerContext& context, const EnvelopeRequest& request) {
    const std::int32_t uid = request.fields.Int("uid");
    request.fields.Text("imei");
    LoadPlayer(context, uid);  // refuses a session whose player is gone
    ordered_json answer;
    answer["result"] = RET_SUCC;
    answer["tarrowState"] = TarrowStateNow(context, uid, request.now);
    return answer;
}

}  // namespace

// The handlers keep a reference to the context, which therefore has to outlive the returned
// routes.
EnvelopeRoutes ClockRoutes(ServerContext& context) {
    return {
        {"reqTime", true, [&context](const EnvelopeRequest& r) { return ReqTime(context, r); }},
        {"getTarrowState", true, [&context](const EnvelopeRequest& r) { return GetTarrowState(context, r); }},
    };
}

}  // namespace server
