/*
 * Runs the settings screen. InitUI binds the buttons and switches, Refresh copies the stored
 * settings into the widgets when the panel is shown or an account gets bound, and the handlers
 * pass a user's change on to GameInnerSetting, the preference store or another panel. The feedback
 * mark is drawn apart from Refresh, by OnShow and by its own event. The binding view turns out on
 * first use to be either a separate panel or a child element; mBindingIsPanel and bindingAccount
 * remember which, so ShowBinding and HideBinding take the same path.
 */
#include "screens/settings/SettingPanel.h"

#include "core/game/GameManager.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/GameSetting.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/data/Resources.h"
#include "engine/core/tween/Tweens.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/UrlOpener.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "framework/panel/UIElement.h"
#include "framework/util/UGUIHelper.h"
#include "online/bridge/AndroidController.h"
#include "online/bridge/ChannelType.h"
#include "online/bridge/NotificationMgr.h"
#include "online/server/ServerManager.h"
#include "screens/settings/CDKeyCodePanel.h"
#include "screens/settings/ReviewBuildSettings.h"

namespace {

// Held as an int because the preference store keeps the sign-in kind as one.
constexpr int kAccountLoginType = static_cast<int>(LoginType::Account);

// Without a notification manager the answer is no, so the switch then shows off.
bool SystemAllowsNotifications() {
    const NotificationMgr* notifications = NotificationMgr::instance();
    return notifications && notifications->IsAllowedNotification();
}

void PlaceButton(engine::Button* button, float x, float y) {
    if (!button) return;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(button->transform())) rect->SetAnchoredPosition({x, y});
}

}  // namespace

// The argument is the number stored under "loginType". A kind outside 0 to 5 gives an empty name,
// which Refresh takes as the sign to hide the icon.
std::string_view SettingPanel::LoginIconName(int kind) {
    switch (kind) {
        case 0: return "setting_companyicon_wechat";
        case 1: return "setting_companyicon_qq";
        case 2: return "setting_companyicon_Register";
        case 3: return "setting_companyicon_apple";
        case 4: return "setting_companyicon_google";
        case 5: return "setting_companyicon_fb";
        default: return {};
    }
}

// TapTap is the fallback for every channel without a case of its own, including the one
// OnCommentBtnClick passes when there is no GameSetting.
std::string_view SettingPanel::ReviewUrl(int channel) {
    switch (static_cast<ChannelType>(channel)) {
        case ChannelType::AppStore: return kAppStoreReviewUrl;
        case ChannelType::GooglePlay: return kGooglePlayReviewUrl;
        default: return kTapTapReviewUrl;
    }
}

void SettingPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("versionText", versionText);
    fields.ReadRef("channelText", channelText);
    fields.ReadRef("loginType", loginType);
    fields.ReadRef("playerUID", playerUID);
    fields.ReadRef("playerNameText", playerNameText);
    fields.ReadRef("logoutBtn", logoutBtn);
    fields.ReadRef("bindingBtn", bindingBtn);
    fields.ReadRef("languageBtn", languageBtn);
    fields.ReadRef("commentBtn", commentBtn);
    fields.ReadRef("cDKEYBtn", cDKEYBtn);
    fields.ReadRef("makerBtn", makerBtn);
    fields.ReadRef("supportBtn", supportBtn);
    fields.ReadRef("closeBtn", closeBtn);
    fields.ReadRef("languageName", languageName);
    fields.ReadRef("tips1Toggle", tips1Toggle);
    fields.ReadRef("tips2Toggle", tips2Toggle);
    fields.ReadRef("tips3Toggle", tips3Toggle);
    fields.ReadRef("tips4Toggle", tips4Toggle);
    fields.ReadRef("tips5Toggle", tips5Toggle);
    fields.ReadRef("redPoint", redPoint);
    fields.ReadRef("choosePanel", choosePanel);
    fields.ReadRef("makerList", makerList);
}

void SettingPanel::InitUI(const UIDataPtr& data) {
    (void)data;
    using Listener = engine::Button::ClickListener;
    UGUIHelper::AddOnClickEvent(logoutBtn.Get(), Listener::Bind(this, &SettingPanel::OnLogoutBtnClick));
    UGUIHelper::AddOnClickEvent(bindingBtn.Get(), Listener::Bind(this, &SettingPanel::OnBindingBtnClick));
    UGUIHelper::AddOnClickEvent(languageBtn.Get(), Listener::Bind(this, &SettingPanel::OnLanguageBtnClick));
    UGUIHelper::AddOnClickEvent(commentBtn.Get(), Listener::Bind(this, &SettingPanel::OnCommentBtnClick));
    UGUIHelper::AddOnClickEvent(cDKEYBtn.Get(), Listener::Bind(this, &SettingPanel::OnCDKEYBtnClick));
    UGUIHelper::AddOnClickEvent(makerBtn.Get(), Listener::Bind(this, &SettingPanel::OnMakerBtnClick));
    UGUIHelper::AddOnClickEvent(supportBtn.Get(), Listener::Bind(this, &SettingPanel::OnSupportBtnClick));
    UGUIHelper::AddOnClickEvent(closeBtn.Get(), Listener::Bind(this, &SettingPanel::OnCloseBtnClick));

    using Changed = engine::Toggle::ValueListener;
    // The toggles are told apart by number only: 1 voice-over, 2 captions, 3 notifications, 4
    // music, 5 sound. Refresh has to fill them in this same order, or a switch would show one
    // setting and save another.
    UGUIHelper::AddOnValueChanged(tips1Toggle.Get(), Changed::Bind(this, &SettingPanel::OnVoiceOverChanged));
    UGUIHelper::AddOnValueChanged(tips2Toggle.Get(), Changed::Bind(this, &SettingPanel::OnCaptionsChanged));
    UGUIHelper::AddOnValueChanged(tips3Toggle.Get(), Changed::Bind(this, &SettingPanel::OnNotificationChanged));
    UGUIHelper::AddOnValueChanged(tips4Toggle.Get(), Changed::Bind(this, &SettingPanel::OnMusicChanged));
    UGUIHelper::AddOnValueChanged(tips5Toggle.Get(), Changed::Bind(this, &SettingPanel::OnSoundChanged));

    // Hidden until OnShow or the feedback event has an answer to show.
    if (engine::Image* mark = redPoint.Get()) mark->gameObject()->SetActive(false);
}

void SettingPanel::RegisterUIEvent() {
    RegisterEvent(GameSystemEvents::BindingAccountSuc, OnEvent::Bind(this, &SettingPanel::OnBindingAccountSuc));
    RegisterEvent(GameSystemEvents::ChackFeedbackRedpoint, OnEvent::Bind(this, &SettingPanel::OnFeedbackRedpoint));
}

void SettingPanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    _Data = DataAs<SettingPanelData>(data);
    // Stands in when the panel is opened without data, so _Data is not null after OnShow.
    if (!_Data) _Data = std::make_shared<SettingPanelData>();
    Refresh();
    // The marker follows the replies that came before the panel opened, too.
    if (const GameSetting* setting = GameSetting::Instance(); setting && redPoint) {
        redPoint->gameObject()->SetActive(setting->GetFeedbackRedPoint());
    }
}

// Reads everything anew from the stores and keeps nothing of its own, so it can run again whenever
// a stored value may have changed. Each widget is tested by itself, so a template that lacks one
// still gets the others filled.
void SettingPanel::Refresh() {
    const GameSetting* setting = GameSetting::Instance();
    const int channel = setting ? setting->channelType : static_cast<int>(ChannelType::Quenwick);
    const GameInnerSetting& inner = GameInnerSetting::Instance();
    if (engine::Text* text = versionText.Get()) text->SetText(setting ? setting->Version : std::string());
    if (engine::Text* text = channelText.Get()) text->SetText(ChannelTypeName(channel));
    if (engine::Text* text = languageName.Get()) text->SetText(inner.LanguageString());

    // Each set runs its handler when the value changes, so a notification
    // switch that the system overrules is written off here.
    if (engine::Toggle* toggle = tips1Toggle.Get()) toggle->SetIsOn(inner.voiceOverSwitch());
    if (engine::Toggle* toggle = tips2Toggle.Get()) toggle->SetIsOn(inner.voiceOverTips());
    // On needs both the saved choice and the system's permission: saved true with permission
    // refused gives false. The handler this may run does not go on to ask the system, because
    // false ends at its isOn test and true means permission is already there.
    if (engine::Toggle* toggle = tips3Toggle.Get()) toggle->SetIsOn(inner.notification() && SystemAllowsNotifications());
    if (engine::Toggle* toggle = tips4Toggle.Get()) toggle->SetIsOn(inner.bgmSwitch());
    if (engine::Toggle* toggle = tips5Toggle.Get()) toggle->SetIsOn(inner.audioSwitch());

    const engine::PreferenceStore& preferences = engine::PreferenceStore::Default();
    const int kind = preferences.GetInt("loginType", 0);
    if (engine::Image* icon = loginType.Get()) {
        const std::string_view iconName = LoginIconName(kind);
        AtlasManager* atlases = AtlasManager::Instance();
        const bool shown = !iconName.empty();
        // The icon object is switched off for a kind without an icon, so a sprite from an earlier
        // kind does not stay visible.
        icon->gameObject()->SetActive(shown);
        if (shown && atlases) icon->SetSprite(atlases->GetIconByName(iconName));
    }
    if (engine::Text* text = playerNameText.Get()) text->SetText(preferences.GetString("nickName", ""));
    if (engine::Text* text = playerUID.Get()) {
        const ServerManager* server = ServerManager::Instance();
        // Shows "UID: 0" while there is no server manager.
        text->SetText("UID: " + std::to_string(server ? server->UID : 0));
    }

    // Binding is offered for the Account kind alone; for other kinds the button is hidden and its
    // position is left as it was.
    const bool canBind = kind == kAccountLoginType;
    if (engine::Button* button = bindingBtn.Get()) {
        button->gameObject()->SetActive(canBind);
        if (canBind) PlaceButton(button, kBindingX, kAccountRowY);
    }
    // With binding offered, the two buttons stand side by side at x -110 and 110; otherwise
    // sign-out takes the middle at 0. Both cases are set each time, since the kind can change
    // while the panel lives.
    PlaceButton(logoutBtn.Get(), canBind ? kPairedSignOutX : 0.0f, kAccountRowY);

    if (engine::Button* button = cDKEYBtn.Get()) {
        // The gift code button is shown on every channel but the App Store, so also on the
        // fallback channel used without a GameSetting.
        button->gameObject()->SetActive(channel != static_cast<int>(ChannelType::AppStore));
    }
}

// The settings use one name for both directions: voiceOverSwitch() reads the value and
// voiceOverSwitch(isOn) stores it. The other switches follow the same pattern.
void SettingPanel::OnVoiceOverChanged(bool isOn) { GameInnerSetting::Instance().voiceOverSwitch(isOn); }

void SettingPanel::OnCaptionsChanged(bool isOn) { GameInnerSetting::Instance().voiceOverTips(isOn); }

void SettingPanel::OnNotificationChanged(bool isOn) {
    GameInnerSetting& inner = GameInnerSetting::Instance();
    // The choice is stored first, so it is kept whatever the system answers; Refresh later shows
    // it together with the permission.
    inner.notification(isOn);
    // There is nothing to ask for when switching off or when permission is already given.
    if (!isOn || SystemAllowsNotifications()) return;
    NotificationMgr* notifications = NotificationMgr::instance();
    if (!notifications) return;
    // The flag picks which of two requests is made. It is only read here, not set.
    if (inner.iOSNotificationInit) {
        notifications->SetAllowedNotification();
    } else {
        notifications->InitNotification();
    }
}

void SettingPanel::OnMusicChanged(bool isOn) { GameInnerSetting::Instance().bgmSwitch(isOn); }

void SettingPanel::OnSoundChanged(bool isOn) { GameInnerSetting::Instance().audioSwitch(isOn); }

// The answer handler captures nothing, so it does not depend on this panel still existing when the
// player taps a button. Any answer but OK leaves the sign-in as it is.
void SettingPanel::OnLogoutBtnClick() {
    MessageBox::ShowWithCancel(kSignOutDoc, [](MsgBoxBtnType button) {
        if (button != MsgBoxBtnType::OK) return;
        engine::PreferenceStore& preferences = engine::PreferenceStore::Default();
        // The stored sign-in is cleared before the restart is scheduled, so code that reads the
        // store afterwards finds the kind None and an empty open id.
        preferences.SetInt("loginType", static_cast<int>(LoginType::None));
        preferences.SetString("openid", "");
        Log::I("[ SettingPanel:] sign out");
        engine::Tweens::DelayedCall(
            kSignOutDelaySeconds,
            [] {
                if (AndroidController* bridge = AndroidController::instance()) bridge->LoginOut();
                // Written before RestartGame is called, so that the restarted game can already
                // find the mark in the store.
                engine::PreferenceStore::Default().SetInt("restartGame", 1);
                if (GameManager* game = GameManager::Instance()) game->RestartGame(1);
            },
            true);
    });
}

void SettingPanel::OnBindingBtnClick() { ShowBinding(); }

// Shows the binding view and, on the first call, finds out what it is. A template carrying a
// UIPanel is opened by name through UIMgr; any other is made once as a hidden child of this panel
// and then reused.
void SettingPanel::ShowBinding() {
    if (mBindingIsPanel) {
        UIMgr::OpenPanel(std::string(kBindingName), UILevel::Level2);
        return;
    }
    // Entered only while the view is unresolved. A failed load sets neither bindingAccount nor
    // mBindingIsPanel, so the next tap tries again.
    if (!bindingAccount) {
        engine::Application* application = engine::Application::TryCurrent();
        engine::GameObject* original =
            application ? application->resources().LoadTemplate(kBindingTemplate) : nullptr;
        if (!original) {
            Log::E("[ SettingPanel:] no binding element: " + std::string(kBindingTemplate));
            return;
        }
        // A binding screen of its own opens on the dialog level; an element
        // lives inside this panel like the chooser and the credits.
        if (original->GetComponent<UIPanel>()) {
            // From now on both ShowBinding and HideBinding go through UIMgr by name and no child
            // is made.
            mBindingIsPanel = true;
            UIMgr::OpenPanel(std::string(kBindingName), UILevel::Level2);
            return;
        }
        engine::Transform* made = UGUIHelper::AddChild(transform(), kBindingTemplate);
        if (!made) return;
        made->gameObject()->SetName(std::string(kBindingName));
        // Kept inactive until the shared code below shows it, so the first opening runs the same
        // way as later ones.
        made->gameObject()->SetActive(false);
        bindingAccount = made->gameObject();
    }
    engine::GameObject* element = bindingAccount.Get();
    // A UIElement is shown through its own Show, so that its opening code runs; a plain object is
    // just activated. HideBinding makes the same distinction and must stay in step.
    if (KBehaviour* behaviour = element->GetComponent<UIElement>()) {
        behaviour->Show(nullptr, false);
    } else {
        element->SetActive(true);
    }
}

// Runs after every successful binding, wherever that was started, so the view may never have been
// made.
void SettingPanel::HideBinding() {
    if (mBindingIsPanel) {
        UIMgr::HidePanel(std::string(kBindingName));
        return;
    }
    engine::GameObject* element = bindingAccount.Get();
    // An element that is missing or already inactive is left alone, so its Hide does not run a
    // second time.
    if (!element || !element->activeSelf()) return;
    if (KBehaviour* behaviour = element->GetComponent<UIElement>()) {
        behaviour->Hide();
    } else {
        element->SetActive(false);
    }
}

void SettingPanel::OnLanguageBtnClick() {
    // The chooser is an element inside this panel, so it is shown directly and not through UIMgr.
    if (LanguagePanel* chooser = choosePanel.Get()) chooser->Show(nullptr, false);
}

void SettingPanel::OnCommentBtnClick() {
    const GameSetting* setting = GameSetting::Instance();
    engine::UrlOpener::Open(ReviewUrl(setting ? setting->channelType : static_cast<int>(ChannelType::Quenwick)));
}

void SettingPanel::OnCDKEYBtnClick() { UIMgr::OpenPanel<CDKeyCodePanel>(UILevel::Level2); }

void SettingPanel::OnMakerBtnClick() {
    SettingMakerList* credits = makerList.Get();
    if (!credits) return;
    // The credits are shown first, then set up and filled. Every tap repeats all three calls, so
    // InitList and FillList must bear being called again on the same list.
    credits->Show(nullptr, false);
    credits->InitList();
    credits->FillList();
}

void SettingPanel::OnSupportBtnClick() {
    if (const GameSetting* setting = GameSetting::Instance()) setting->OpenFeedback();
}

void SettingPanel::OnCloseBtnClick() { CloseSelf(); }

void SettingPanel::OnBindingAccountSuc(int, const engine::Payload&) {
    // The account row is redrawn from the preference store, so the sender of this event has to
    // save the new sign-in before sending it.
    Refresh();
    HideBinding();
}

void SettingPanel::OnFeedbackRedpoint(int, const engine::Payload& param) {
    // The first payload value says whether the mark is shown; when it is missing, the mark is
    // hidden.
    if (engine::Image* mark = redPoint.Get()) mark->gameObject()->SetActive(engine::PayloadGetOr<bool>(param, 0, false));
}

void SettingPanel::OnHide() {
    Log::I("[ SettingPanel:] hide");
    UIPanel::OnHide();
}

void SettingPanel::OnClose() {
    Log::I("[ SettingPanel:] close");
    UIPanel::OnClose();
}

// Once the references are dropped, the null tests in the other methods turn their widget work into
// no-ops. bindingAccount goes too, so a later ShowBinding would load the element again, while
// mBindingIsPanel keeps its value.
void SettingPanel::ClearUIComponents() {
    versionText = nullptr;
    channelText = nullptr;
    loginType = nullptr;
    playerUID = nullptr;
    playerNameText = nullptr;
    logoutBtn = nullptr;
    bindingBtn = nullptr;
    languageBtn = nullptr;
    commentBtn = nullptr;
    cDKEYBtn = nullptr;
    makerBtn = nullptr;
    supportBtn = nullptr;
    closeBtn = nullptr;
    languageName = nullptr;
    tips1Toggle = nullptr;
    tips2Toggle = nullptr;
    tips3Toggle = nullptr;
    tips4Toggle = nullptr;
    tips5Toggle = nullptr;
    redPoint = nullptr;
    choosePanel = nullptr;
    makerList = nullptr;
    bindingAccount = nullptr;
}

void SettingPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    // The panel works from clicks and registered events, so a message that arrives here is logged
    // as an error and otherwise ignored.
    Log::E("[ SettingPanel:] does not take messages: " + std::to_string(eventId));
}
