/*
 * Builds the sign-in and account-binding requests and supplies the guest's password. Each request
 * collects its fields in a RequestText and goes out through Send with the caller's callback
 * unwrapped, so no answer is interpreted here and no player state changes. None of them carries a
 * uid, unlike the game requests; the account is named by openid, account and password instead.
 */
#include "core/settings/GameSetting.h"
#include "engine/crypto/CipherKey.h"
#include "engine/io/CredentialStore.h"
#include "framework/log/Log.h"
#include "online/server/RequestText.h"
#include "online/server/ServerManager.h"

namespace {

constexpr std::string_view kGuestSecretKey = "GuestSecret";

// Channel 0 stands in when no settings object exists.
int Channel() {
    const GameSetting* settings = GameSetting::Instance();
    return settings ? settings->channelType : 0;
}

}  // namespace

// Reads the store first and creates a secret only when nothing usable is there, so once a secret
// is stored, later calls return the same one.
std::string ServerManager::GuestSecret() {
    engine::CredentialStore& store = engine::CredentialStore::Default();
    // A stored but empty string counts as absent and is replaced, so an empty password is never
    // returned.
    if (std::optional<std::string> secret = store.Get(kGuestSecretKey); secret && !secret->empty()) return *secret;
    const engine::crypto::CipherKey random = engine::crypto::NewKey();
    // Kept as hexadecimal text because both the store and the password field take strings; each
    // key byte becomes two digits.
    const std::string secret = engine::crypto::ToHex(random);
    // A failed write is only logged: the caller still gets a usable secret for this sign-in.
    if (!store.Set(kGuestSecretKey, secret)) Log::E("the guest secret could not be stored; it lasts for this run only");
    return secret;
}

// The sign-in and binding answers are read by the screens that asked, which
// test for "" and "retry" themselves.

void ServerManager::Login(int logintype, const std::string& openid, const std::string& account,
                          const std::string& password, TextCallback callback) {
    RequestText request;
    request.Add("logintype", logintype)
        .Add("openid", openid)
        .Add("account", account)
        .Add("password", password)
        .Add("channel", Channel())
        .Add("imei", GameSetting::IMEI());
    Send(request.Text(), "login", std::move(callback));
}

void ServerManager::ChannelAuthLogin(int logintype, const std::string& openid, const std::string& auth_code,
                                     const std::string& account, const std::string& password,
                                     TextCallback callback) {
    // Adds auth_code to the fields of Login and goes to a different endpoint.
    RequestText request;
    request.Add("logintype", logintype)
        .Add("openid", openid)
        .Add("auth_code", auth_code)
        .Add("account", account)
        .Add("password", password)
        .Add("channel", Channel())
        .Add("imei", GameSetting::IMEI());
    Send(request.Text(), "channelAuth", std::move(callback));
}

void ServerManager::ChannelAuthLogin(int logintype, const std::string& openid, const std::string& auth_code,
                                     int id_verify_state, int age, const std::string& account,
                                     const std::string& password, const std::string& channel_user_data,
                                     TextCallback callback) {
    // Posts to the same endpoint as the shorter overload, with three more fields: id_verify_state,
    // age and channel_user_data.
    RequestText request;
    request.Add("logintype", logintype)
        .Add("openid", openid)
        .Add("auth_code", auth_code)
        .Add("id_verify_state", id_verify_state)
        .Add("age", age)
        .Add("account", account)
        .Add("password", password)
        .Add("channel_user_data", channel_user_data)
        .Add("channel", Channel())
        .Add("imei", GameSetting::IMEI());
    Send(request.Text(), "channelAuth", std::move(callback));
}

void ServerManager::ChannelBindingAuth(int logintype, const std::string& openid, const std::string& auth_code,
                                       const std::string& account, const std::string& password,
                                       TextCallback callback) {
    // Sends the same seven fields as the shorter ChannelAuthLogin; only the endpoint tells binding
    // from signing in.
    RequestText request;
    request.Add("logintype", logintype)
        .Add("openid", openid)
        .Add("auth_code", auth_code)
        .Add("account", account)
        .Add("password", password)
        .Add("channel", Channel())
        .Add("imei", GameSetting::IMEI());
    Send(request.Text(), "bindAccount", std::move(callback));
}
