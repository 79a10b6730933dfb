#include "server/clock/ClockRoutes.h"

#include "server/core/Refusal.h"
#include "server/realname/PlayerActivity.h"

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
    answer["timeStamp"] = request.now;
    // No system mails are kept yet, so there is never a new one.
    answer["mailResult"] = RET_SUCC;
    answer["mailState"] = 0;
    return answer;
}

ordered_json GetTarrowState(ServerContext& context, const EnvelopeRequest& request) {
    const std::int32_t uid = request.fields.Int("uid");
    request.fields.Text("imei");
    const PlayerRecord player = LoadPlayer(context, uid);
    ordered_json answer;
    answer["result"] = RET_SUCC;
    answer["tarrowState"] = player.tarrowState;
    return answer;
}

}  // namespace

EnvelopeRoutes ClockRoutes(ServerContext& context) {
    return {
        {"reqTime", true, [&context](const EnvelopeRequest& r) { return ReqTime(context, r); }},
        {"getTarrowState", true, [&context](const EnvelopeRequest& r) { return GetTarrowState(context, r); }},
    };
}

}  // namespace server
