/*
 * Answers two calls of the client: one checks a name and an identity number and marks the player
 * verified, the other counts the request as play and reports the resulting states. They meet in
 * the stored record, where the birth date saved by the first gives the age used by the second. A
 * refused check is answered with a code and a message, while a missing player leaves as
 * LoadPlayer's StorageError.
 */
#include "server/realname/RealNameRoutes.h"

#include <algorithm>

#include "engine/base/LogSink.h"
#include "server/core/Refusal.h"
#include "server/realname/IdentityNumber.h"
#include "server/realname/LocalCalendar.h"
#include "server/realname/PlayTimeRules.h"
#include "server/realname/PlayerActivity.h"

namespace server {

namespace {

using nlohmann::ordered_json;

// The client shows a message of its own for this code.
constexpr int kIdentityNumberRefused = 15;
// Bytes, not characters: 21 characters of three UTF-8 bytes make 63 and fit, 22 make 66 and do
// not.
constexpr std::size_t kMaxNameBytes = 64;

ordered_json Code(int code, std::string_view reason = {}) {
    ordered_json answer;
    answer["errcode"] = code;
    if (!reason.empty()) answer["msg"] = reason;
    return answer;
}

bool IsAcceptableName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    if (std::all_of(name.begin(), name.end(), [](char c) { return c == ' '; })) return false;
    // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they would
    // count as below 0x20 and refuse the name.
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// Neither the name nor the number is ever written to the log or the store.
ordered_json VerifyIdName(ServerContext& context, const EnvelopeRequest& request) {
    const std::int32_t uid = request.fields.Int("uid");
    const std::string name = request.fields.Text("name");
    const std::string number = request.fields.Text("id");
    request.fields.Text("imei");

    PlayerRecord player = LoadPlayer(context, uid);
    // A player marked verified without a birth date may still go through the check and gain one.
    if (player.realName.verified && player.realName.birthDate > 0) return Code(RET_FAIL, "already verified");
    if (!IsAcceptableName(name)) return Code(RET_FAIL, "name not accepted");
    const LocalCalendar calendar(context.settings.playTime.utcOffsetMinutes);
    const std::optional<std::int32_t> birthDate = BirthDateOfIdentityNumber(number, calendar.Date(request.now));
    if (!birthDate) return Code(kIdentityNumberRefused, "identity number not valid");

    player.realName.verified = true;
    player.realName.birthDate = *birthDate;
    context.storage.SaveRealName(uid, player.realName);
    engine::LogSink::Write(engine::LogSeverity::Info, "[server] real-name check passed for uid " + std::to_string(uid));
    return Code(RET_SUCC);
}

ordered_json GetGameTimeState(ServerContext& context, const EnvelopeRequest& request) {
    const std::int32_t uid = request.fields.Int("uid");
    request.fields.Text("imei");
    // Counting comes before evaluating, so this request's own gap can change the answer: 3590
    // seconds plus a gap of 20 passes an allowance of 3600.
    const PlayerRecord player = TouchPlayer(context, uid, request.now);
    const PlayTimeState state =
        EvaluatePlayTime(context.settings.playTime, player.realName, player.playTime, request.now);
    ordered_json answer = Code(RET_SUCC);
    answer["id_verify_state"] = state.idVerifyState;
    answer["game_time_state"] = state.gameTimeState;
    return answer;
}

}  // namespace

// The handlers keep a reference to the context, which therefore has to outlive the routes.
EnvelopeRoutes RealNameRoutes(ServerContext& context) {
    return {
        {"verifyIdName", true, [&context](const EnvelopeRequest& r) { return VerifyIdName(context, r); }, true},
        {"getGameTimeState", true, [&context](const EnvelopeRequest& r) { return GetGameTimeState(context, r); },
         true},
    };
}

}  // namespace server
