#include "server/account/AccountRoutes.h"

#include "engine/base/LogSink.h"
#include "server/account/PasswordHash.h"
#include "server/account/SignInIdentity.h"
#include "server/core/BadRequest.h"
#include "server/core/Refusal.h"
#include "server/realname/PlayTimeRules.h"
#include "server/realname/PlayerActivity.h"
#include "server/rules/GameRules.h"
#include "server/storage/StorageError.h"

namespace server {

namespace {

using nlohmann::ordered_json;

// Binding refusals, as the settings screen reports them.
constexpr int kBindTakenByAnother = 1200;
constexpr int kBindKindAlreadyBound = 1201;
constexpr int kBindIdentityRefused = 1202;
constexpr int kBindKindNotBindable = 1203;

constexpr std::size_t kMaxPasswordBytes = 128;

// Sign-in and binding answers always name the kind and open id, which the
// client reads for every code.
ordered_json Answer(int code, int logintype, const std::string& openid, std::string_view reason = {}) {
    ordered_json answer;
    answer["errcode"] = code;
    answer["logintype"] = logintype;
    answer["openid"] = openid;
    if (!reason.empty()) answer["msg"] = reason;
    return answer;
}

std::string NicknameOf(const PlayerRecord& player) {
    return player.nickname.empty() ? "Player " + std::to_string(player.uid) : player.nickname;
}

struct SignInRequest {
    int logintype = -1;
    std::string openid;
    std::string authCode;
    std::string account;
    std::string password;
    std::string imei;
    std::optional<std::int32_t> channelVerifyState;
    std::optional<std::int32_t> channelAge;
};

// Reads what both requests carry; logintype and openid first so that a
// refusal can still name them.
void ReadSignIn(const RequestFields& f, SignInRequest& r) {
    r.logintype = f.Int("logintype");
    r.openid = f.Text("openid");
    r.authCode = f.Text("auth_code");
    r.account = f.Text("account");
    r.password = f.Text("password");
    f.Int("channel");
    r.imei = f.Text("imei");
}

ordered_json ChannelAuth(ServerContext& context, const EnvelopeRequest& request) {
    SignInRequest r;
    try {
        ReadSignIn(request.fields, r);
        r.channelVerifyState = request.fields.OptionalInt("id_verify_state");
        r.channelAge = request.fields.OptionalInt("age");
        request.fields.OptionalText("channel_user_data");
    } catch (const BadRequest& e) {
        return Answer(RET_FAIL, r.logintype, r.openid, e.what());
    }

    const std::optional<SignInIdentity> resolved =
        ResolveSignInIdentity(identity::IdentityTokens(context.settings.identitySecret), r.logintype, r.openid,
                              r.authCode, r.account, r.imei);
    if (!resolved) return Answer(RET_LOGIN_FAIL, r.logintype, r.openid, "sign-in identity not accepted");

    NewPlayer newPlayer{"", StartingWood(context.settings), request.now};
    std::string passwordHash;
    std::optional<AccountRecord> account;
    if (resolved->kind == SignInKind::Account) {
        if (r.password.empty() || r.password.size() > kMaxPasswordBytes) {
            return Answer(RET_INVALID_PASS, r.logintype, resolved->openid, "password not accepted");
        }
        newPlayer.nickname = resolved->identity.name;
        account = context.storage.FindAccount(resolved->identity);
        if (!account) {
            std::optional<std::string> hash = HashPassword(r.password);
            if (!hash) throw StorageError("password hashing failed");
            passwordHash = std::move(*hash);
        }
    } else if (resolved->kind == SignInKind::Guest) {
        newPlayer.nickname = "Guest login";
    }

    bool created = false;
    if (!account) {
        const SignInRecord record = context.storage.FindOrCreateAccount(resolved->identity, passwordHash, newPlayer);
        account = record.account;
        created = record.created;
    }
    if (resolved->kind == SignInKind::Account && !created && !VerifyPassword(account->passwordHash, r.password)) {
        engine::LogSink::Write(engine::LogSeverity::Warning,
                               "[server] sign-in refused: wrong password for uid " + std::to_string(account->uid));
        return Answer(RET_INVALID_PASS, r.logintype, resolved->openid, "wrong password");
    }

    const std::int32_t uid = account->uid;
    auto lock = context.locks.Lock(uid);
    PlayerRecord player = TouchPlayer(context, uid, request.now);
    // A distribution channel verifies its players itself; its report stands
    // until the player passes the server's own check.
    if (r.channelVerifyState && player.realName.birthDate == 0) {
        player.realName.verified = *r.channelVerifyState == 1;
        player.realName.channelAge = r.channelAge.value_or(-1);
        context.storage.SaveRealName(uid, player.realName);
    }
    context.storage.BindSession(request.session.keyId, uid);

    const PlayTimeState state = EvaluatePlayTime(context.settings.playTime, player.realName, player.playTime,
                                                 request.now);
    engine::LogSink::Write(engine::LogSeverity::Info, "[server] signed in uid " + std::to_string(uid) + " (" +
                                                          resolved->identity.kind + (created ? ", new" : "") + ")");

    ordered_json answer = Answer(RET_SUCC, r.logintype, resolved->openid);
    answer["uid"] = uid;
    answer["nick_name"] = NicknameOf(player);
    answer["id_verify_state"] = state.idVerifyState;
    answer["game_time_state"] = state.gameTimeState;
    answer["had_data"] = context.storage.HasSavedSlots(uid) ? 1 : 0;
    answer["age"] = state.age;
    return answer;
}

ordered_json BindAccount(ServerContext& context, const EnvelopeRequest& request) {
    SignInRequest r;
    try {
        ReadSignIn(request.fields, r);
    } catch (const BadRequest& e) {
        return Answer(RET_FAIL, r.logintype, r.openid, e.what());
    }
    const std::int32_t uid = request.session.uid;
    if (uid <= 0) return Answer(RET_LOGIN_NEET_REAUTH, r.logintype, r.openid, "not signed in");
    if (r.logintype != kLoginWeChat && r.logintype != kLoginQQ && r.logintype != kLoginGoogle &&
        r.logintype != kLoginFacebook) {
        return Answer(kBindKindNotBindable, r.logintype, r.openid, "this sign-in kind cannot be bound");
    }
    const std::optional<SignInIdentity> resolved =
        ResolveSignInIdentity(identity::IdentityTokens(context.settings.identitySecret), r.logintype, r.openid,
                              r.authCode, r.account, r.imei);
    if (!resolved) return Answer(kBindIdentityRefused, r.logintype, r.openid, "identity not accepted");

    auto lock = context.locks.Lock(uid);
    const PlayerRecord player = LoadPlayer(context, uid);
    switch (context.storage.BindIdentity(uid, resolved->identity, request.now)) {
        case BindOutcome::TakenByAnotherPlayer:
            return Answer(kBindTakenByAnother, r.logintype, resolved->openid, "identity belongs to another player");
        case BindOutcome::KindAlreadyBound:
            return Answer(kBindKindAlreadyBound, r.logintype, resolved->openid,
                          "an identity of this kind is already bound");
        case BindOutcome::Bound:
            break;
    }
    engine::LogSink::Write(engine::LogSeverity::Info,
                           "[server] bound " + resolved->identity.kind + " to uid " + std::to_string(uid));
    ordered_json answer = Answer(RET_SUCC, r.logintype, resolved->openid);
    answer["nick_name"] = NicknameOf(player);
    return answer;
}

}  // namespace

EnvelopeRoutes AccountRoutes(ServerContext& context) {
    return {
        {"channelAuth", false, [&context](const EnvelopeRequest& r) { return ChannelAuth(context, r); }},
        {"bindAccount", false, [&context](const EnvelopeRequest& r) { return BindAccount(context, r); }},
    };
}

}  // namespace server
