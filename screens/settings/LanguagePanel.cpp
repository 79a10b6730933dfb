/*
 * Lets the player pick a language and applies it by storing the setting and restarting the game. A
 * tap on a language button goes through Choose, which changes only _LanguageType and the look of
 * the buttons. OnLangOKBtnClick then compares that choice with the stored setting and asks for
 * confirmation only if they differ. Closing the panel instead leaves the setting as it was.
 */
#include "screens/settings/LanguagePanel.h"

#include "core/game/GameManager.h"
#include "core/settings/GameInnerSetting.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/tween/Tweens.h"
#include "framework/log/Log.h"
#include "framework/message/MessageBox.h"
#include "framework/util/UGUIHelper.h"
#include "engine/ui/graphics/Image.h"

namespace {

// Gives the button position for a stored language. Anything but EN_US and ZH_HK falls to 1, the
// ZH_CN button, and 3 is never returned, so a fresh show greys the second button for ZH_CN and not
// the fourth.
int IndexOf(LanguageType language) {
    switch (language) {
        case LanguageType::EN_US: return 0;
        case LanguageType::ZH_HK: return 2;
        default: return 1;
    }
}

}  // namespace

void LanguagePanel::Deserialize(const engine::ComponentFields& fields) {
    UIElement::Deserialize(fields);
    fields.ReadRef("language1Btn", language1Btn);
    fields.ReadRef("language2Btn", language2Btn);
    fields.ReadRef("language3Btn", language3Btn);
    fields.ReadRef("language4Btn", language4Btn);
    fields.ReadRef("langOKBtn", langOKBtn);
    fields.ReadRef("chooseClose", chooseClose);
}

void LanguagePanel::Awake() {
    UIElement::Awake();
    // The order must match the indexes used by IndexOf and the click handlers, since SetBtnState
    // finds the chosen button by position.
    langBtnList = {language1Btn, language2Btn, language3Btn, language4Btn};
    Wire();
}

void LanguagePanel::Wire() {
    using Listener = engine::Button::ClickListener;
    UGUIHelper::AddOnClickEvent(language1Btn.Get(), Listener::Bind(this, &LanguagePanel::OnLanguage1BtnClick));
    UGUIHelper::AddOnClickEvent(language2Btn.Get(), Listener::Bind(this, &LanguagePanel::OnLanguage2BtnClick));
    UGUIHelper::AddOnClickEvent(language3Btn.Get(), Listener::Bind(this, &LanguagePanel::OnLanguage3BtnClick));
    UGUIHelper::AddOnClickEvent(language4Btn.Get(), Listener::Bind(this, &LanguagePanel::OnLanguage4BtnClick));
    UGUIHelper::AddOnClickEvent(langOKBtn.Get(), Listener::Bind(this, &LanguagePanel::OnLangOKBtnClick));
    UGUIHelper::AddOnClickEvent(chooseClose.Get(), Listener::Bind(this, &LanguagePanel::OnChooseCloseClick));
}

void LanguagePanel::OnShow(const UIDataPtr& data) {
    UIElement::OnShow(data);
    // Reading the setting on each show discards a choice that was tapped earlier but not
    // confirmed.
    _LanguageType = static_cast<LanguageType>(GameInnerSetting::Instance().Language());
    SetBtnState(IndexOf(_LanguageType));
}

void LanguagePanel::SetBtnState(int index) {
    for (std::size_t i = 0; i < langBtnList.size(); ++i) {
        engine::Button* button = langBtnList[i].Get();
        // A missing button is skipped but keeps its place, so the other indexes stay right. For
        // index 2, buttons 0, 1 and 3 get alpha 1 and can be tapped, while button 2 gets 0.45 and
        // cannot.
        if (!button) continue;
        const bool choosable = static_cast<int>(i) != index;
        button->SetInteractable(choosable);
        // The toolkit draws a control the same either way; the chosen one is greyed here.
        if (auto* face = button->gameObject()->GetComponent<engine::Image>()) {
            face->SetAlpha(choosable ? 1.0f : kChosenAlpha);
        }
    }
}

void LanguagePanel::Choose(LanguageType language, int index) {
    _LanguageType = language;
    SetBtnState(index);
}

void LanguagePanel::OnLanguage1BtnClick() { Choose(LanguageType::EN_US, 0); }
void LanguagePanel::OnLanguage2BtnClick() { Choose(LanguageType::ZH_CN, 1); }
void LanguagePanel::OnLanguage3BtnClick() { Choose(LanguageType::ZH_HK, 2); }
// Same language as the second button, but with its own index, so the button that was tapped is the
// one greyed.
void LanguagePanel::OnLanguage4BtnClick() { Choose(LanguageType::ZH_CN, 3); }

void LanguagePanel::OnLangOKBtnClick() {
    // The languages are compared, not the buttons: with ZH_CN stored, the second and the fourth
    // button both end here, without a question or a restart.
    if (static_cast<int>(_LanguageType) == GameInnerSetting::Instance().Language()) {
        Hide();
        return;
    }
    // The answer comes through a callback, so the choice is captured by value: the callback needs
    // no panel and confirms the language that was asked about.
    const int choice = static_cast<int>(_LanguageType);
    MessageBox::ShowWithCancel(kConfirmDoc, [choice](MsgBoxBtnType button) {
        // Any other answer leaves the setting unchanged, and the panel stays open with its choice.
        if (button != MsgBoxBtnType::OK) return;
        // The setting is written before the restart is scheduled, so the restarted game finds the
        // new language.
        GameInnerSetting::Instance().Language(choice);
        // The restart belongs to the game, not to this panel: it still runs
        // when the panel is gone by then.
        engine::Tweens::DelayedCall(
            kRestartDelaySeconds,
            [] {
                // The manager is looked up when the delay ends, not captured earlier, so a manager
                // that is gone by then is not called.
                if (GameManager* game = GameManager::Instance()) game->RestartGame(1);
            },
            true);
    });
}

void LanguagePanel::OnChooseCloseClick() { Hide(); }

void LanguagePanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E("LanguagePanel does not take messages: " + std::to_string(eventId));
}
