// The boot screen's wake-up, its cards, the first language, the set-up and
// the switches answer, the support poll, the background restart and its own
// buttons.
#include "online/boot/UIRoot.h"

#include "core/game/GameManager.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/GameSetting.h"
#include "core/settings/LanguageType.h"
#include "core/tables/DocModel.h"
#include "engine/audio/AudioTweens.h"
#include "engine/core/app/Time.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/core/object/ReferenceVisitor.h"
#include "engine/core/routine/Waits.h"
#include "engine/core/tween/Tweens.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/SystemLanguage.h"
#include "engine/io/UrlOpener.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/localisation/LocalizationImage.h"
#include "framework/localisation/LocalizationTex.h"
#include "framework/localisation/LocalizationText.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/util/UGUIHelper.h"
#include "online/bridge/AdManager.h"
#include "online/bridge/AndroidController.h"
#include "online/bridge/ChannelType.h"
#include "online/server/ServerLoadingPanel.h"
#include "online/server/ServerManager.h"

namespace {

// Ids into the text table that DocText reads.
constexpr int kOkDoc = 1;
constexpr int kSignInHintDoc = 66;
constexpr int kPrivacyLineDoc = 67;
constexpr int kSloganDoc = 100;
constexpr int kOutdatedDoc = 80;

std::string DocText(int id) { return DocModel::Instance().GetDocFastById(id); }

// Without settings the channel counts as 0, which lies inside the range SetLoginPanelState and
// OnSetting test for, so the screen then uses LoginObj and the stored sign-in.
int Channel() {
    const GameSetting* settings = GameSetting::Instance();
    return settings ? settings->channelType : 0;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

// Switches the whole game object that carries the component, not just the component; an unset
// reference is skipped.
template <class T>
void SetActiveOf(const engine::Ref<T>& component, bool active) {
    if (T* c = component.Get()) {
        if (engine::GameObject* o = c->gameObject()) o->SetActive(active);
    }
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

// The lambdas hold the reference by value and test it on each use, so a group that goes away
// during the fade reads as 0 and is no longer written. The group is also set as the tween's
// target, which is what lets ShowTips stop fades by group.
engine::TweenPtr FadeGroup(const engine::Ref<engine::CanvasGroup>& group, float to, float seconds) {
    return engine::Tweens::To<float>([group] { return group ? group->alpha() : 0.0f; },
                                     [group](const float& alpha) {
                                         if (group) group->SetAlpha(alpha);
                                     },
                                     to, seconds)
        ->SetTarget(group.Get());
}

engine::TweenPtr FadeText(const engine::Ref<engine::Text>& text, float to, float seconds) {
    return engine::Tweens::To<float>([text] { return text ? text->alpha() : 0.0f; },
                                     [text](const float& alpha) {
                                         if (text) text->SetAlpha(alpha);
                                     },
                                     to, seconds)
        ->SetTarget(text.Get());
}

}  // namespace

// ---------------------------------------------------------------- fields

void UIRoot::Deserialize(const engine::ComponentFields& fields) {
    // The strings are the keys under which the scene file stores the references; renaming a member
    // must leave its key as it is, or the reference is not found.
    fields.ReadRef("bgm", bgm);
    fields.ReadRef("LoginButton", LoginButton);
    fields.ReadRef("CancelButton", CancelButton);
    fields.ReadRef("ScenesTestButton", ScenesTestButton);
    fields.ReadRef("AccountButton", AccountButton);
    fields.ReadRef("WeChatButton", WeChatButton);
    fields.ReadRef("QQButton", QQButton);
    fields.ReadRef("GameCenterButton", GameCenterButton);
    fields.ReadRef("GoogleButton", GoogleButton);
    fields.ReadRef("FacebookButton", FacebookButton);
    fields.ReadRef("GuestButton", GuestButton);
    fields.ReadRef("ChannelButton", ChannelButton);
    fields.ReadRef("PrivacyButton", PrivacyButton);
    fields.ReadRef("supportBtn", supportBtn);
    fields.ReadRef("ScenesCanvas", ScenesCanvas);
    fields.ReadRef("ChannelLoginObj", ChannelLoginObj);
    fields.ReadRef("LoginObj", LoginObj);
    fields.ReadRef("LogoObj", LogoObj);
    fields.ReadRef("LogoLang", LogoLang);
    fields.ReadRef("LegalObj", LegalObj);
    fields.ReadRef("DebugObj", DebugObj);
    fields.ReadRef("revObj", revObj);
    fields.ReadRef("fadeImage", fadeImage);
    fields.ReadRef("AccountTableObj", AccountTableObj);
    fields.ReadRef("SloganObj", SloganObj);
    fields.ReadRef("sloganText", sloganText);
    fields.ReadRef("AdviceCanvasGroup", AdviceCanvasGroup);
    fields.ReadRef("username", username);
    fields.ReadRef("password", password);
    fields.ReadRef("tipsCanvasGroup", tipsCanvasGroup);
    fields.ReadRef("tipsText", tipsText);
    fields.ReadRef("versionText", versionText);
    fields.ReadRef("loginTipsText", loginTipsText);
    fields.ReadRef("PrivacyText", PrivacyText);
    fields.ReadRef("ChoosePanel", ChoosePanel);
    fields.ReadRef("LangOKBtn", LangOKBtn);
    fields.ReadRef("language1Btn", language1Btn);
    fields.ReadRef("language2Btn", language2Btn);
    fields.ReadRef("language3Btn", language3Btn);
    fields.ReadRef("language4Btn", language4Btn);
    fields.ReadRef("redPoint", redPoint);
    fields.ReadRef("messagebox", messagebox);
    fields.ReadRef("ScreenClick", ScreenClick);
    fields.ReadRefList("lastLoginTypeTips", lastLoginTypeTips);
}

void UIRoot::VisitReferences(engine::ReferenceVisitor& visitor) {
    visitor(lastLoginTypeTips);
    visitor(directorEnter);
    visitor(directorExit);
}

// ---------------------------------------------------------------- wake and start

void UIRoot::Awake() {
    // OnDestroy clears this again, but only while it still points at this object.
    instance_ = this;
    // Hidden until InitGame knows the channel; it brings the Google button back on the Google Play
    // build.
    SetActiveOf(GameCenterButton, false);
    SetActiveOf(GoogleButton, false);
    (void)DocText(kOkDoc);  // reads the text table once, before the first card

    KEventSystem::RegisterEvent(GameSystemEvents::GameInitOver, OnEvent::Bind(this, &UIRoot::PreLoadScene));
    KEventSystem::RegisterEvent(GameSystemEvents::PlayNewGuideExit, OnEvent::Bind(this, &UIRoot::OnPlayNewGuideExit));
    WireButtons();
    // Must come before the loop below, which needs lastloginType.
    ReadStoredSignIn();

    for (std::size_t i = 0; i < lastLoginTypeTips.size(); ++i) {
        // Lights the marker whose index is the last sign-in kind: 1 lights the second entry. With
        // -1 (nothing stored) or an index past the end, no marker is lit.
        SetActive(lastLoginTypeTips[i], lastloginType >= 0 && static_cast<std::size_t>(lastloginType) == i);
    }
    InstantiateTimelines();
}

void UIRoot::WireButtons() {
    using Click = engine::Button::ClickListener;
    // Takes the reference rather than the button, so a field the scene leaves empty is passed on
    // as null.
    const auto wire = [](const engine::Ref<engine::Button>& button, const Click& action) {
        UGUIHelper::AddOnClickEvent(button.Get(), action);
    };
    wire(GuestButton, Click::Bind(this, &UIRoot::OnGuestLoginBtnClick));
    wire(AccountButton, Click::Bind(this, &UIRoot::OnAccountClick));
    wire(CancelButton, Click::Bind(this, &UIRoot::OnLoginCancelClick));
    wire(LoginButton, Click::Bind(this, &UIRoot::OnLoginClick));
    wire(WeChatButton, Click::Bind(this, &UIRoot::OnWeChatClick));
    wire(QQButton, Click::Bind(this, &UIRoot::OnQQClick));
    wire(ChannelButton, Click::Bind(this, &UIRoot::OnChannelLoginBtnClick));
    wire(GoogleButton, Click::Bind(this, &UIRoot::OnGoogleClick));
    wire(FacebookButton, Click::Bind(this, &UIRoot::OnFacebookClick));
    wire(GameCenterButton, Click::Bind(this, &UIRoot::OnGameCenterClick));
    wire(PrivacyButton, Click::Bind(this, &UIRoot::OnPrivacyBtnClick));
    wire(supportBtn, Click::Bind(this, &UIRoot::OnSupportBtnClick));
    wire(ScenesTestButton, Click::Bind(this, &UIRoot::OnScenesTestBtnClick));
    wire(LangOKBtn, Click::Bind(this, &UIRoot::OnLangOKBtnClick));
    const engine::Ref<engine::Button>* languages[] = {&language1Btn, &language2Btn, &language3Btn, &language4Btn};
    const int choices[] = {static_cast<int>(LanguageType::EN_US), static_cast<int>(LanguageType::ZH_CN),
                           static_cast<int>(LanguageType::ZH_HK), static_cast<int>(LanguageType::ZH_HK)};
    for (int i = 0; i < 4; ++i) {
        // Copied for the lambda to capture by value, since the array is gone by the time a click
        // arrives.
        const int choice = choices[i];
        // A lambda cannot be compared with another, so each of these listeners carries a key of
        // its own, "language1" to "language4"; the other buttons are identified by object and
        // method.
        wire(*languages[i], Click::Keyed(this, "language" + std::to_string(i + 1), [this, choice] {
                 OnLanguageBtnClick(choice);
             }));
    }
    // Both buttons of the box lead to the same handler, so its retry of the switches does not
    // depend on which one the player presses.
    if (MessageBoxNormal* box = messagebox.Get()) {
        wire(box->OKBtn, Click::Bind(this, &UIRoot::OnMessageBoxHide));
        wire(box->CancelBtn, Click::Bind(this, &UIRoot::OnMessageBoxHide));
    }
}

// Loads what the last run left behind. A loginType of -1 stands for no stored sign-in, and
// OnSetting later decides by it whether to show the buttons or to replay.
void UIRoot::ReadStoredSignIn() {
    engine::PreferenceStore& preferences = engine::PreferenceStore::Default();
    usernameStr = preferences.GetString("Username", "");
    loginType = preferences.GetInt("loginType", -1);
    lastloginType = preferences.GetInt("lastloginType", -1);
    openid = preferences.GetString("openid", "");
    restartGame = preferences.GetInt("restartGame", 0);
    // The mark counts for one start only: it is cleared as soon as it is read, so the start after
    // this one is an ordinary one unless something sets it again. Start works from the member,
    // which keeps the value read.
    preferences.SetInt("restartGame", 0);
    // The password comes from the credential store, not from the preferences like the other
    // values; a missing entry becomes an empty text.
    passwordStr = engine::CredentialStore::Default().Get("Password").value_or("");
    // Filling the field this way does not call its change listeners, as nobody has typed anything.
    if (engine::InputField* field = username.Get()) field->SetTextWithoutNotify(usernameStr);
    if (engine::InputField* field = password.Get()) field->SetTextWithoutNotify(passwordStr);
}

// Makes the enter and exit timelines under the game manager's holder, not under this screen.
// Either player stays null when its template fails to load or holds no player; that is logged and
// the start goes on.
void UIRoot::InstantiateTimelines() {
    GameManager* game = GameManager::Instance();
    engine::GameObject* holder = game ? game->LoginTimeline.Get() : nullptr;
    if (!holder) {
        Log::E("The game manager has no timeline holder; the boot timelines are missing");
        return;
    }
    engine::Transform* enter = UGUIHelper::AddChild(holder->transform(), "Other/EnterScene");
    engine::Transform* exit = UGUIHelper::AddChild(holder->transform(), "Other/ExitScene");
    // The argument true includes inactive children, so a player is found even if its template is
    // saved switched off.
    if (enter) directorEnter = enter->gameObject()->GetComponentInChildren<engine::TimelinePlayer>(true);
    if (exit) directorExit = exit->gameObject()->GetComponentInChildren<engine::TimelinePlayer>(true);
    if (!directorEnter || !directorExit) Log::E("A boot timeline template holds no timeline player");
    // The switch is made on the player's parent, so the object around the player goes on or off
    // with it. Enter starts visible, and exit stays hidden until it is wanted.
    if (directorEnter && directorEnter->transform()->parent()) directorEnter->transform()->parent()->gameObject()->SetActive(true);
    if (directorExit && directorExit->transform()->parent()) directorExit->transform()->parent()->gameObject()->SetActive(false);
}

void UIRoot::Start() {
    if (GameSetting* settings = GameSetting::Instance()) settings->UpdateFeedback();
    Log::I("restartGame {0}", restartGame);
    const engine::SystemLanguage system = engine::CurrentSystemLanguage();
    // Either value counts as Chinese for the advice card; every other system language goes
    // straight to CheckLanguage, and so does a start with the restart mark set.
    const bool chinese =
        system == engine::SystemLanguage::Chinese || system == engine::SystemLanguage::ChineseSimplified;
    if (restartGame == 0 && chinese) {
        StartCoroutine(AdviceCard());
    } else {
        CheckLanguage();
    }
}

void UIRoot::OnDestroy() {
    KEventSystem::UnRegisterEvent(GameSystemEvents::GameInitOver, OnEvent::Bind(this, &UIRoot::PreLoadScene));
    // The running fades are stopped with the screen, since their tweens are held apart from the
    // objects they change.
    if (tipsFade_) tipsFade_->Kill();
    if (bgmFade_) bgmFade_->Kill();
    // A newer boot screen may already have put itself here in its own Awake; clearing without the
    // test would wipe out that one.
    if (instance_.Get() == this) instance_ = nullptr;
}

// ---------------------------------------------------------------- cards and language

engine::Routine UIRoot::AdviceCard() {
    // A local copy for the whole routine. It is tested again after the waits, because the card can
    // be gone by then.
    engine::Ref<engine::CanvasGroup> group = AdviceCanvasGroup;
    // Without a card the start must still move on, and CheckLanguage is the only way forward from
    // here.
    if (!group) {
        CheckLanguage();
        co_return;
    }
    group->gameObject()->SetActive(true);
    // Transparent before the first wait, so that the card does not flash up at full strength ahead
    // of its fade.
    group->SetAlpha(0.0f);
    group->SetInteractable(true);
    co_await engine::WaitForSeconds{0.5f};
    FadeGroup(group, 1.0f, 1.2f);
    // The waits run beside the fades and must match their lengths. The card is up after 0.5 + 1.2
    // = 1.7 s, stays for 2 s and starts to fade out at 3.7 s; the language check follows at about
    // 4.7 s and the card is switched off at about 5.7 s.
    co_await engine::WaitForSeconds{1.2f};
    co_await engine::WaitForSeconds{2.0f};
    // The language check starts while the card fades out.
    FadeGroup(group, 0.0f, 1.0f)->OnComplete(Alive<>([this] { CheckLanguage(); }));
    co_await engine::WaitForSeconds{1.0f};
    co_await engine::WaitForSeconds{1.0f};
    if (group) {
        group->SetInteractable(false);
        group->gameObject()->SetActive(false);
    }
}

// The gate before InitGame: once the slogan has been shown, it goes straight on. Otherwise it sets
// the language, renews the texts and lets Slogan call InitGame at its end.
void UIRoot::CheckLanguage() {
    GameInnerSetting& local = GameInnerSetting::Instance();
    if (local.sloganShowed()) {
        InitGame();
        return;
    }
    local.Language(static_cast<int>(LanguageType::ZH_CN));
    // The labels took their texts when they woke, in the language before.
    for (LocalizationText* label : engine::FindObjectsOfType<LocalizationText>(true)) {
        // Runs after the language was set, because DocText is asked again for each label's id;
        // inactive labels are included, as they may be shown later.
        if (label->text) label->text->SetText(DocText(label->docId));
    }
    // These three are written by hand from fixed ids, besides the labels above.
    SetText(loginTipsText, DocText(kSignInHintDoc));
    SetText(PrivacyText, DocText(kPrivacyLineDoc));
    SetText(sloganText, DocText(kSloganDoc));
    StartCoroutine(Slogan());
}

engine::Routine UIRoot::Slogan() {
    engine::Ref<engine::Text> text = sloganText;
    SetActive(SloganObj, true);
    if (text) text->SetAlpha(0.0f);
    co_await engine::WaitForSeconds{0.5f};
    // Same pattern as the advice card: visible at 1.7 s, held for 3 s, fading from 4.7 s, so
    // InitGame runs at about 5.7 s.
    FadeText(text, 1.0f, 1.2f);
    co_await engine::WaitForSeconds{1.2f};
    co_await engine::WaitForSeconds{3.0f};
    FadeText(text, 0.0f, 1.0f)->OnComplete(Alive<>([this] {
        // Marked only after the fade has finished, so a slogan cut short counts as not shown. It
        // must be set before InitGame, since a later CheckLanguage relies on it to skip the
        // slogan.
        GameInnerSetting::Instance().sloganShowed(true);
        InitGame();
    }));
}

// Only remembers the choice; OnLangOKBtnClick applies it. The button at the chosen index is
// disabled to mark it: 1 disables language2Btn and enables language1Btn and language3Btn.
void UIRoot::OnLanguageBtnClick(int language) {
    _InitLanguage = language;
    if (language1Btn) language1Btn->SetInteractable(language != 0);
    if (language2Btn) language2Btn->SetInteractable(language != 1);
    if (language3Btn) language3Btn->SetInteractable(language != 2);
}

// Stores the choice, notes that one was made and enters the start again at CheckLanguage, which
// leads on to InitGame.
void UIRoot::OnLangOKBtnClick() {
    GameInnerSetting::Instance().Language(_InitLanguage);
    engine::PreferenceStore::Default().SetInt("ChooseLanguage", 1);
    RefreshLocalisedPictures();
    CheckLanguage();
}

void UIRoot::RefreshLocalisedPictures() {
    // Includes inactive pictures, so panels opened later already show the right language.
    for (LocalizationTex* picture : engine::FindObjectsOfType<LocalizationTex>(true)) picture->RefreshSprite();
    for (LocalizationImage* picture : engine::FindObjectsOfType<LocalizationImage>(true)) picture->RefreshSprite();
}

// ---------------------------------------------------------------- set-up and switches

void UIRoot::InitGame() {
    // Reached from CheckLanguage directly or from the end of the slogan, so the slogan may or may
    // not be on screen.
    SetActive(SloganObj, false);
    GameSetting* settings = GameSetting::Instance();
    // Set once by hand, because the poll started below first looks at the red point after 5
    // seconds.
    SetActive(redPoint, settings && settings->GetFeedbackRedPoint());
    StartCoroutine(SupportPoll());

    const int channel = Channel();
    // On this channel Google takes the place of WeChat and QQ, and the host bridge's SDKInit is
    // not called; every other channel calls it if the bridge exists.
    if (channel == static_cast<int>(ChannelType::GooglePlay)) {
        SetActiveOf(GoogleButton, true);
        SetActiveOf(WeChatButton, false);
        SetActiveOf(QQButton, false);
    } else if (AndroidController* bridge = AndroidController::instance()) {
        bridge->SDKInit();
    }

    if (engine::Image* overlay = LogoLang.Get()) {
        const int language = GameInnerSetting::Instance().Language();
        AtlasManager* atlas = AtlasManager::Instance();
        if (language == static_cast<int>(LanguageType::ZH_CN) && atlas) {
            overlay->SetEnabled(true);
            overlay->SetSprite(atlas->GetIconByName("logo_Cn"));
        } else if (language == static_cast<int>(LanguageType::ZH_HK) && atlas) {
            overlay->SetEnabled(true);
            overlay->SetSprite(atlas->GetIconByName("logo_Tw"));
        } else {
            // Other languages, or a missing atlas, show the logo without its language overlay.
            overlay->SetEnabled(false);
        }
    }
    // Needed although the labels are already right: CheckLanguage may have changed the language,
    // and it renews texts only, not pictures.
    RefreshLocalisedPictures();
    if (settings) SetText(versionText, settings->Version);
    // Last, because the answer drives the rest of the start, and OnSetting expects the buttons to
    // be arranged for the channel by then.
    RequestSwitches();
}

void UIRoot::RequestSwitches() {
    ServerManager* server = ServerManager::Instance();
    if (!server) {
        // No request can be made, so this is reported like a network failure. switchesAsked_ is
        // not set here, so if nothing was asked before, closing the box does not try again.
        ShowMessage(DocText(ServerManager::kNetworkErrorDoc));
        return;
    }
    // Set before the request goes out, so that a failure already finds its handler.
    server->GetCipherErrACT = Alive<const std::string&>([this](const std::string& text) { OnServerNetworkErrCB(text); });
    // Also before the request: OnMessageBoxHide needs it to tell a failed request from a box shown
    // before any was made.
    switchesAsked_ = true;
    server->ReqSetting(Alive<const getSettingRsp&>([this](const getSettingRsp& switches) { OnSetting(switches); }));
}

void UIRoot::OnSetting(const getSettingRsp& switches) {
    // The checks run in order and the first that fails ends the start: an outdated build, then
    // maintenance. Only "0" passes as current, so an empty old_ver is refused as well. Both exits
    // leave switchesAccepted_ false.
    if (switches.old_ver != "0") {
        SetLoginPanelState(false);
        ShowMessage(DocText(kOutdatedDoc));
        return;
    }
    // Stored before the maintenance check, so the season switch is taken over even when the server
    // is closed.
    if (GameManager* game = GameManager::Instance()) game->openSeason2 = switches.openseason2 == "1" ? 1 : 0;
    if (switches.server_status != "1") {
        ShowMessage(switches.maintain_notice);
        return;
    }
    switchesAccepted_ = true;
    const int channel = Channel();
    // Purchases need iap "1" and, outside Google Play, iap_android "1" too: "1" with "0" leaves
    // them on for Google Play and off for the other channels.
    GameInnerSetting::Instance().Iap(switches.iap == "1" &&
                                     (channel == static_cast<int>(ChannelType::GooglePlay) || switches.iap_android == "1"));
    // Nothing is stored, so the player has to choose: show the buttons and start the music. With a
    // stored sign-in neither happens here.
    if (loginType == -1) {
        SetLoginPanelState(true);
        if (engine::AudioSource* music = bgm.Get()) {
            music->Play();
            bgmFade_ = engine::AudioTweens::Volume(music, 1.0f, 2.0f);
        }
        return;
    }
    // Channels outside 0 to TapTap sign in through the host, so the channel button's own handler
    // is run for the player instead of a replay.
    if (channel < 0 || channel > static_cast<int>(ChannelType::TapTap)) {
        OnChannelLoginBtnClick();
        return;
    }
    ReplayStoredSignIn();
}

// ---------------------------------------------------------------- boxes and groups

void UIRoot::ShowMessage(const std::string& text) {
    Log::E(text);
    if (MessageBoxNormal* box = messagebox.Get()) {
        box->gameObject()->SetActive(true);
        box->SetMessage(MessageBoxStyle::OK, "", text, DocText(kOkDoc), "");
    }
    // Outside the test for the box, so the loading overlay goes away even when there is no box to
    // show.
    HideOverlay();
}

void UIRoot::OnMessageBoxHide() {
    // Hidden before the retry, because RequestSwitches may show the box again at once.
    SetActiveOf(messagebox, false);
    // The switches are the first thing the road needs: without them nothing
    // else can follow, so closing their failure asks again.
    if (switchesAsked_ && !switchesAccepted_ && ServerManager::Instance() &&
        ServerManager::Instance()->SwitchRsp.server_status.empty()) {
        // Only when the stored answer has no status. After a maintenance answer with status "0",
        // closing the box just hides it and nothing is asked again.
        RequestSwitches();
    }
}

void UIRoot::SetLoginPanelState(bool shown) {
    const int channel = Channel();
    // The same range as in OnSetting; the two must agree, or a channel would get the buttons of
    // one group and the sign-in of the other.
    if (channel >= 0 && channel <= static_cast<int>(ChannelType::TapTap)) {
        SetActive(LoginObj, shown);
    } else {
        SetActive(ChannelLoginObj, shown);
    }
}

void UIRoot::HideOverlay() { UIMgr::HidePanel<ServerLoadingPanel>(); }

void UIRoot::ShowTips(int docId, float fadeSeconds) {
    engine::Text* text = tipsText.Get();
    // Each tip is added as a new line below the earlier ones, not put in their place.
    if (text) text->SetText(text->text() + DocText(docId) + "\n");
    if (tipsFade_) tipsFade_->Kill();
    if (engine::CanvasGroup* group = tipsCanvasGroup.Get()) {
        // Stops fades started elsewhere on this group too; one left running would pull the alpha
        // down against the new fade.
        engine::Tweens::Kill(group);
        // Back to full strength, so that the whole text is readable again and the new fade starts
        // from 1.
        group->SetAlpha(1.0f);
        tipsFade_ = FadeGroup(tipsCanvasGroup, 0.0f, fadeSeconds);
    }
}

// ---------------------------------------------------------------- support poll and pauses

engine::Routine UIRoot::SupportPoll() {
    // Two timers in one loop: every 30 s the feedback state is fetched, every 5 s the red point is
    // drawn from what is known so far. A fetched change can therefore take up to about 5 s more to
    // show.
    double feedbackMark = engine::Time::RealtimeSinceStartup();
    double redPointMark = feedbackMark;
    for (;;) {
        co_await engine::NextFrame{};
        const double now = engine::Time::RealtimeSinceStartup();
        GameSetting* settings = GameSetting::Instance();
        if (now - feedbackMark > 30.0) {
            // Set to now rather than moved on by 30, so a long stall is followed by one fetch:
            // after 95 s without a frame it runs once, not three times.
            feedbackMark = now;
            if (settings) settings->UpdateFeedback();
        }
        if (now - redPointMark > 5.0) {
            redPointMark = now;
            // Without settings this counts as nothing unread, so the point is hidden.
            const bool unread = settings && settings->GetFeedbackRedPoint();
            SetActive(redPoint, unread);
            // Sent at every check, changed or not, so a panel that opens later hears the state
            // within about 5 s.
            KEventSystem::SendEvent(GameSystemEvents::ChackFeedbackRedpoint, engine::Payload{unread});
        }
    }
}

void UIRoot::OnApplicationPause(bool paused) {
    // An ad covers the game and can pause it; the time spent watching must not count as an
    // absence.
    if (AdManager* ads = AdManager::Instance(); ads && ads->IsShowing()) return;
    if (paused) {
        if (!watcher) watcher.emplace();
        // Reset first, so the time measured covers this absence alone and adds nothing from an
        // earlier one.
        watcher->Reset();
        watcher->Start();
        return;
    }
    // A resume may arrive before the first pause; there is no time to measure then.
    if (!watcher) return;
    const GameSetting* settings = GameSetting::Instance();
    const double reload = settings ? settings->reloadTime : 360.0;
    const std::int64_t elapsed = watcher->ElapsedMilliseconds();
    // reloadTime is in seconds and the watch counts milliseconds. With the fallback of 360 the
    // limit is 360000 ms: 361 s away restarts the game, exactly 360 s does not.
    if (static_cast<double>(elapsed) > reload * 1000.0) {
        Log::I("Restart {0} {1}", elapsed, reload);
        if (GameManager* game = GameManager::Instance()) game->RestartGame(1);
        watcher->Stop();
    }
}

// ---------------------------------------------------------------- own buttons

void UIRoot::OnPrivacyBtnClick() {
    const GameSetting* settings = GameSetting::Instance();
    if (!settings) return;
    const int language = GameInnerSetting::Instance().Language();
    const char* suffix = language == static_cast<int>(LanguageType::ZH_CN)   ? "zh"
                         : language == static_cast<int>(LanguageType::ZH_HK) ? "tw"
                                                                              : "en";
    // The suffix is appended as it is, so PrivacyHOST must already end with whatever separator the
    // address needs.
    engine::UrlOpener::Open(settings->PrivacyHOST + suffix);
}

void UIRoot::OnSupportBtnClick() {
    if (const GameSetting* settings = GameSetting::Instance()) settings->OpenFeedback();
}

void UIRoot::OnScenesTestBtnClick() {
    if (ScenesTestButton) ScenesTestButton->SetInteractable(false);
    SetActive(ScenesCanvas, true);
    // Last, as it switches off the object this component sits on; the test canvas has to be up by
    // then.
    if (engine::GameObject* own = gameObject()) own->SetActive(false);
}
