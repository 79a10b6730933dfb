#pragma once
// The boot screen: a component of the main scene (no panel) that owns the road
// from the first frame to the first playable screen and stays for the run.
//
//   woken -> advice card (a Chinese system, not a restart) -> slogan (first
//   start) -> set-up -> switches -> sign-in (replay, channel or buttons) ->
//   rules -> save slots -> places -> started
//
// Three bits of LoginState gate the start: 1 the places are loaded, 2 the
// sign-in answer was accepted, 4 the save slots arrived. They arrive in any
// order; the game starts in the first frame in which all three are set, once
// (LoginState then reads 15).
//
// It also installs the server client's network-error hook, restarts the game
// after a long stay in the background, polls the support replies and draws a
// tap ripple on every pointer release.
//
// What it guarantees:
// - Every failure on the road ends in a box or the sign-in buttons, never in a
//   screen that waits for ever: a switches request that fails offers a retry,
//   a sign-in or data request that fails brings the buttons back.
// - Sign-in answers, codes, tokens and passwords are never logged whole; the
//   typed password is kept only in the credential store.
// - Answers and delayed calls that outlive this object (a restart) do nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/tween/Tween.h"
#include "engine/core/util/DateTime.h"
#include "engine/core/util/Payload.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/message/MessageBoxNormal.h"
#include "online/server/getSettingRsp.h"

class UIRoot : public engine::Component {
public:
    // LoginState bits.
    static constexpr int kPlacesLoaded = 1;
    static constexpr int kSignedIn = 2;
    static constexpr int kDataLoaded = 4;
    static constexpr int kAllIn = kPlacesLoaded | kSignedIn | kDataLoaded;
    static constexpr int kStarted = 15;
    // The account form's minimum lengths.
    static constexpr std::size_t kMinCredentialLength = 6;

    // ---- Scene references ----
    engine::Ref<engine::AudioSource> bgm;
    engine::Ref<engine::Button> LoginButton;
    engine::Ref<engine::Button> CancelButton;
    engine::Ref<engine::Button> ScenesTestButton;
    engine::Ref<engine::Button> AccountButton;
    engine::Ref<engine::Button> WeChatButton;
    engine::Ref<engine::Button> QQButton;
    engine::Ref<engine::Button> GameCenterButton;
    engine::Ref<engine::Button> GoogleButton;
    engine::Ref<engine::Button> FacebookButton;
    engine::Ref<engine::Button> GuestButton;
    engine::Ref<engine::Button> ChannelButton;
    engine::Ref<engine::Button> PrivacyButton;
    engine::Ref<engine::Button> supportBtn;
    engine::Ref<engine::GameObject> ScenesCanvas;
    engine::Ref<engine::GameObject> ChannelLoginObj;
    engine::Ref<engine::GameObject> LoginObj;
    engine::Ref<engine::GameObject> LogoObj;
    engine::Ref<engine::Image> LogoLang;
    // The object beside the logo that carries the legal line.
    engine::Ref<engine::GameObject> LegalObj;
    engine::Ref<engine::GameObject> DebugObj;  // not read
    engine::Ref<engine::GameObject> revObj;    // not read
    engine::Ref<engine::Image> fadeImage;      // not read
    engine::Ref<engine::GameObject> AccountTableObj;
    engine::Ref<engine::GameObject> SloganObj;
    engine::Ref<engine::Text> sloganText;
    engine::Ref<engine::CanvasGroup> AdviceCanvasGroup;
    engine::Ref<engine::InputField> username;
    engine::Ref<engine::InputField> password;
    engine::Ref<engine::CanvasGroup> tipsCanvasGroup;
    engine::Ref<engine::Text> tipsText;
    engine::Ref<engine::Text> versionText;
    engine::Ref<engine::Text> loginTipsText;
    engine::Ref<engine::Text> PrivacyText;
    engine::Ref<engine::GameObject> ChoosePanel;
    engine::Ref<engine::Button> LangOKBtn;
    engine::Ref<engine::Button> language1Btn;
    engine::Ref<engine::Button> language2Btn;
    engine::Ref<engine::Button> language3Btn;
    engine::Ref<engine::Button> language4Btn;
    engine::Ref<engine::GameObject> redPoint;
    engine::Ref<MessageBoxNormal> messagebox;
    engine::Ref<engine::Animator> ScreenClick;
    // One label per sign-in kind from 0, marking the kind used last.
    std::vector<engine::Ref<engine::GameObject>> lastLoginTypeTips;

    // ---- Run state ----
    int LoginState = 0;
    engine::Ref<engine::TimelinePlayer> directorEnter;
    engine::Ref<engine::TimelinePlayer> directorExit;
    int loginType = -1;
    int lastloginType = -1;
    std::string usernameStr;
    std::string passwordStr;
    std::string openid;
    int restartGame = 0;
    std::string notice;
    int _InitLanguage = 0;
    std::function<void()> exitCallback;
    std::optional<engine::Stopwatch> watcher;

    // The live boot screen; null before one wakes and once it is destroyed.
    static UIRoot* Instance() { return instance_.Get(); }

    // ---- Interfaces ----
    void ShowMessage(const std::string& text);
    void OnMessageBoxHide();
    void SetLoginPanelState(bool shown);
    void ReqAllData(int newplayer, const std::string& openId);
    void OnServerNetworkErrCB(const std::string& text);
    void HandleAntiAddictSystem(int id_verify_state, int game_time_state, int age,
                                std::function<void()> defaultAction, std::function<void()> passAction);

    // ---- Road ----
    void CheckLanguage();
    void InitGame();
    void OnSetting(const getSettingRsp& switches);
    void PreLoadScene(int key, const engine::Payload& param);
    void OnPlayNewGuideExit(int key, const engine::Payload& param);

    // ---- Sign-in buttons and answers ----
    void OnGuestLoginBtnClick();
    void MessageOkClick();
    void OnAccountClick();
    void OnLoginCancelClick();
    void OnLoginClick();
    void OnWeChatClick();
    void OnQQClick();
    void OnChannelLoginBtnClick();
    void OnGoogleClick();
    void OnFacebookClick();
    void OnGameCenterClick();
    void OnAndroidLoginCallback(const std::string& result);
    void iOSCallbackLoginFail();
    void OnLoginCallBack(const std::string& text);

    // ---- Other buttons ----
    void OnPrivacyBtnClick();
    void OnSupportBtnClick();
    void OnScenesTestBtnClick();
    void OnLanguageBtnClick(int language);
    void OnLangOKBtnClick();

    // Whether the switches answer arrived and let the road go on.
    bool SwitchesAccepted() const { return switchesAccepted_; }

    void Deserialize(const engine::ComponentFields& fields) override;
    void VisitReferences(engine::ReferenceVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    // How the sign-in in flight was asked for: what is stored once it is accepted.
    enum class SignInFlow { None, Guest, Account, Replay, Native, Google, Facebook };

    void WireButtons();
    void ReadStoredSignIn();
    void InstantiateTimelines();
    engine::Routine AdviceCard();
    engine::Routine Slogan();
    engine::Routine SupportPoll();
    void RequestSwitches();
    void ReplayStoredSignIn();
    void OpenOverlay(int timeoutDoc);
    static void HideOverlay();
    void SendSignIn(SignInFlow flow, int logintype, const std::string& openId, const std::string& authCode,
                    const std::string& account, const std::string& secret);
    void OnSignInAccepted(const struct SignInAnswer& answer);
    void StoreSignIn(const struct SignInAnswer& answer);
    void ShowTips(int docId, float fadeSeconds);
    void RefreshLocalisedPictures();
    void StartGame();
    void EnterFrontYard();
    void PlayOpening();
    void EnterHouse();
    void OnEnterStopped(engine::TimelinePlayer& player);
    void OnExitStopped(engine::TimelinePlayer& player);
    void UpdateTapRipple();
    // Wraps a callback so that it does nothing once this boot screen is gone.
    template <class... Args>
    std::function<void(Args...)> Alive(std::type_identity_t<std::function<void(Args...)>> callback) {
        return [self = engine::Ref<UIRoot>(this), callback = std::move(callback)](Args... args) {
            if (self.Get() && callback) callback(args...);
        };
    }

    static inline engine::Ref<UIRoot> instance_;

    SignInFlow flow_ = SignInFlow::None;
    // The account form's name and password of the sign-in in flight.
    std::string pendingAccount_;
    std::string pendingPassword_;
    bool switchesAccepted_ = false;
    bool switchesAsked_ = false;
    engine::TweenPtr tipsFade_;
    engine::TweenPtr bgmFade_;
};
