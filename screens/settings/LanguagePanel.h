#pragma once
// The language chooser inside the settings panel. Each show starts from the
// current language with its button greyed; confirming another language asks
// first, stores it and restarts the game, which then speaks it everywhere.
// The fourth button stands for simplified Chinese as well, but greys itself.
//
// Template fields (references): "language1Btn" .. "language4Btn",
// "langOKBtn", "chooseClose".
#include <string>
#include <vector>

#include "core/settings/LanguageType.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "framework/panel/UIElement.h"

class LanguagePanel : public UIElement {
public:
    static constexpr int kConfirmDoc = 851;
    static constexpr float kRestartDelaySeconds = 0.1f;
    static constexpr float kChosenAlpha = 0.45f;

    std::vector<engine::Ref<engine::Button>> langBtnList;
    LanguageType _LanguageType = LanguageType::ZH_CN;
    engine::Ref<engine::Button> language1Btn;
    engine::Ref<engine::Button> language2Btn;
    engine::Ref<engine::Button> language3Btn;
    engine::Ref<engine::Button> language4Btn;
    engine::Ref<engine::Button> langOKBtn;
    engine::Ref<engine::Button> chooseClose;

    std::string ComponentName() const override { return "LanguagePanel"; }

    // Every button is interactable but the one at the index (from 0).
    void SetBtnState(int index);

    void OnLanguage1BtnClick();
    void OnLanguage2BtnClick();
    void OnLanguage3BtnClick();
    void OnLanguage4BtnClick();
    void OnLangOKBtnClick();
    void OnChooseCloseClick();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Awake() override;
    void OnShow(const UIDataPtr& data) override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;

private:
    void Choose(LanguageType language, int index);
    void Wire();
};
