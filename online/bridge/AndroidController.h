#pragma once
// The one component that talks to the host application: it calls the host's
// methods by name and hears the host's messages to its own methods (the host
// addresses the object that carries it by its name). Every call is skipped,
// answering false or 0, when there is no host; the failure is logged at error
// level once per attempt.
//
// A kept callback runs at most once: the message that runs it also drops it,
// so a repeated host message runs nothing, and a new request replaces it.
#include <functional>
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/host/HostActivity.h"

class AndroidController : public engine::Component {
public:
    using LoginCallback = std::function<void(const std::string& result)>;
    using AdCallback = std::function<void(bool watched)>;
    // The purchases' handler of the host's payment result messages.
    using PayResultHandler = std::function<void(const std::string& message, const std::string& argument)>;
    // Asks the game server for an order ("reqOrder"); done gets the
    // transaction id and the order text the host's "pay" takes.
    using OrderRequester = std::function<void(int payMethod, const std::string& productId,
                                              std::function<void(const std::string& tranId, const std::string& order)> done)>;

    LoginCallback loginCallback;
    std::function<void()> failCallback;
    std::string tran_id_temp;
    AdCallback _callback;
    bool IsShowingAd = false;

    static AndroidController* instance() { return instance_.Get(); }

    int GetChannel();
    int GetStateBarHeight();
    void SDKInit();
    void LoginWeChat(LoginCallback success, std::function<void()> failure);
    void LoginQQ(LoginCallback success, std::function<void()> failure);
    void LoginChannel(int loginType, LoginCallback success, std::function<void()> failure);
    void logined(const std::string& report);
    void LoginOut();
    void ShowInToast(const std::string& text);
    bool IsAdReady();
    void ShowAd(AdCallback callback);
    bool IsAllowedNotification();
    void JumpNotificationSettingIfNeed();
    // The listing number is a build setting.
    void OpenTapTapForum();
    void OpenFeedback(const std::string& report);
    void UpdateFeedbackCount();
    bool GetFeedbackRedPoint();
    // Orders at the game server, then hands the order to the host's "pay".
    void ReqPayOrder(int payMethod, const std::string& productId);
    // The host's "pay" for an order the server made (the order completion).
    void OnPayOrder(int payMethod, const std::string& tranId, const std::string& order);

    static bool CheckNetworkReachability();

    // Messages from the host.
    void SDKLoginSuccess(const std::string& result);
    void SDKLoginFail(const std::string& ignored);
    void OnExitConfirm(const std::string& ignored);
    void OnDefaultExitConfirm(const std::string& ignored);
    void OpenAdCallback();
    void CloseAdCallback();
    void ShowAdCallbackSuccess();
    void ShowAdCallbackFailed();
    // Every message by name; false for a name the bridge does not know.
    bool HandleMessage(const std::string& method, const std::string& argument);

    // Set by the purchases at start-up; they outlive a restart.
    static inline PayResultHandler payResultHandler;
    static inline OrderRequester orderRequester;
    // The forum's listing number (a build setting).
    static inline std::string forumListing = "0";

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The host, or null after logging that there is none.
    engine::host::HostActivity* Activity(const char* method);
    void Login(int argument, LoginCallback success, std::function<void()> failure);
    static void Quit();

    int receiverKey_ = 0;
    std::string receiverName_;
    static inline engine::Ref<AndroidController> instance_;
};
