#pragma once
// The settings: who is signed in (id, nickname, sign-in kind), the channel
// and version; switches for voice-over, captions, notifications, music and
// sound, each saved the moment it changes; and the ways on: the language
// chooser and the credits (inside this panel), account binding for guests and
// accounts, gift codes (not on the App Store), sign-out, the store's review
// page and the support page.
//
// Sign-out forgets the stored sign-in kind and open id (the user name,
// password, last kind and nickname stay, so the next start offers the same
// kind again) and restarts the game into its sign-in buttons.
//
// Template fields (references): "versionText", "channelText", "loginType"
// (image), "playerUID", "playerNameText", "languageName" (texts), the buttons
// "logoutBtn", "bindingBtn", "languageBtn", "commentBtn", "cDKEYBtn",
// "makerBtn", "supportBtn", "closeBtn", the toggles "tips1Toggle" ..
// "tips5Toggle", "redPoint" (image), "choosePanel" (LanguagePanel),
// "makerList" (SettingMakerList). The binding element comes from its own
// template, "UI/BindingAccount", made the first time it is asked for.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/panel/UIPanel.h"
#include "screens/settings/LanguagePanel.h"
#include "screens/settings/SettingMakerList.h"

class SettingPanelData : public UIPanelData {};

class SettingPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "SettingPanel";
    static constexpr std::string_view kBindingName = "BindingAccount";
    static constexpr std::string_view kBindingTemplate = "UI/BindingAccount";
    static constexpr int kSignOutDoc = 852;
    static constexpr float kSignOutDelaySeconds = 0.2f;
    static constexpr float kAccountRowY = -202.0f;
    static constexpr float kBindingX = -110.0f;
    static constexpr float kPairedSignOutX = 110.0f;

    // The sign-in kind's icon; empty for a kind without one.
    static std::string_view LoginIconName(int loginType);
    // The store's review page for the channel (build settings).
    static std::string_view ReviewUrl(int channel);

    std::string email;
    engine::Ref<engine::Text> versionText;
    engine::Ref<engine::Text> channelText;
    engine::Ref<engine::Image> loginType;
    engine::Ref<engine::Text> playerUID;
    engine::Ref<engine::Text> playerNameText;
    engine::Ref<engine::Button> logoutBtn;
    engine::Ref<engine::Button> bindingBtn;
    engine::Ref<engine::Button> languageBtn;
    engine::Ref<engine::Button> commentBtn;
    engine::Ref<engine::Button> cDKEYBtn;
    engine::Ref<engine::Button> makerBtn;
    engine::Ref<engine::Button> supportBtn;
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Text> languageName;
    engine::Ref<engine::Toggle> tips1Toggle;
    engine::Ref<engine::Toggle> tips2Toggle;
    engine::Ref<engine::Toggle> tips3Toggle;
    engine::Ref<engine::Toggle> tips4Toggle;
    engine::Ref<engine::Toggle> tips5Toggle;
    engine::Ref<engine::Image> redPoint;
    engine::Ref<LanguagePanel> choosePanel;
    engine::Ref<SettingMakerList> makerList;
    engine::Ref<engine::GameObject> bindingAccount;

    std::shared_ptr<SettingPanelData> _Data;

    // Fills every line and switch from the stored settings.
    void Refresh();

    void OnVoiceOverChanged(bool isOn);
    void OnCaptionsChanged(bool isOn);
    void OnNotificationChanged(bool isOn);
    void OnMusicChanged(bool isOn);
    void OnSoundChanged(bool isOn);

    void OnLogoutBtnClick();
    void OnBindingBtnClick();
    void OnLanguageBtnClick();
    void OnCommentBtnClick();
    void OnCDKEYBtnClick();
    void OnMakerBtnClick();
    void OnSupportBtnClick();
    void OnCloseBtnClick();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void RegisterUIEvent() override;
    void OnShow(const UIDataPtr& data) override;
    void OnHide() override;
    void OnClose() override;
    void ClearUIComponents() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;

private:
    void OnBindingAccountSuc(int key, const engine::Payload& param);
    void OnFeedbackRedpoint(int key, const engine::Payload& param);
    void ShowBinding();
    void HideBinding();
    bool mBindingIsPanel = false;
};
