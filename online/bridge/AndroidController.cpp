/*
 * Carries requests from the game to the host activity and routes the host's named messages back to
 * whoever waits for them. A login or an advertisement keeps its callbacks in the component before
 * the host is called, and the matching result message later moves them out and runs them. A
 * payment takes two steps: orderRequester obtains the order, then OnPayOrder passes it to the
 * host, and the result goes to payResultHandler instead of a kept callback. Awake registers the
 * receiver that feeds HandleMessage, and OnDestroy releases it.
 */
#include "online/bridge/AndroidController.h"

#include <array>
#include <string_view>

#include "core/settings/GameSetting.h"
#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/host/HostMessages.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/io/Device.h"
#include "framework/hooks/FrameworkHooks.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "online/bridge/LoginResultText.h"
#include "online/bridge/ReloadTime.h"
#include "online/server/ServerLoadingPanel.h"

namespace {

constexpr int kExitDocId = 33;

// These names share one route in HandleMessage, which passes name and argument unchanged to
// payResultHandler. A name missing here is treated as unknown. Keep the array size equal to the
// number of names: a spare slot would be an empty view and match an empty message name.
constexpr std::array<std::string_view, 12> kPayResultMessages{
    "AlipayOrderPaySuccessCB", "AlipayOrderPayFailCB", "WechatOrderPayCB", "BilibiliOrderPayCB",
    "OPPOOrderPayCB",          "HuaweiOrderPayCB",     "VIVOOrderPayCB",   "XiaomiOrderPayCB",
    "MeizuOrderPayCB",         "UCOrderPayCB",         "PayCompleted",     "PayCancel"};

void Info(const std::string& line) { engine::LogSink::Write(engine::LogSeverity::Info, "AndroidController " + line); }

}  // namespace

void AndroidController::Awake() {
    instance_ = this;
    // The name is stored rather than read again later, so OnDestroy releases the same registration
    // even if the object has been renamed since. Without an object the standard bridge name is
    // used.
    receiverName_ = gameObject() ? gameObject()->name() : std::string(engine::host::HostMessages::kBridgeObject);
    // The handler captures a Ref and tests it on each message instead of holding a bare this, so
    // it does not depend on the component still being there.
    engine::Ref<AndroidController> self(this);
    receiverKey_ = engine::host::HostMessages::Receive(receiverName_, [self](const std::string& method,
                                                                             const std::string& argument) {
        if (AndroidController* controller = self.Get()) controller->HandleMessage(method, argument);
    });
}

void AndroidController::OnDestroy() {
    engine::host::HostMessages::Release(receiverName_, receiverKey_);
    if (instance_.Get() == this) instance_ = nullptr;
}

// The back key only tells the host. The game itself quits later, from OnExitConfirm or after OK in
// OnDefaultExitConfirm. The host is fetched directly rather than through Activity, so a key press
// without a host logs nothing.
void AndroidController::Update() {
    if (!engine::Input::GetKeyDown(engine::kBackKey)) return;
    if (engine::host::HostActivity* host = engine::host::HostMessages::Current()) host->Call("Exit", {});
}

// The method name serves only the log line; whether the host knows that method is not checked.
// Callers must test the result for null.
engine::host::HostActivity* AndroidController::Activity(const char* method) {
    engine::host::HostActivity* host = engine::host::HostMessages::Current();
    if (!host) {
        engine::LogSink::Write(engine::LogSeverity::Error,
                               std::string("AndroidController: no host activity for ") + method);
    }
    return host;
}

bool AndroidController::CheckNetworkReachability() {
    return engine::Device::Reachability() != engine::NetworkReachability::NotReachable;
}

int AndroidController::GetChannel() {
    engine::host::HostActivity* host = Activity("GetChannel");
    return host ? host->CallInt("GetChannel", {}) : 0;
}

int AndroidController::GetStateBarHeight() {
    engine::host::HostActivity* host = Activity("GetStateBarHeight");
    return host ? host->CallInt("GetStateBarHeight", {}) : 0;
}

void AndroidController::SDKInit() {
    if (engine::host::HostActivity* host = Activity("Init")) host->Call("Init", {});
}

// The argument is a LoginType number. When offline it returns before touching the kept callbacks,
// so neither new callback runs and those of an earlier login stay in place.
void AndroidController::Login(int argument, LoginCallback success, std::function<void()> failure) {
    if (!CheckNetworkReachability()) {
        Info("login: no network, nothing sent");
        return;
    }
    // Both callbacks are stored before the host is called, so they are already in place if the
    // answer arrives during that call.
    loginCallback = std::move(success);
    failCallback = std::move(failure);
    if (engine::host::HostActivity* host = Activity("login")) host->Call("login", {argument});
}

void AndroidController::LoginWeChat(LoginCallback success, std::function<void()> failure) {
    Login(0, std::move(success), std::move(failure));
}

void AndroidController::LoginQQ(LoginCallback success, std::function<void()> failure) {
    Login(1, std::move(success), std::move(failure));
}

// Takes the sign-in kind, not the channel: channel 4 (HuaWei) signs in as 6, which
// ChannelLoginType works out as 4 + 2.
void AndroidController::LoginChannel(int loginType, LoginCallback success, std::function<void()> failure) {
    Login(loginType, std::move(success), std::move(failure));
}

void AndroidController::logined(const std::string& report) {
    if (!CheckNetworkReachability()) return;
    if (engine::host::HostActivity* host = Activity("logined")) host->Call("logined", {report});
}

void AndroidController::LoginOut() {
    if (engine::host::HostActivity* host = Activity("LoginOut")) host->Call("LoginOut", {});
}

void AndroidController::ShowInToast(const std::string& text) {
    if (engine::host::HostActivity* host = Activity("showInToast")) host->Call("showInToast", {text});
}

// False covers both a missing host and a host with nothing loaded, so callers cannot tell the two
// apart.
bool AndroidController::IsAdReady() {
    engine::host::HostActivity* host = Activity("isAdReady");
    return host && host->CallBool("isAdReady", {});
}

// Only the callback is set here. IsShowingAd follows the separate open and close messages, so it
// does not yet change when an advertisement is requested.
void AndroidController::ShowAd(AdCallback callback) {
    _callback = std::move(callback);
    if (engine::host::HostActivity* host = Activity("showAd")) host->Call("showAd", {});
}

bool AndroidController::IsAllowedNotification() {
    engine::host::HostActivity* host = Activity("IsAllowedNotification");
    return host && host->CallBool("IsAllowedNotification", {});
}

void AndroidController::JumpNotificationSettingIfNeed() {
    if (engine::host::HostActivity* host = Activity("jumpToNotificationSettingIfNeed")) {
        host->Call("jumpToNotificationSettingIfNeed", {});
    }
}

void AndroidController::OpenTapTapForum() {
    if (engine::host::HostActivity* host = Activity("OpenTapTapForum")) host->Call("OpenTapTapForum", {forumListing});
}

void AndroidController::OpenFeedback(const std::string& report) {
    if (engine::host::HostActivity* host = Activity("Feedback")) host->Call("Feedback", {report});
}

void AndroidController::UpdateFeedbackCount() {
    if (engine::host::HostActivity* host = Activity("UpdateFeedbackCount")) host->Call("UpdateFeedbackCount", {});
}

bool AndroidController::GetFeedbackRedPoint() {
    engine::host::HostActivity* host = Activity("GetFeedbackRedPoint");
    return host && host->CallBool("GetFeedbackRedPoint", {});
}

// Both checks come before the panel opens, so a request that cannot be sent never shows the
// loading panel.
void AndroidController::ReqPayOrder(int payMethod, const std::string& productId) {
    if (!CheckNetworkReachability()) return;
    if (!orderRequester) {
        engine::LogSink::Write(engine::LogSeverity::Error, "AndroidController: no order service for payments");
        return;
    }
    UIMgr::OpenPanel<ServerLoadingPanel>(UILevel::AlwayTop);
    engine::Ref<AndroidController> self(this);
    // The reply brings only the transaction id and the order text, so payMethod is captured to
    // tell OnPayOrder which way to pay.
    orderRequester(payMethod, productId, [self, payMethod](const std::string& tranId, const std::string& order) {
        if (AndroidController* controller = self.Get()) controller->OnPayOrder(payMethod, tranId, order);
    });
}

void AndroidController::OnPayOrder(int payMethod, const std::string& tranId, const std::string& order) {
    // The order text is what pays: neither it nor the whole transaction id is logged.
    Info("OnPayOrder " + tranId.substr(0, 8) + "... \r\n order of " + std::to_string(order.size()) + " bytes");
    engine::host::HostActivity* host = Activity("pay");
    if (!host) return;
    // The id is stored and the reload time changed before the method is checked, so payments made
    // outside the host get both steps too. Method 2 stops after them, while method 0 goes on to
    // the host's "pay" with 0 and the order.
    tran_id_temp = tranId;
    ReloadTime::Away();
    // MyCard and PayPal orders are paid outside the host.
    constexpr int kNone = -1;
    // These numbers repeat PayChannelType in ChannelType.h and must stay equal to it.
    constexpr int kMyCardPay = 2;
    constexpr int kPayPal = 3;
    if (payMethod == kNone || payMethod == kMyCardPay || payMethod == kPayPal) return;
    host->Call("pay", {payMethod, order});
}

void AndroidController::SDKLoginSuccess(const std::string& result) {
    // The result carries codes and tokens: only its shape is logged.
    Info("SDKLoginSuccess " + DescribeLoginResult(result));
    // The callback is moved to a local and both members are cleared before it runs. It may
    // therefore start another login at once; clearing afterwards would wipe the callbacks of that
    // new request. The failure callback goes too, since the request has had its answer.
    LoginCallback callback = std::move(loginCallback);
    loginCallback = nullptr;
    failCallback = nullptr;
    if (callback) callback(result);
}

void AndroidController::SDKLoginFail(const std::string&) {
    Info("SDKLoginFail");
    std::function<void()> callback = std::move(failCallback);
    loginCallback = nullptr;
    failCallback = nullptr;
    if (callback) callback();
}

void AndroidController::Quit() {
    if (engine::Application* application = engine::Application::TryCurrent()) application->Quit();
}

void AndroidController::OnExitConfirm(const std::string&) { Quit(); }

// Unlike OnExitConfirm, which quits at once, this asks the player first, and any button other than
// OK leaves the game running. Quit is static, so the button handler needs no reference to this
// component.
void AndroidController::OnDefaultExitConfirm(const std::string&) {
    MessageBox::ShowWithCancel(FrameworkHooks::Text(kExitDocId), [](MsgBoxBtnType button) {
        if (button == MsgBoxBtnType::OK) Quit();
    });
}

void AndroidController::OpenAdCallback() { IsShowingAd = true; }

void AndroidController::CloseAdCallback() { IsShowingAd = false; }

void AndroidController::ShowAdCallbackSuccess() {
    // Emptied before the call, as for logins, so the callback can request the next advertisement
    // without losing its own callback. The explicit null matters because a moved-from
    // std::function has an unspecified state.
    AdCallback callback = std::move(_callback);
    _callback = nullptr;
    if (callback) callback(true);
}

void AndroidController::ShowAdCallbackFailed() {
    AdCallback callback = std::move(_callback);
    _callback = nullptr;
    if (callback) callback(false);
}

// Names are compared exactly, including case. The result says whether the name is known, not
// whether anything acted on the message: a repeated login result finds no callback, yet still
// gives true.
bool AndroidController::HandleMessage(const std::string& method, const std::string& argument) {
    if (method == "SDKLoginSuccess") {
        SDKLoginSuccess(argument);
    } else if (method == "SDKLoginFail") {
        SDKLoginFail(argument);
    } else if (method == "OnExitConfirm") {
        OnExitConfirm(argument);
    } else if (method == "OnDefaultExitConfirm") {
        OnDefaultExitConfirm(argument);
    } else if (method == "OpenAdCallback") {
        OpenAdCallback();
    } else if (method == "CloseAdCallback") {
        CloseAdCallback();
    } else if (method == "ShowAdCallbackSuccess") {
        ShowAdCallbackSuccess();
    } else if (method == "ShowAdCallbackFailed") {
        ShowAdCallbackFailed();
    } else if (std::find(kPayResultMessages.begin(), kPayResultMessages.end(), method) != kPayResultMessages.end()) {
        // With no handler installed the payment result is logged and dropped, not kept for a later
        // handler.
        if (payResultHandler) {
            payResultHandler(method, argument);
        } else {
            engine::LogSink::Write(engine::LogSeverity::Warning, "AndroidController " + method + ": no payment waits");
        }
    } else {
        engine::LogSink::Write(engine::LogSeverity::Warning, "AndroidController: unknown host message " + method);
        return false;
    }
    return true;
}
