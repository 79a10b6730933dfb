/*
 * Answers sign-in and binding requests. A sign-in is read, resolved to a stored identity and, for
 * guests and named accounts, passed through CheckSecret, which applies the failure waits and
 * checks or stores the password hash; channel identities skip that step. After that the player is
 * locked, the session tied to the uid and the play-time state answered. Binding starts from a
 * session that is already signed in and adds one more identity to its player. Sign-ins share one
 * SignInGuards for the life of the routes.
 */
#include "server/account/AccountRoutes.h"

#include <ctime>
#include <memory>

#include "engine/base/LogSink.h"
#include "server/account/PasswordHash.h"
#include "server/account/SignInIdentity.h"
#include "server/account/SignInThrottle.h"
#include "server/core/BadRequest.h"
#include "server/core/Refusal.h"
#include "server/core/RefusalLog.h"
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

// Counted in bytes, not characters, and checked before any hashing is done.
constexpr std::size_t kMaxPasswordBytes = 128;
// A guest's secret is made at random by its client.
constexpr std::size_t kMinGuestSecretBytes = 16;
// Sent together with "unlock_time" while an account or address has to wait.
constexpr int kLoginReject = 12;
// Failed sign-ins allowed in a row before the waits begin.
constexpr int kFreeFailuresPerAccount = 5;
// Several players can sit behind one address, so it gets more tries than a single account.
constexpr int kFreeFailuresPerAddress = 20;

// What sign-ins share across requests.
struct SignInGuards {
    // The argument limits how many password hashes run at once, over all requests together.
    explicit SignInGuards(int hashesAtOnce) : hashes(hashesAtOnce) {}
    PasswordHashGate hashes;
    SignInThrottle accounts{kFreeFailuresPerAccount};
    SignInThrottle addresses{kFreeFailuresPerAddress};
};

// Local time of the players, as the refusal shows it.
std::string LocalTimeText(std::int64_t unixSeconds, int utcOffsetMinutes) {
    // The offset is added first and the sum formatted as UTC, so the host's own time zone plays no
    // part: 0 with an offset of 480 minutes becomes 28800 and reads "1970-01-01 08:00:00".
    const std::time_t local = static_cast<std::time_t>(unixSeconds + std::int64_t{utcOffsetMinutes} * 60);
    std::tm parts{};
    gmtime_r(&local, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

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
    // The fallback is only answered, not stored: uid 42 without a nickname is shown as "Player
    // 42".
    return player.nickname.empty() ? "Player " + std::to_string(player.uid) : player.nickname;
}

struct SignInRequest {
    // Stays -1 when reading the field fails, and the refusal then carries that value.
    int logintype = -1;
    std::string openid;
    std::string authCode;
    std::string account;
    std::string password;
    std::string imei;
};

// Reads what both requests carry; logintype and openid first so that a
// refusal can still name them.
void ReadSignIn(const RequestFields& f, SignInRequest& r) {
    r.logintype = f.Int("logintype");
    r.openid = f.Text("openid");
    r.authCode = f.Text("auth_code");
    r.account = f.Text("account");
    r.password = f.Text("password");
    // Read for its form only; the value is dropped.
    f.Int("channel");
    r.imei = f.Text("imei");
}

// The password of an account or the secret of a guest; the account or guest
// is created with it at its first sign-in.
std::optional<ordered_json> CheckSecret(ServerContext& context, SignInGuards& guards, const EnvelopeRequest& request,
                                        const SignInRequest& r, const SignInIdentity& resolved,
                                        const NewPlayer& newPlayer, std::optional<AccountRecord>& account,
                                        bool& created) {
    const bool guest = resolved.kind == SignInKind::Guest;
    // The kind is part of the key, so a guest and an account of the same name are counted apart.
    const std::string accountKey = resolved.identity.kind + ":" + resolved.identity.name;
    const std::string addressKey(request.peerAddress);
    // BlockedUntil gives 0 for a key that need not wait, so the maximum is the later of the two
    // waits, or 0 when neither applies.
    const std::int64_t until = std::max(guards.accounts.BlockedUntil(accountKey, request.now),
                                        guards.addresses.BlockedUntil(addressKey, request.now));
    // An attempt made during a wait is turned away before the password is looked at and is not
    // counted as a failure, so it does not lengthen the wait.
    if (until > 0) {
        RefusalLog::Instance().Warn("[server] sign-in refused: too many failures of a " + resolved.identity.kind +
                                    " or from " + addressKey);
        ordered_json answer = Answer(kLoginReject, r.logintype, resolved.openid, "too many failed sign-ins");
        answer["unlock_time"] = LocalTimeText(until, context.settings.playTime.utcOffsetMinutes);
        return answer;
    }
    // Each refusal made through this counts against both the account and the address.
    const auto fail = [&](std::string_view reason) -> ordered_json {
        guards.accounts.Failed(accountKey, request.now);
        guards.addresses.Failed(addressKey, request.now);
        RefusalLog::Instance().Warn("[server] sign-in refused from " + addressKey + ": " + std::string(reason));
        return Answer(RET_INVALID_PASS, r.logintype, resolved.openid, reason);
    };
    if (r.password.empty() || r.password.size() > kMaxPasswordBytes) return fail("password not accepted");
    // A guest's device id is no secret: anyone who knows it would get the player.
    if (guest && (r.password.size() < kMinGuestSecretBytes || r.password == r.imei)) {
        return fail("a guest's secret must be its own random text");
    }
    // Called only where a hash is about to be stored, so a sign-in to an account that has one does
    // not pay for a second hashing. An account password may wait here for a free slot of the gate;
    // a guest's secret does not.
    const auto hashOf = [&]() -> std::string {
        if (guest) return HashGuestSecret(r.password);
        std::optional<std::string> hash = guards.hashes.Hash(r.password);
        if (!hash) throw StorageError("password hashing failed");
        return std::move(*hash);
    };

    account = context.storage.FindAccount(resolved.identity);
    if (!account) {
        // Two first sign-ins can run at once, as no player lock is held yet. The one that finds
        // the account already made gets created == false and goes on to the password check below
        // like any later sign-in.
        const SignInRecord record = context.storage.FindOrCreateAccount(resolved.identity, hashOf(), newPlayer);
        account = record.account;
        created = record.created;
        if (created) return std::nullopt;
    }
    // A guest kept from before secrets existed takes the first one it shows.
    if (guest && account->passwordHash.empty()) {
        // If the claim does not succeed, the account is read again, so that the check below
        // compares with the hash stored by now and not with the empty one read earlier.
        if (context.storage.ClaimPasswordHash(resolved.identity, hashOf())) return std::nullopt;
        account = context.storage.FindAccount(resolved.identity);
        if (!account) throw StorageError("account vanished during sign-in");
    }
    if (!guards.hashes.Verify(account->passwordHash, r.password)) return fail("wrong password");
    // Only the account's count is cleared. The address keeps its own, so a success on one account
    // does not wipe out failures made from there on others.
    guards.accounts.Succeeded(accountKey);
    return std::nullopt;
}

// Refusals return before the player is locked or the session changed. The player itself may be
// created on the way, either here for a channel or in CheckSecret.
ordered_json ChannelAuth(ServerContext& context, SignInGuards& guards, const EnvelopeRequest& request) {
    SignInRequest r;
    try {
        ReadSignIn(request.fields, r);
        // Read for their form only: no sign-in provider's report is checked
        // with the provider, so only the server's own check verifies a player.
        request.fields.OptionalInt("id_verify_state");
        request.fields.OptionalInt("age");
        request.fields.OptionalText("channel_user_data");
    } catch (const BadRequest& e) {
        return Answer(RET_FAIL, r.logintype, r.openid, e.what());
    }

    const std::optional<SignInIdentity> resolved =
        ResolveSignInIdentity(identity::IdentityTokens(context.settings.identitySecret), r.logintype, r.openid,
                              r.authCode, r.account, r.imei);
    if (!resolved) return Answer(RET_LOGIN_FAIL, r.logintype, r.openid, "sign-in identity not accepted");

    // Starting values in case the player has to be created. A channel sign-in brings no nickname;
    // NicknameOf covers that in the answer.
    NewPlayer newPlayer{"", StartingWood(context.settings), request.now};
    if (resolved->kind == SignInKind::Account) newPlayer.nickname = resolved->identity.name;
    if (resolved->kind == SignInKind::Guest) newPlayer.nickname = "Guest login";

    std::optional<AccountRecord> account;
    bool created = false;
    // ResolveSignInIdentity has already verified the provider's token for a channel, so there is
    // no password to check and the hash is stored empty.
    if (resolved->kind == SignInKind::Channel) {
        const SignInRecord record = context.storage.FindOrCreateAccount(resolved->identity, "", newPlayer);
        account = record.account;
        created = record.created;
    } else if (std::optional<ordered_json> refused =
                   CheckSecret(context, guards, request, r, *resolved, newPlayer, account, created)) {
        return *refused;
    }

    const std::int32_t uid = account->uid;
    // Taken only after the password check, so slow hashing or waiting for a slot does not keep the
    // player's other requests out. Both holders last until the answer is built, and the hold is
    // released before the lock.
    auto lock = context.locks.Lock(uid);
    const auto hold = context.storage.HoldPlayer(uid);
    PlayerRecord player = TouchPlayer(context, uid, request.now);
    // Only the server's own check leaves a birth date; a verification without
    // one was taken from a sign-in request's word and does not stand.
    if (player.realName.birthDate == 0 && (player.realName.verified || player.realName.channelAge != -1)) {
        player.realName = RealNameState{};
        // Saved before EvaluatePlayTime runs, so the stored record and the state answered below
        // both start from the reset verification.
        context.storage.SaveRealName(uid, player.realName);
    }
    // From here on the session stands for this player; bindAccount takes its uid from the session.
    context.sessions.SignedIn(request.session.keyId, uid);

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

// Adds a further sign-in identity to the player of this session. The player comes from the
// session, not from a request field, so a request cannot name somebody else's uid.
ordered_json BindAccount(ServerContext& context, const EnvelopeRequest& request) {
    SignInRequest r;
    try {
        ReadSignIn(request.fields, r);
    } catch (const BadRequest& e) {
        return Answer(RET_FAIL, r.logintype, r.openid, e.what());
    }
    const std::int32_t uid = request.session.uid;
    if (uid <= 0) return Answer(RET_LOGIN_NEET_REAUTH, r.logintype, r.openid, "not signed in");
    // Guests and named accounts both arrive as kLoginAccount and are refused here, before their
    // identity is resolved.
    if (r.logintype != kLoginWeChat && r.logintype != kLoginQQ && r.logintype != kLoginGoogle &&
        r.logintype != kLoginFacebook) {
        return Answer(kBindKindNotBindable, r.logintype, r.openid, "this sign-in kind cannot be bound");
    }
    const std::optional<SignInIdentity> resolved =
        ResolveSignInIdentity(identity::IdentityTokens(context.settings.identitySecret), r.logintype, r.openid,
                              r.authCode, r.account, r.imei);
    if (!resolved) return Answer(kBindIdentityRefused, r.logintype, r.openid, "identity not accepted");

    auto lock = context.locks.Lock(uid);
    const auto hold = context.storage.HoldPlayer(uid);
    const PlayerRecord player = LoadPlayer(context, uid);
    // One call both decides and binds, so there is no separate look-up whose result could be
    // outdated by the time of the binding. The two refusals return at once; only Bound reaches the
    // success answer.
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
    // Held by the route's handler through a shared pointer, so failure counts and hash slots
    // outlive this call and are common to the sign-ins it serves. The context is captured by
    // reference and must outlive the routes.
    auto guards = std::make_shared<SignInGuards>(context.settings.passwordHashesAtOnce);
    return {
        {"channelAuth", false,
         [&context, guards](const EnvelopeRequest& r) { return ChannelAuth(context, *guards, r); }, true},
        {"bindAccount", false, [&context](const EnvelopeRequest& r) { return BindAccount(context, r); }},
    };
}

}  // namespace server
