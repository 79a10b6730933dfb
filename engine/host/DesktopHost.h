#pragma once
// The host application of the desktop: it answers every method a phone host
// offers and sends every message a phone host sends, so the game's bridge is
// the same as on a phone.
//
// - channel and status-bar height come from its settings;
// - "login" opens the sign-in dialog and signs the player in at the game
//   server's identity provider, whose token it hands back as open id and code;
// - "showAd" shows the placeholder advertisement: OpenAdCallback, then
//   CloseAdCallback and ShowAdCallbackSuccess (watched) or
//   ShowAdCallbackFailed (closed early);
// - "pay" shows the payment sheet (pay, cancel, fail); a payment is confirmed
//   to the game server with the test payment provider's signed notice
//   ("payNotice"), then answered with the method's result message;
// - the forum and support pages open in the browser (http and https only);
// - toasts go to the game's toast queue; "Exit" leaves the quit box to the game.
#include <functional>
#include <memory>
#include <string>

#include "engine/host/DesktopHostSettings.h"
#include "engine/host/HostActivity.h"
#include "engine/host/HostDialogs.h"
#include "engine/host/PaymentNotice.h"
#include "engine/net/HttpExchange.h"

namespace engine::host {

class DesktopHost : public HostActivity {
public:
    struct Wiring {
        std::shared_ptr<HostDialogs> dialogs;
        // The game's toast queue; without it toasts are only logged.
        std::function<void(const std::string&)> toast;
        // The game server's base address ending in "/", read at each sign-in.
        std::function<std::string()> serverAddress;
    };

    DesktopHost(DesktopHostSettings settings, Wiring wiring);

    void Call(std::string_view method, const HostArgs& args) override;
    bool CallBool(std::string_view method, const HostArgs& args) override;
    int CallInt(std::string_view method, const HostArgs& args) override;

    const DesktopHostSettings& settings() const { return settings_; }
    // The device report the last "Feedback" carried (the support page of a
    // desktop has no way to receive it).
    const std::string& lastFeedbackReport() const { return lastFeedbackReport_; }
    bool signInInProgress() const { return signingIn_; }

    // http:// or https:// followed by something.
    static bool IsWebAddress(std::string_view address);

private:
    void Login(int loginType);
    void RequestToken(int loginType, const SignInCredentials& credentials);
    void ShowAd();
    void Pay(int method, const std::string& order);
    // The test payment provider's signed notice to the game server.
    void NotifyPayment(int method, const PaymentOrderText& paid);
    void SendPayResult(int method, PurchaseChoice choice, const std::string& tranId);
    void OpenPage(const std::string& address, const char* what);
    bool NotificationsAllowed() const;

    DesktopHostSettings settings_;
    Wiring wiring_;
    std::string lastFeedbackReport_;
    bool signingIn_ = false;
    bool showingAd_ = false;
    bool paying_ = false;
    // The identity provider's answer under way; dropping it would abort it.
    HttpExchangePtr tokenExchange_;
    HttpExchangePtr noticeExchange_;
    // Answers that arrive after the host is gone go nowhere.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine::host
