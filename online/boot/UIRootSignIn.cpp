// Sign-in by channel: the buttons, the host's identity results, the replay of
// the stored sign-in and the "channelAuth" answer.
//
// A guest proves itself with the client's own guest secret (never the device
// id); an account sends the password the player typed on its first sign-in
// and the one kept in the credential store on each replay. Answers, results,
// codes and passwords are logged only as descriptions of their keys.
#include <map>

#include "core/game/GameManager.h"
#include "core/settings/GameSetting.h"
#include "core/tables/ConstDataModel.h"
#include "core/tables/DocModel.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/PreferenceStore.h"
#include "engine/json/JsonAccess.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "online/bridge/AndroidController.h"
#include "online/bridge/ChannelType.h"
#include "online/bridge/LoginResultText.h"
#include "online/bridge/ReloadTime.h"
#include "online/boot/SignInAnswer.h"
#include "online/boot/UIRoot.h"
#include "online/server/ServerLoadingPanel.h"
#include "online/server/ServerManager.h"

namespace {

constexpr int kSignInFailedDoc = 76;
constexpr int kShortCredentialsDoc = 72;
constexpr int kWeChatTimeoutDoc = 84;
constexpr int kQQTimeoutDoc = 85;
constexpr int kGoogleFailedDoc = 83;
constexpr int kFacebookTimeoutDoc = 82;
constexpr int kSignedInDoc = 68;
constexpr int kLockedDoc = 79;
constexpr const char* kGuestNickname = "Guest login";

std::string DocText(int id) { return DocModel::Instance().GetDocFastById(id); }

// An unset input field reads as empty text, so a form without its inputs fails the length check in
// OnLoginClick instead of dereferencing null.
std::string FieldText(const engine::Ref<engine::InputField>& field) { return field ? field->text() : std::string(); }

// The message of each refusal code; 13 brings the buttons back without one.
const std::map<int, int>& RefusalDocs() {
    // Maps errcode to a document id. The 0 under 13 is a marker, not a document: OnLoginCallBack
    // tests for it and shows no box. The text for 12 may carry a "{0}" that is filled in there
    // with the unlock time.
    static const std::map<int, int> docs{{1, 86}, {4, 76}, {5, 74}, {6, 75}, {7, 87}, {12, kLockedDoc},
                                         {13, 0}, {1401, 1505}, {1402, 1506}, {1403, 1507}};
    return docs;
}

// The integer under key, given as a number or as text; fallback when absent or neither.
int IntOrText(const engine::json::JsonValue& object, std::string_view key, int fallback) {
    // A number that GetInt32 accepts wins; text is tried only after it.
    if (const std::optional<std::int32_t> number = engine::json::GetInt32(object, key)) return *number;
    if (const std::optional<std::string> text = engine::json::GetString(object, key)) {
        try {
            std::size_t used = 0;
            const int value = std::stoi(*text, &used);
            // stoi stops at the first character it cannot use, so the whole text must have been
            // consumed: "19" gives 19, while "19a" uses two of three characters and yields the
            // fallback. Empty or out-of-range text throws, and the catch leads to the fallback as
            // well.
            if (used == text->size()) return value;
        } catch (const std::exception&) {
        }
    }
    return fallback;
}

}  // namespace

// ---------------------------------------------------------------- overlay and request

void UIRoot::OpenOverlay(int timeoutDoc) {
    // The buttons go away while a request runs, and the time-out callback is what returns them,
    // together with the message the caller chose. Paths that end earlier have to call HideOverlay
    // and SetLoginPanelState(true) themselves.
    SetLoginPanelState(false);
    auto data = std::make_shared<ServerLoadingPanelData>();
    data->timeoutCallback = Alive<>([this, timeoutDoc] {
        ShowMessage(DocText(timeoutDoc));
        SetLoginPanelState(true);
    });
    UIMgr::OpenPanel<ServerLoadingPanel>(UILevel::AlwayTop, data);
}

// Common way out for sign-ins that need no age or verification fields. A caller with a name or
// password puts them in pendingAccount_ and pendingPassword_ first, because StoreSignIn reads
// those when the answer is accepted, not the arguments given here.
void UIRoot::SendSignIn(SignInFlow flow, int logintype, const std::string& openId, const std::string& authCode,
                        const std::string& account, const std::string& secret) {
    ServerManager* server = ServerManager::Instance();
    if (!server) {
        ShowMessage(DocText(ServerManager::kNetworkErrorDoc));
        SetLoginPanelState(true);
        return;
    }
    // Recorded before the request goes out: the answer does not say how it was asked for, and
    // StoreSignIn decides from flow_ whether to keep a user name and password.
    flow_ = flow;
    server->ChannelAuthLogin(logintype, openId, authCode, account, secret,
                             Alive<const std::string&>([this](const std::string& text) { OnLoginCallBack(text); }));
}

void UIRoot::ReplayStoredSignIn() {
    // A guest is stored without a user name and replays with its secret.
    const bool guest = loginType == static_cast<int>(LoginType::Account) && usernameStr.empty();
    // The stored name is carried through so that StoreSignIn writes the same one back. For a guest
    // it is empty, which keeps the next replay a guest replay even though the flow is Replay and
    // not Guest.
    pendingAccount_ = usernameStr;
    pendingPassword_ = passwordStr;
    SendSignIn(SignInFlow::Replay, loginType, openid, "", usernameStr, guest ? ServerManager::GuestSecret() : passwordStr);
    OpenOverlay(kSignInFailedDoc);
}

// ---------------------------------------------------------------- buttons

void UIRoot::OnGuestLoginBtnClick() { MessageOkClick(); }

// The account sent is GameSetting::IMEI(), but it is not kept: under the Guest flow StoreSignIn
// writes an empty user name. ReplayStoredSignIn later recognises a guest by that empty name
// together with the Account kind.
void UIRoot::MessageOkClick() {
    // Drops what an earlier account attempt left behind, so that a typed password does not linger
    // through a guest sign-in.
    pendingAccount_.clear();
    pendingPassword_.clear();
    SendSignIn(SignInFlow::Guest, static_cast<int>(LoginType::Account), "", "", GameSetting::IMEI(),
               ServerManager::GuestSecret());
    OpenOverlay(kSignInFailedDoc);
}

void UIRoot::OnAccountClick() {
    if (engine::GameObject* form = AccountTableObj.Get()) form->SetActive(true);
}

void UIRoot::OnLoginCancelClick() {
    if (engine::GameObject* form = AccountTableObj.Get()) form->SetActive(false);
}

void UIRoot::OnLoginClick() {
    // Disabled against a second press while the request runs. It is enabled again below for short
    // input, in OnLoginCallBack for a listed refusal, in ReqAllData when the saves cannot be read
    // and in OnServerNetworkErrCB during boot.
    if (LoginButton) LoginButton->SetInteractable(false);
    const std::string name = FieldText(username);
    const std::string typed = FieldText(password);
    // Both texts need at least 6 bytes: "abcde" is refused and "abcdef" passes. The check stands
    // before the pending fields are written, so refused input never replaces them.
    if (name.size() < kMinCredentialLength || typed.size() < kMinCredentialLength) {
        ShowMessage(DocText(kShortCredentialsDoc));
        if (LoginButton) LoginButton->SetInteractable(true);
        return;
    }
    // Copied now because the answer comes later, when the form is closed and its fields may hold
    // something else.
    pendingAccount_ = name;
    pendingPassword_ = typed;
    SendSignIn(SignInFlow::Account, static_cast<int>(LoginType::Account), "", "", name, typed);
    SetLoginPanelState(false);
    OnLoginCancelClick();
    OpenOverlay(kSignInFailedDoc);
}

void UIRoot::OnWeChatClick() {
    // Marks the start of a trip to the host's sign-in. ReloadTime::Back ends it, called from
    // iOSCallbackLoginFail or, once the server has answered, from OnLoginCallBack.
    ReloadTime::Away();
    if (AndroidController* bridge = AndroidController::instance()) {
        // The host's success goes on to OnAndroidLoginCallback, which sends the server request.
        // Without a bridge nothing is asked, and the overlay's time-out returns the buttons.
        bridge->LoginWeChat(Alive<const std::string&>([this](const std::string& r) { OnAndroidLoginCallback(r); }),
                            Alive<>([this] { iOSCallbackLoginFail(); }));
    }
    OpenOverlay(kWeChatTimeoutDoc);
}

void UIRoot::OnQQClick() {
    ReloadTime::Away();
    if (AndroidController* bridge = AndroidController::instance()) {
        bridge->LoginQQ(Alive<const std::string&>([this](const std::string& r) { OnAndroidLoginCallback(r); }),
                        Alive<>([this] { iOSCallbackLoginFail(); }));
    }
    OpenOverlay(kQQTimeoutDoc);
}

void UIRoot::OnChannelLoginBtnClick() {
    ReloadTime::Away();
    const GameSetting* settings = GameSetting::Instance();
    // Missing settings count as channel 0. ChannelLoginType turns the channel into the sign-in
    // kind the bridge expects.
    const int channel = settings ? settings->channelType : 0;
    if (AndroidController* bridge = AndroidController::instance()) {
        // No overlay is opened on this path; the buttons stay until OnAndroidLoginCallback hides
        // them for a non-empty result.
        bridge->LoginChannel(ChannelLoginType(channel),
                             Alive<const std::string&>([this](const std::string& r) { OnAndroidLoginCallback(r); }),
                             Alive<>([this] { iOSCallbackLoginFail(); }));
    }
}

// The desktop has no Play Games or Facebook service: the host application's
// identity provider stands in for both, answering with the identity as open id.
void UIRoot::OnGoogleClick() {
    ReloadTime::Away();
    // Opened before anything can fail: without a bridge, failed runs at once, and its HideOverlay
    // must find the overlay already open.
    OpenOverlay(kGoogleFailedDoc);
    AndroidController* bridge = AndroidController::instance();
    // One ending for three cases: no bridge, a result without an open id, and the host's own
    // failure callback.
    const auto failed = Alive<>([this] {
        ReloadTime::Back();
        ShowMessage(DocText(kGoogleFailedDoc));
        SetLoginPanelState(true);
        HideOverlay();
    });
    if (!bridge) {
        failed();
        return;
    }
    bridge->LoginChannel(static_cast<int>(LoginType::Google),
                         Alive<const std::string&>([this, failed](const std::string& result) {
                             const std::optional<engine::json::JsonValue> parsed = engine::json::Parse(result);
                             // Unreadable text and a missing "openid" both become an empty string,
                             // so a single check covers them. Past that check parsed is known to
                             // hold a value, which makes the later *parsed valid.
                             const std::string player =
                                 parsed ? engine::json::GetString(*parsed, "openid").value_or("") : "";
                             if (player.empty()) {
                                 failed();
                                 return;
                             }
                             Log::I("Google Play Games player signed in: " + DescribeLoginResult(result));
                             const std::string name = engine::json::GetString(*parsed, "nick_name").value_or("");
                             // Stored before the server answers because OnSignInAccepted reads
                             // "nickName" back as the server client's UserName. StoreSignIn
                             // rewrites it only for the WeChat and Account kinds, so this value
                             // survives a Google answer.
                             engine::PreferenceStore::Default().SetString("nickName", name);
                             SendSignIn(SignInFlow::Google, static_cast<int>(LoginType::Google), player, "", "", "");
                         }),
                         failed);
}

void UIRoot::OnFacebookClick() {
    ReloadTime::Away();
    OpenOverlay(kFacebookTimeoutDoc);
    AndroidController* bridge = AndroidController::instance();
    // A cancel brings the buttons back without a message, unlike the Google path, which shows one.
    const auto cancelled = Alive<>([this] {
        Log::I("Facebook login cancelled");
        SetLoginPanelState(true);
        HideOverlay();
        ReloadTime::Back();
    });
    if (!bridge) {
        cancelled();
        return;
    }
    bridge->LoginChannel(static_cast<int>(LoginType::Facebook),
                         Alive<const std::string&>([this, cancelled](const std::string& result) {
                             const std::optional<engine::json::JsonValue> parsed = engine::json::Parse(result);
                             const std::string id = parsed ? engine::json::GetString(*parsed, "openid").value_or("") : "";
                             if (id.empty()) {
                                 Log::I("Not Login in");
                                 SetLoginPanelState(true);
                                 ReloadTime::Back();
                                 return;
                             }
                             Log::I("Facebook graph answer: " + DescribeLoginResult(result));
                             // Holds the host's identity until the answer is accepted; StoreSignIn
                             // then replaces it with the open id the server returned.
                             openid = id;
                             const std::string name = engine::json::GetString(*parsed, "nick_name").value_or("");
                             engine::PreferenceStore::Default().SetString("nickName", name);
                             SendSignIn(SignInFlow::Facebook, static_cast<int>(LoginType::Facebook), id, "", "", "");
                         }),
                         cancelled);
}

void UIRoot::OnGameCenterClick() { ReloadTime::Away(); }

// ---------------------------------------------------------------- host results

void UIRoot::OnAndroidLoginCallback(const std::string& result) {
    Log::I("OnAndroidLoginCallback :" + DescribeLoginResult(result));
    if (result.empty()) return;
    // Needed for the channel button, which opens no overlay and so has not hidden the buttons yet.
    SetLoginPanelState(false);
    const std::optional<engine::json::JsonValue> parsed = engine::json::Parse(result);
    // Valid JSON can still be a list or a bare number, which has no keys to read, so it is treated
    // like unreadable text.
    if (!parsed || !parsed->is_object()) {
        // Nothing to sign in with: the buttons come back rather than a wait for the time-out.
        Log::E("The host's sign-in result cannot be read");
        ReloadTime::Back();
        HideOverlay();
        SetLoginPanelState(true);
        return;
    }
    const std::string nick = engine::json::GetString(*parsed, "nick_name").value_or("");
    // A result without a nickname leaves the stored one alone.
    if (!nick.empty()) engine::PreferenceStore::Default().SetString("nickName", nick);
    const int logintype = IntOrText(*parsed, "logintype", -1);
    const std::string resultOpenId = engine::json::GetString(*parsed, "openid").value_or("");
    const std::string code = engine::json::GetString(*parsed, "code").value_or("");
    // A host sign-in has no typed name. Without this, StoreSignIn would write the name of an
    // earlier account attempt as this player's "Username".
    pendingAccount_.clear();
    pendingPassword_.clear();
    // WeChat is proved to the server by its code alone, so an open id in the result is not passed
    // on. QQ below is the reverse: the open id goes out and the code does not.
    if (logintype == static_cast<int>(LoginType::WeChat)) {
        SendSignIn(SignInFlow::Native, logintype, "", code, "", "");
        return;
    }
    if (logintype == static_cast<int>(LoginType::QQ)) {
        SendSignIn(SignInFlow::Native, logintype, resultOpenId, "", "", "");
        return;
    }
    ServerManager* server = ServerManager::Instance();
    if (!server) return;
    // The longer ChannelAuthLogin overload is called directly, not through SendSignIn, so the flow
    // has to be recorded here.
    flow_ = SignInFlow::Native;
    // Other kinds pass on what the host knows about the player. When the host leaves them out,
    // id_verify_state counts as 1 and age as 19; an age given as the text "17" is read as 17.
    server->ChannelAuthLogin(logintype, resultOpenId, code, IntOrText(*parsed, "id_verify_state", 1),
                             IntOrText(*parsed, "age", 19), "", "",
                             engine::json::GetString(*parsed, "channel_user_data").value_or(""),
                             Alive<const std::string&>([this](const std::string& text) { OnLoginCallBack(text); }));
}

// Despite its name this is the failure callback for the WeChat, QQ and channel buttons on any
// host. It shows no message.
void UIRoot::iOSCallbackLoginFail() {
    ReloadTime::Back();
    HideOverlay();
    SetLoginPanelState(true);
}

// ---------------------------------------------------------------- the answer

void UIRoot::OnLoginCallBack(const std::string& text) {
    // Runs first so that every outcome below ends the stay away. Guest, account and replay
    // sign-ins also arrive here, although they never called Away.
    ReloadTime::Back();
    if (text.empty()) {
        Log::E("server callback empty msg");
        return;
    }
    // A bare word and not JSON, so it is compared before SignInAnswer::Read gets the text.
    if (text == "retry") {
        SetLoginPanelState(true);
        return;
    }
    const std::optional<SignInAnswer> answer = SignInAnswer::Read(text);
    if (!answer) {
        SetLoginPanelState(true);
        Log::E("channelAuth answer without a code: " + SignInAnswer::Describe(text));
        return;
    }
    if (answer->errcode == 0) {
        // Goes on to storing and the rules; the buttons stay hidden.
        OnSignInAccepted(*answer);
    } else if (const auto refusal = RefusalDocs().find(answer->errcode); refusal != RefusalDocs().end()) {
        // For example, errcode 5 shows document 74, while 13 skips the box and only returns the
        // buttons.
        if (refusal->second != 0) {
            std::string message = DocText(refusal->second);
            if (answer->errcode == 12) {
                // Replaces the first "{0}", three characters long, with the unlock time. A text
                // without the placeholder is shown unchanged.
                const std::size_t at = message.find("{0}");
                if (at != std::string::npos) message.replace(at, 3, answer->unlock_time);
            }
            ShowMessage(message);
        }
        SetLoginPanelState(true);
        if (LoginButton) LoginButton->SetInteractable(true);
    }
    Log::I("channelAuth answer: " + SignInAnswer::Describe(text));
}

// The order matters: StoreSignIn may rewrite "nickName", so the name is read after it, and UID and
// UserName are set before the rules run because ReqAllData puts both in its report.
void UIRoot::OnSignInAccepted(const SignInAnswer& answer) {
    // The fade is killed before the music stops, so no tween goes on working on a stopped source.
    if (bgmFade_) bgmFade_->Kill();
    if (engine::AudioSource* music = bgm.Get()) music->Stop();
    // Sets one of the three start bits: with the places already loaded, 1 becomes 3, and the gate
    // still waits for the saves.
    LoginState |= kSignedIn;
    // An answer without a private notice keeps the text already held; EnterFrontYard shows it
    // later.
    if (answer.private_notice) notice = *answer.private_notice;
    StoreSignIn(answer);

    engine::PreferenceStore& preferences = engine::PreferenceStore::Default();
    ServerManager* server = ServerManager::Instance();
    const std::string nickname = preferences.GetString("nickName", "");
    if (server) {
        server->UID = answer.uid;
        server->UserName = nickname;
    }
    Log::I("username : {0}", nickname);
    ShowTips(kSignedInDoc, 5.0f);

    // Copied, as had_data is below, because the rules may call back after the answer this
    // reference points to is gone.
    const std::string answerOpenId = answer.openid;
    HandleAntiAddictSystem(
        answer.id_verify_state, answer.game_time_state, answer.age,
        [] {
            if (GameManager* game = GameManager::Instance()) game->RestartGame(0);
        },
        Alive<>([this, hadData = answer.had_data, answerOpenId] { ReqAllData(hadData, answerOpenId); }));
}

// Writes the preferences and the matching members together, so a replay in this run and one after
// a restart use the same values. It relies on flow_ and the pending fields still describing the
// accepted request.
void UIRoot::StoreSignIn(const SignInAnswer& answer) {
    engine::PreferenceStore& preferences = engine::PreferenceStore::Default();
    // What was signed in with, not what the form holds now: a guest keeps no
    // user name, so that its replay goes in as the guest again.
    const std::string account = flow_ == SignInFlow::Guest ? std::string() : pendingAccount_;
    preferences.SetString("Username", account);
    // Only a freshly typed password is written. A replay sends the one already kept, and the other
    // flows have none.
    if (flow_ == SignInFlow::Account) {
        if (!engine::CredentialStore::Default().Set("Password", pendingPassword_)) {
            Log::E("The account password could not be stored; the next start asks for it again");
        }
    }
    preferences.SetInt("loginType", answer.logintype);
    preferences.SetInt("lastloginType", answer.logintype);
    preferences.SetInt("restartGame", 0);
    // WeChat takes the name from the answer; Account takes the typed name, or the guest label when
    // there is none. Other kinds keep what the host callback stored.
    if (answer.logintype == static_cast<int>(LoginType::WeChat)) {
        preferences.SetString("nickName", answer.nick_name);
    } else if (answer.logintype == static_cast<int>(LoginType::Account)) {
        preferences.SetString("nickName", account.empty() ? std::string(kGuestNickname) : account);
    }
    preferences.SetString("openid", answer.openid);
    loginType = answer.logintype;
    lastloginType = answer.logintype;
    usernameStr = account;
    openid = answer.openid;
    // Set even if the credential store refused the write, so a replay within this run still has
    // the password.
    if (flow_ == SignInFlow::Account) passwordStr = pendingPassword_;
    // The typed password is no longer needed here once it has been passed on.
    pendingPassword_.clear();
}
