/*
 * Binds a sign-in identity to the player's account through the server. Open reuses or makes the
 * widget, Awake wires its buttons and picks those to show, and a press starts a sign-in through
 * AndroidController. The result comes back as JSON text, is checked, and goes through SendBinding
 * to the server, whose reply ends in OnBindingCallBack. There the outcome is stored in the
 * preferences and announced, or a refusal is shown.
 */
#include "online/binding/BindingAccount.h"

#include <memory>

#include "core/settings/GameSetting.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/io/PreferenceStore.h"
#include "engine/json/JsonAccess.h"
#include "engine/json/JsonValue.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"
#include "framework/manager/KUIManager.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "framework/message/MessageTips.h"
#include "framework/util/UGUIHelper.h"
#include "online/bridge/AndroidController.h"
#include "online/bridge/ChannelType.h"
#include "online/bridge/LoginResultText.h"
#include "online/bridge/ReloadTime.h"
#include "online/server/ServerAnswer.h"
#include "online/server/ServerLoadingPanel.h"
#include "online/server/ServerManager.h"

namespace {

using Listener = engine::Button::ClickListener;

// An empty reference is skipped, so a template may leave a button out.
void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) {
        if (engine::GameObject* object = b->gameObject()) object->SetActive(shown);
    }
}

void HideOverlay() { UIMgr::HidePanel<ServerLoadingPanel>(); }

// The bridge, the JSON and the preferences carry the login type as a plain number, so comparisons
// go through this cast.
int LoginNumber(LoginType type) { return static_cast<int>(type); }

}  // namespace

BindingAccount* BindingAccount::Open(engine::Transform* parent) {
    if (parent) {
        // Reopening under the same parent shows the widget found among its direct children instead
        // of making a second one. Deeper descendants are not searched, and without a parent the
        // search is skipped.
        for (int i = 0; i < parent->childCount(); ++i) {
            engine::Transform* child = parent->GetChild(i);
            engine::GameObject* object = child ? child->gameObject() : nullptr;
            if (BindingAccount* existing = object ? object->GetComponent<BindingAccount>() : nullptr) {
                object->SetActive(true);
                return existing;
            }
        }
    }
    ResLoader::Ptr loader = ResLoader::Allocate();
    const std::string path = std::string(KUIManager::kUITemplateFolder) + std::string(NAME);
    engine::GameObject* original = loader ? loader->LoadSync<engine::GameObject>(path) : nullptr;
    // The component must sit on the template's root object, because the made copy is asked for it
    // there as well.
    if (!original || !original->GetComponent<BindingAccount>()) {
        Log::E("No binding widget template: " + std::string(NAME));
        if (loader) ResLoader::Recycle2Cache(loader);
        return nullptr;
    }
    engine::GameObject* made = engine::Instantiate(original, parent, false);
    BindingAccount* widget = made ? made->GetComponent<BindingAccount>() : nullptr;
    if (!widget) {
        ResLoader::Recycle2Cache(loader);
        return nullptr;
    }
    // The widget owns the loader from here on and recycles it in OnDestroy. The failure exits
    // above recycle it themselves.
    widget->loader_ = std::move(loader);
    made->SetActive(true);
    return widget;
}

void BindingAccount::Awake() {
    UIElement::Awake();
    buttons = {account0, account1, account2, account3, account4, account5};
    WireButtons(true);
    ArrangeButtons();
}

void BindingAccount::OnDestroy() {
    // The listeners point at this widget, so they come off before it goes; the base class is torn
    // down last.
    WireButtons(false);
    if (loader_) ResLoader::Recycle2Cache(loader_);
    UIElement::OnDestroy();
}

void BindingAccount::WireButtons(bool add) {
    // The listeners are built anew on each call, so removal relies on a delegate with the same
    // target and method comparing equal to the one added earlier.
    const std::pair<engine::Ref<engine::Button>*, Listener> wiring[] = {
        {&account0, Listener::Bind(this, &BindingAccount::OnAccount0Click)},
        {&account1, Listener::Bind(this, &BindingAccount::OnAccount1Click)},
        {&account2, Listener::Bind(this, &BindingAccount::OnAccount2Click)},
        {&account3, Listener::Bind(this, &BindingAccount::OnAccount3Click)},
        {&account4, Listener::Bind(this, &BindingAccount::OnAccount4Click)},
        {&account5, Listener::Bind(this, &BindingAccount::OnAccount5Click)},
        {&chooseClose, Listener::Bind(this, &BindingAccount::OnCloseClick)},
    };
    for (const auto& [button, listener] : wiring) {
        engine::Button* target = button->Get();
        if (!target) continue;
        // Removing before adding keeps a single listener per button when the wiring is repeated,
        // so one press starts one sign-in.
        UGUIHelper::RemoveListener(target, listener);
        if (add) UGUIHelper::AddOnClickEvent(target, listener);
    }
}

void BindingAccount::ArrangeButtons() {
    SetShown(account2, false);
    SetShown(account3, false);
    const GameSetting* settings = GameSetting::Instance();
    // Missing settings count as not GooglePlay, which shows account0 and account1. On GooglePlay
    // account4 and account5 take their place, and account2 and account3 stay hidden either way.
    const bool googlePlay = settings && settings->channelType == static_cast<int>(ChannelType::GooglePlay);
    SetShown(account0, !googlePlay);
    SetShown(account1, !googlePlay);
    SetShown(account4, googlePlay);
    SetShown(account5, googlePlay);
    // The layout group places the shown buttons again in the next layout
    // pass, before anything is drawn.
}

void BindingAccount::OnCloseClick() {
    // The widget is hidden, not destroyed, which lets Open find it again under the same parent.
    if (engine::GameObject* object = gameObject()) object->SetActive(false);
}

// ---------------------------------------------------------------- host sign-ins

void BindingAccount::OnAccount0Click() {
    ReloadTime::Away();
    // The host may answer after the widget is destroyed, so the callbacks hold a Ref and check it
    // instead of capturing this.
    const engine::Ref<BindingAccount> self(this);
    if (AndroidController* bridge = AndroidController::instance()) {
        bridge->LoginWeChat(
            [self](const std::string& r) {
                if (BindingAccount* b = self.Get()) b->OnAndroidLoginCallback(r);
            },
            [self] {
                if (BindingAccount* b = self.Get()) b->iOSCallbackLoginFail();
            });
    }
}

void BindingAccount::OnAccount1Click() {
    ReloadTime::Away();
    const engine::Ref<BindingAccount> self(this);
    if (AndroidController* bridge = AndroidController::instance()) {
        // Uses the same two callbacks as the WeChat sign-in; OnAndroidLoginCallback tells the
        // results apart by their logintype field.
        bridge->LoginQQ(
            [self](const std::string& r) {
                if (BindingAccount* b = self.Get()) b->OnAndroidLoginCallback(r);
            },
            [self] {
                if (BindingAccount* b = self.Get()) b->iOSCallbackLoginFail();
            });
    }
}

void BindingAccount::OnAccount2Click() {}

void BindingAccount::OnAccount3Click() { ReloadTime::Away(); }

void BindingAccount::OnAndroidLoginCallback(const std::string& text) {
    if (text.empty()) return;
    Log::I("OnAndroidLoginCallback :" + DescribeLoginResult(text));
    const std::optional<engine::json::JsonValue> parsed = engine::json::Parse(text);
    if (!parsed || !parsed->is_object()) {
        Log::E("The host's sign-in result cannot be read");
        return;
    }
    std::optional<std::int32_t> logintype = engine::json::GetInt32(*parsed, "logintype");
    if (!logintype) {
        // Some hosts send the kind as text.
        const std::string kind = engine::json::GetString(*parsed, "logintype").value_or("");
        // Just these two exact texts are accepted: "1" becomes '1' - '0' = 1, while "01" or "2"
        // leaves logintype empty.
        if (kind == "0" || kind == "1") logintype = kind[0] - '0';
    }
    // An empty optional equals no number, so an unread or unknown kind passes both branches and
    // nothing is sent.
    if (logintype == LoginNumber(LoginType::WeChat)) {
        // WeChat is bound by its code and QQ by its open id, so each fills one argument of
        // SendBinding and leaves the other empty.
        SendBinding(*logintype, "", engine::json::GetString(*parsed, "code").value_or(""));
    } else if (logintype == LoginNumber(LoginType::QQ)) {
        // A result without a nickname keeps the stored one, unlike OnPlatformIdentity, which then
        // writes an empty text.
        if (const std::optional<std::string> nick = engine::json::GetString(*parsed, "nick_name")) {
            engine::PreferenceStore::Default().SetString("nickName", *nick);
        }
        SendBinding(*logintype, engine::json::GetString(*parsed, "openid").value_or(""), "");
    }
}

// Besides the host's failure callback, SendBinding uses this as its exit when there is no server
// manager.
void BindingAccount::iOSCallbackLoginFail() {
    ReloadTime::Back();
    HideOverlay();
}

// The desktop has no Play Games or Facebook service: the host's identity
// provider stands in for both and answers with the identity as open id.
void BindingAccount::OnAccount4Click() {
    ReloadTime::Away();
    const engine::Ref<BindingAccount> self(this);
    // Touches no member of the widget, so it can run even after the widget is destroyed. It serves
    // a missing bridge, a failure reported by the host and a result without an open id.
    const auto failed = [self] {
        ReloadTime::Back();
        MessageBox::Show(kGoogleFailedDoc);
        HideOverlay();
    };
    AndroidController* bridge = AndroidController::instance();
    if (!bridge) {
        failed();
        return;
    }
    bridge->LoginChannel(
        LoginNumber(LoginType::Google),
        [self, failed](const std::string& result) {
            BindingAccount* b = self.Get();
            if (!b) return;
            const std::optional<engine::json::JsonValue> parsed = engine::json::Parse(result);
            // Unreadable text, a missing open id and an empty one all end as an empty string, so
            // the one check below covers the three.
            const std::string player = parsed ? engine::json::GetString(*parsed, "openid").value_or("") : "";
            if (player.empty()) {
                failed();
                return;
            }
            b->OnPlatformIdentity(LoginNumber(LoginType::Google), result);
        },
        failed);
}

void BindingAccount::OnAccount5Click() {
    ReloadTime::Away();
    const engine::Ref<BindingAccount> self(this);
    // The overlay goes up before the bridge is asked, so each later exit has to hide it or leave
    // it to its time-out. The time-out callback captures nothing and does not depend on the
    // widget.
    auto overlay = std::make_shared<ServerLoadingPanelData>();
    overlay->timeoutCallback = [] { MessageBox::Show(kFacebookTimeoutDoc); };
    UIMgr::OpenPanel<ServerLoadingPanel>(UILevel::AlwayTop, overlay);
    // Shared by a missing bridge and the host's failure callback, so both hide the overlay and log
    // the same line.
    const auto cancelled = [] {
        HideOverlay();
        Log::I("Facebook login cancelled");
        ReloadTime::Back();
    };
    AndroidController* bridge = AndroidController::instance();
    if (!bridge) {
        cancelled();
        return;
    }
    bridge->LoginChannel(
        LoginNumber(LoginType::Facebook),
        [self](const std::string& result) {
            BindingAccount* b = self.Get();
            if (!b) return;
            const std::optional<engine::json::JsonValue> parsed = engine::json::Parse(result);
            const std::string id = parsed ? engine::json::GetString(*parsed, "openid").value_or("") : "";
            if (id.empty()) {
                // The overlay runs on to its time-out.
                Log::I("Not Login in");
                ReloadTime::Back();
                return;
            }
            // The overlay stays up while the server is asked; OnBindingCallBack hides it when the
            // reply comes.
            b->OnPlatformIdentity(LoginNumber(LoginType::Facebook), result);
        },
        cancelled);
}

void BindingAccount::OnPlatformIdentity(int logintype, const std::string& result) {
    // The callers checked the open id but hand over the raw text, so it is parsed again to reach
    // the nickname as well.
    const std::optional<engine::json::JsonValue> parsed = engine::json::Parse(result);
    if (!parsed) return;
    // Described, never quoted: the open id is an identity token.
    Log::I("Identity for binding: " + DescribeLoginResult(result));
    engine::PreferenceStore::Default().SetString("nickName",
                                                 engine::json::GetString(*parsed, "nick_name").value_or(""));
    SendBinding(logintype, engine::json::GetString(*parsed, "openid").value_or(""), "");
}

// ---------------------------------------------------------------- the server

void BindingAccount::SendBinding(int logintype, const std::string& openid, const std::string& authCode) {
    ServerManager* server = ServerManager::Instance();
    if (!server) {
        // No reply will come without a server manager, so the clean-up that OnBindingCallBack
        // would do happens here.
        iOSCallbackLoginFail();
        return;
    }
    const engine::Ref<BindingAccount> self(this);
    server->ChannelBindingAuth(logintype, openid, authCode, "", "", [self](const std::string& text) {
        if (BindingAccount* b = self.Get()) b->OnBindingCallBack(text);
    });
}

void BindingAccount::OnBindingCallBack(const std::string& text) {
    // Both calls come before the text is looked at, so an empty, unreadable or refused reply hides
    // the overlay too.
    ReloadTime::Back();
    HideOverlay();
    if (text.empty()) {
        Log::E("server callback empty msg");
        return;
    }
    // A retry answer is not an outcome, so nothing is stored or shown for it here.
    if (text == ServerAnswer::kRetry) return;
    const std::optional<engine::json::JsonValue> answer = ServerAnswer::Parse(text, "bindAccount");
    const std::optional<std::int32_t> errcode =
        answer ? engine::json::GetInt32(*answer, "errcode") : std::optional<std::int32_t>{};
    // Covers an answer that did not parse as well as one without a readable errcode. Neither tells
    // whether the binding took place, so the preferences stay as they are.
    if (!errcode) return;
    Log::I("bindAccount answer: " + std::to_string(*errcode));
    if (*errcode == 0) {
        // The type comes from the server's answer, not from the request; -1 is stored when the
        // answer has none.
        const int logintype = engine::json::GetInt32(*answer, "logintype").value_or(-1);
        engine::PreferenceStore& preferences = engine::PreferenceStore::Default();
        preferences.SetInt("loginType", logintype);
        preferences.SetInt("lastloginType", logintype);
        // The WeChat sign-in passes on just a code, so its nickname is first known from this
        // answer. The other sign-ins take theirs from the host's result before sending.
        if (logintype == LoginNumber(LoginType::WeChat)) {
            preferences.SetString("nickName", engine::json::GetString(*answer, "nick_name").value_or(""));
        }
        preferences.SetString("openid", engine::json::GetString(*answer, "openid").value_or(""));
        // Sent after the preferences are written, so a listener that reads them finds the new
        // values.
        KEventSystem::SendEvent(GameSystemEvents::BindingAccountSuc);
        MessageTips::Show(kBoundDoc);
        return;
    }
    // The range excludes its upper end. If the first code were 10 and the count 3, codes 10 to 12
    // would pick the first, second and third refusal text, and 13 would show nothing. The texts
    // must therefore be numbered in a row, in the order of the codes.
    if (*errcode >= kFirstRefusalCode && *errcode < kFirstRefusalCode + kRefusalCount) {
        MessageBox::Show(kFirstRefusalDoc + (*errcode - kFirstRefusalCode));
    }
}

void BindingAccount::Deserialize(const engine::ComponentFields& fields) {
    UIElement::Deserialize(fields);
    fields.ReadRef("accountType", accountType);
    // Awake copies account0 to account5 into buttons, so these references have to be filled before
    // it runs.
    fields.ReadRef("account0", account0);
    fields.ReadRef("account1", account1);
    fields.ReadRef("account2", account2);
    fields.ReadRef("account3", account3);
    fields.ReadRef("account4", account4);
    fields.ReadRef("account5", account5);
    fields.ReadRef("chooseClose", chooseClose);
}
