/*
 * Carries out the host methods the game calls by name and answers with messages sent through
 * HostMessages. Sign-in, advertisement and payment finish later: each raises its own flag, hands a
 * callback to the dialogs or the HTTP client, and lowers the flag before it sends the result, so
 * the game may start the next one from its handler. A repeated request while the flag is up is
 * only logged. Callbacks hold a weak pointer to alive_ beside this and test it before they touch a
 * member.
 */
#include "engine/host/DesktopHost.h"

#include <nlohmann/json.hpp>

#include "engine/base/LogSink.h"
#include "engine/host/HostMessages.h"
#include "engine/host/LocalNotifications.h"
#include "engine/host/PaymentNotice.h"
#include "engine/io/UrlOpener.h"
#include "engine/net/HttpClient.h"

namespace engine::host {

namespace {

constexpr long kIdentityTimeoutSeconds = 30;

void Log(const std::string& line) { LogSink::Write(LogSeverity::Info, "[DesktopHost] " + line); }

void Send(const std::string& method, const std::string& argument = {}) {
    HostMessages::Send(HostMessages::kBridgeObject, method, argument);
}

// A missing argument and one that is not an int both give the fallback; a text such as "1" is not
// parsed.
int IntArg(const HostArgs& args, std::size_t index, int fallback = 0) {
    if (index >= args.size()) return fallback;
    if (const int* number = std::get_if<int>(&args[index])) return *number;
    return fallback;
}

// An int argument becomes its decimal digits and a missing one an empty text, so callers can
// append or parse the result without a check.
std::string TextArg(const HostArgs& args, std::size_t index) {
    if (index >= args.size()) return {};
    if (const std::string* text = std::get_if<std::string>(&args[index])) return *text;
    return std::to_string(std::get<int>(args[index]));
}

// A text field of a JSON object; empty when there is none.
std::string TextField(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}


// What each payment method's host answers, cancelled or failed.
struct PayAnswer {
    // The message name is shared by all outcomes of a method. The argument for a successful
    // payment is not stored here; SendPayResult chooses it.
    const char* message;
    const char* cancelled;  // argument when the player cancels
    const char* failed;     // argument when the payment fails
};

// The values arrive as the first argument of "pay", so they are fixed by the caller and must not
// be renumbered.
enum PayMethod {
    kAlipay = 0, kWechatPay = 1, kHuaWeiPay = 4, kOPPOPay = 5, kVIVOPay = 6, kXiaoMiPay = 7,
    kBilibiliPay = 8, kMeizuPay = 9, kUCPay = 13,
};

constexpr long kNoticeTimeoutSeconds = 30;

// kAlipay has no entry because it answers with two separate messages; callers must handle it
// before they treat an empty result as an unknown method.
std::optional<PayAnswer> PayAnswerOf(int method) {
    switch (method) {
        // The codes are the other way round here: "-2" is cancelled and "-1" failed, while the
        // methods below use "-1" for cancelled.
        case kWechatPay: return PayAnswer{"WechatOrderPayCB", "-2", "-1"};
        case kHuaWeiPay: return PayAnswer{"HuaweiOrderPayCB", "-1", "-2"};
        case kOPPOPay: return PayAnswer{"OPPOOrderPayCB", "-1", "-2"};
        case kVIVOPay: return PayAnswer{"VIVOOrderPayCB", "-1", "-2"};
        case kXiaoMiPay: return PayAnswer{"XiaomiOrderPayCB", "-1", "-2"};
        case kBilibiliPay: return PayAnswer{"BilibiliOrderPayCB", "-1", "-2"};
        case kMeizuPay: return PayAnswer{"MeizuOrderPayCB", "-1", "-2"};
        case kUCPay: return PayAnswer{"UCOrderPayCB", "-1", "-2"};
        default: return std::nullopt;
    }
}

}  // namespace

DesktopHost::DesktopHost(DesktopHostSettings settings, Wiring wiring)
    : settings_(std::move(settings)), wiring_(std::move(wiring)) {
    // Later code calls dialogs without a null check and relies on this default. The toast and
    // serverAddress functions may stay empty and are tested where they are used.
    if (!wiring_.dialogs) wiring_.dialogs = std::make_shared<ScriptedDialogs>();
}

bool DesktopHost::IsWebAddress(std::string_view address) {
    // The sizes 7 and 8 are the lengths of the two prefixes, so a bare scheme with nothing behind
    // it is refused. The prefix test is case-sensitive.
    const bool http = address.starts_with("http://") && address.size() > 7;
    const bool https = address.starts_with("https://") && address.size() > 8;
    return (http || https) && UrlOpener::IsAcceptable(address);
}

void DesktopHost::Call(std::string_view method, const HostArgs& args) {
    if (method == "Init") {
        Log("ready, channel " + std::to_string(settings_.channel));
    } else if (method == "login") {
        // The fallback -1 keeps a missing argument apart from a real kind 0.
        Login(IntArg(args, 0, -1));
    } else if (method == "logined") {
        // The report carries the open id, a credential here: only the player id is logged.
        const nlohmann::json report = nlohmann::json::parse(TextArg(args, 0), nullptr, false);
        // With exceptions switched off, text that is not JSON parses to a discarded value. That is
        // not an object, so uid equals end() and the log shows "?".
        const auto uid = report.is_object() ? report.find("uid") : report.end();
        Log("signed in, uid " + (uid != report.end() && uid->is_number_integer() ? uid->dump() : std::string("?")));
    } else if (method == "LoginOut") {
        Log("signed out");
    } else if (method == "showInToast") {
        const std::string text = TextArg(args, 0);
        if (wiring_.toast) {
            wiring_.toast(text);
        } else {
            Log("toast: " + text);
        }
    } else if (method == "showAd") {
        ShowAd();
    } else if (method == "jumpToNotificationSettingIfNeed") {
        if (!NotificationsAllowed()) Log("this desktop has no notification settings to open");
    } else if (method == "OpenTapTapForum") {
        OpenPage(settings_.forumAddress + TextArg(args, 0), "forum");
    } else if (method == "Feedback") {
        // Kept before the page is opened, so the report can be read back even when the support
        // address is refused.
        lastFeedbackReport_ = TextArg(args, 0);
        OpenPage(settings_.supportAddress, "support page");
    } else if (method == "UpdateFeedbackCount") {
        // The marker is a setting on the desktop; nothing to fetch.
    } else if (method == "pay") {
        // A missing method number becomes -1, which no payment method has, and Pay answers it with
        // PayCancel. With 0 it would pass for kAlipay.
        Pay(IntArg(args, 0, -1), TextArg(args, 1));
    } else if (method == "Exit") {
        // No dialog of its own: the game shows its quit box.
        Send("OnDefaultExitConfirm");
    } else {
        LogSink::Write(LogSeverity::Warning, "[DesktopHost] no method " + DescribeCall(method, args));
    }
}

bool DesktopHost::CallBool(std::string_view method, const HostArgs& args) {
    // No second advertisement is offered while one is on screen, which matches the refusal in
    // ShowAd.
    if (method == "isAdReady") return settings_.adReady && !showingAd_;
    if (method == "IsAllowedNotification") return NotificationsAllowed();
    if (method == "GetFeedbackRedPoint") return settings_.feedbackRedPoint;
    LogSink::Write(LogSeverity::Warning, "[DesktopHost] no query " + DescribeCall(method, args));
    return false;
}

int DesktopHost::CallInt(std::string_view method, const HostArgs& args) {
    if (method == "GetChannel") return settings_.channel;
    if (method == "GetStateBarHeight") return settings_.statusBarHeight;
    LogSink::Write(LogSeverity::Warning, "[DesktopHost] no query " + DescribeCall(method, args));
    return 0;
}

// "yes" and "no" in the settings decide outright; any other value leaves the answer to whether the
// desktop's notification service runs.
bool DesktopHost::NotificationsAllowed() const {
    if (settings_.notifications == "yes") return true;
    if (settings_.notifications == "no") return false;
    return LocalNotifications::DesktopServiceRuns();
}

void DesktopHost::OpenPage(const std::string& address, const char* what) {
    if (!IsWebAddress(address)) {
        LogSink::Write(LogSeverity::Warning, std::string("[DesktopHost] the ") + what +
                                                 " address is not an http or https address; nothing opened");
        return;
    }
    UrlOpener::Open(address);
}

void DesktopHost::Login(int loginType) {
    if (signingIn_) {
        Log("a sign-in is already open");
        return;
    }
    // Raised before the dialog is asked: should the dialog answer within the call, a flag set
    // afterwards would stay up and block later sign-ins.
    signingIn_ = true;
    std::weak_ptr<bool> alive = alive_;
    wiring_.dialogs->AskSignIn(loginType, [this, alive, loginType](std::optional<SignInCredentials> credentials) {
        if (alive.expired()) return;
        if (!credentials) {
            signingIn_ = false;
            Log("sign-in cancelled");
            Send("SDKLoginFail", "cancelled");
            return;
        }
        // signingIn_ stays up here, since the sign-in is not over until RequestToken fails or its
        // answer arrives.
        RequestToken(loginType, *credentials);
    });
}

void DesktopHost::RequestToken(int loginType, const SignInCredentials& credentials) {
    std::string address = settings_.identityAddress;
    // An address in the settings wins over the game server's. Without a serverAddress function
    // only "identityToken" is left, which IsWebAddress refuses, so the player gets SDKLoginFail
    // and no request is sent.
    if (address.empty()) address = (wiring_.serverAddress ? wiring_.serverAddress() : std::string()) + "identityToken";
    if (!IsWebAddress(address)) {
        signingIn_ = false;
        LogSink::Write(LogSeverity::Error, "[DesktopHost] no identity provider address");
        Send("SDKLoginFail", "no identity provider");
        return;
    }
    nlohmann::json request;
    request["logintype"] = loginType;
    request["name"] = credentials.name;
    request["password"] = credentials.password;
    const std::string body = request.dump();
    // The callback may run after this object is destroyed. The weak pointer expires together with
    // alive_, so the callback can notice this without reading through this.
    std::weak_ptr<bool> alive = alive_;
    HttpRequest http;
    http.method = HttpMethod::Post;
    http.url = address;
    http.headers = {{"Content-Type", "application/json"}};
    http.body.assign(body.begin(), body.end());
    // A provider that never answers must not keep the sign-in open for good.
    http.timeoutSeconds = kIdentityTimeoutSeconds;
    tokenExchange_ = HttpClient::Instance().Send(
        std::move(http), [this, alive, loginType](HttpExchange& exchange) {
            if (alive.expired()) return;
            signingIn_ = false;
            tokenExchange_.reset();
            const nlohmann::json answer = nlohmann::json::parse(exchange.BodyText(), nullptr, false);
            const std::string token = TextField(answer, "token");
            // Success needs all of it: a completed request, status 200, a numeric result of 0 and
            // a token that is not empty. is_object and contains come before the lookup because
            // operator[] on a const JSON object requires the key to exist.
            const bool ok = !exchange.IsNetworkError() && exchange.ResponseCode() == 200 && answer.is_object() &&
                            answer.contains("result") && answer["result"] == 0 && !token.empty();
            if (!ok) {
                // The log takes the provider's own msg if there is one, then the network error,
                // then the status, as in "HTTP 503". The game is told only "refused".
                std::string reason = TextField(answer, "msg");
                if (reason.empty()) {
                    reason = exchange.IsNetworkError() ? exchange.Error()
                                                       : "HTTP " + std::to_string(exchange.ResponseCode());
                }
                LogSink::Write(LogSeverity::Warning, "[DesktopHost] sign-in refused: " + reason);
                Send("SDKLoginFail", "refused");
                return;
            }
            nlohmann::json result;
            result["logintype"] = loginType;
            // The provider issues a single token, and the game receives it under both names.
            result["openid"] = token;
            result["code"] = token;
            result["nick_name"] = TextField(answer, "nick_name");
            // Nobody's real name is checked on the desktop; the game server's
            // own rules decide.
            result["id_verify_state"] = 0;
            result["age"] = -1;
            Log("signed in at the identity provider, sign-in kind " + std::to_string(loginType));
            Send("SDKLoginSuccess", result.dump());
        });
}

void DesktopHost::ShowAd() {
    if (showingAd_) {
        Log("an advertisement is already showing");
        return;
    }
    showingAd_ = true;
    std::weak_ptr<bool> alive = alive_;
    wiring_.dialogs->ShowAdvertisement(
        settings_.adSeconds, [] { Send("OpenAdCallback"); },
        [this, alive](bool watched) {
            if (alive.expired()) return;
            showingAd_ = false;
            // The close message goes out before the outcome, whether or not the advertisement was
            // watched to the end.
            Send("CloseAdCallback");
            Send(watched ? "ShowAdCallbackSuccess" : "ShowAdCallbackFailed");
        });
}

void DesktopHost::Pay(int method, const std::string& order) {
    if (paying_) {
        Log("a payment is already open");
        return;
    }
    const std::optional<PayAnswer> answer = PayAnswerOf(method);
    // kAlipay is tested by itself because PayAnswerOf has no entry for it. Methods 0 and 13 pass,
    // for example, while 2 is answered with PayCancel and opens no sheet.
    if (method != kAlipay && !answer) {
        LogSink::Write(LogSeverity::Warning, "[DesktopHost] no payment of method " + std::to_string(method));
        Send("PayCancel");
        return;
    }
    paying_ = true;
    // An order that cannot be read becomes a default PaymentOrderText, so the sheet still opens.
    // Whether there is an order id is tested later, in NotifyPayment.
    const std::optional<PaymentOrderText> read = ReadPaymentOrder(order);
    const PaymentOrderText paid = read.value_or(PaymentOrderText{});
    std::weak_ptr<bool> alive = alive_;
    // The order is captured by value because the player's choice can come after Pay has returned.
    wiring_.dialogs->AskPurchase(method, paid.productId, [this, alive, method, paid](PurchaseChoice choice) {
        if (alive.expired()) return;
        Log(std::string("payment ") +
            (choice == PurchaseChoice::Buy ? "made" : choice == PurchaseChoice::Cancel ? "cancelled" : "failed") +
            ", method " + std::to_string(method));
        // Cancel and fail end here without any contact with the game server. For Buy the flag
        // stays up, and NotifyPayment lowers it on each of its ways out.
        if (choice != PurchaseChoice::Buy) {
            paying_ = false;
            SendPayResult(method, choice, paid.tranId);
            return;
        }
        NotifyPayment(method, paid);
    });
}

// Turns a purchase the player confirmed into a final result. Without a provider key it reports Buy
// straight away; with one, the result depends on the game server accepting the signed notice.
void DesktopHost::NotifyPayment(int method, const PaymentOrderText& paid) {
    if (settings_.providerKey.empty()) {
        // Nothing tells the game server: its payment query will find the order unpaid.
        LogSink::Write(LogSeverity::Warning, "[DesktopHost] no providerKey: the game server is not told of the payment");
        paying_ = false;
        SendPayResult(method, PurchaseChoice::Buy, paid.tranId);
        return;
    }
    // Without a serverAddress function the address stays empty and fails the check below, which
    // ends the payment as failed instead of leaving it open.
    const std::string address = wiring_.serverAddress ? wiring_.serverAddress() + "payNotice" : std::string();
    if (paid.tranId.empty() || !IsWebAddress(address)) {
        LogSink::Write(LogSeverity::Error, "[DesktopHost] the payment has no order or no server to confirm it to");
        paying_ = false;
        SendPayResult(method, PurchaseChoice::Fail, paid.tranId);
        return;
    }
    const std::string body = SignedPaymentNotice(settings_.providerKey, paid, method);
    HttpRequest http;
    http.method = HttpMethod::Post;
    http.url = address;
    http.headers = {{"Content-Type", "application/json"}};
    http.body.assign(body.begin(), body.end());
    http.timeoutSeconds = kNoticeTimeoutSeconds;
    std::weak_ptr<bool> alive = alive_;
    noticeExchange_ = HttpClient::Instance().Send(std::move(http), [this, alive, method, paid](HttpExchange& exchange) {
        if (alive.expired()) return;
        paying_ = false;
        noticeExchange_.reset();
        // Only the transport and the status count; the body of the answer is not read.
        const bool taken = !exchange.IsNetworkError() && exchange.ResponseCode() == 200;
        if (!taken) {
            LogSink::Write(LogSeverity::Warning,
                           "[DesktopHost] the game server refused the payment notice: " +
                               (exchange.IsNetworkError() ? exchange.Error()
                                                          : "HTTP " + std::to_string(exchange.ResponseCode())));
        }
        // The player's Buy becomes Fail when the server did not take the notice, so the game does
        // not hear of a success the server has not confirmed.
        SendPayResult(method, taken ? PurchaseChoice::Buy : PurchaseChoice::Fail, paid.tranId);
    });
}

void DesktopHost::SendPayResult(int method, PurchaseChoice choice, const std::string& tranId) {
    if (method == kAlipay) {
        // Cancel and fail share one message without an argument, so the game cannot tell them
        // apart for this method.
        if (choice != PurchaseChoice::Buy) {
            Send("AlipayOrderPayFailCB");
            return;
        }
        nlohmann::json result;
        // The order id travels inside the nested response object, and the whole result is sent as
        // JSON text.
        result["alipay_trade_app_pay_response"] = {{"code", "10000"}, {"msg", "Success"}, {"out_trade_no", tranId}};
        result["sign"] = "";
        result["sign_type"] = "";
        Send("AlipayOrderPaySuccessCB", result.dump());
        return;
    }
    const std::optional<PayAnswer> answer = PayAnswerOf(method);
    // Pay has already turned unknown methods away; this guards the dereferences below.
    if (!answer) return;
    if (choice == PurchaseChoice::Cancel) {
        Send(answer->message, answer->cancelled);
    } else if (choice == PurchaseChoice::Fail) {
        Send(answer->message, answer->failed);
    } else if (method == kHuaWeiPay || method == kBilibiliPay) {
        // These two methods report success with the order id where the others send "0". A bought
        // method 4 sends HuaweiOrderPayCB with tranId, method 5 sends OPPOOrderPayCB with "0", and
        // a cancelled method 1 sends WechatOrderPayCB with "-2".
        Send(answer->message, tranId);
    } else {
        Send(answer->message, "0");
    }
}

}  // namespace engine::host
