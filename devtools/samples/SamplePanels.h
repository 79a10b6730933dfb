#pragma once
// The framework package's sample screens: a menu that leads to a section
// list and a settings panel, sections that open the sample game panel with
// their number, and back again.
#include <memory>

#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/panel/UIPanel.h"

// Template fields: "background" (image), "playButton", "settingButton".
class UIMenuPanel : public UIPanel {
public:
    static constexpr int kMenuEvent = 3001;

    engine::Ref<engine::Image> background;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Button> settingButton;

    void OnPlayBtnClick();
    void OnSettingBtnClick();
    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void RegisterUIEvent() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;
};

// Template fields: "sectionButton" (the button copied for each section), "backButton", "settingButton".
class UISectionPanel : public UIPanel {
public:
    static constexpr int kSectionCount = 4;

    engine::Ref<engine::Button> sectionButton;
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::Button> settingButton;

    void OnSectionClick(int section);
    void OnBackBtnClick();
    void OnSettingBtnClick();
    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void RegisterUIEvent() override;
};

struct UIGamePanelData : UIPanelData {
    explicit UIGamePanelData(int number) : section(number) {}
    int section = 0;
};

// Template fields: "title" (text).
class UIGamePanel : public UIPanel {
public:
    engine::Ref<engine::Text> title;
    int Section() const { return mSection; }
    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void OnShow(const UIDataPtr& data) override;

private:
    int mSection = 0;
};

// Template fields: "closeButton".
class UISettingPanel : public UIPanel {
public:
    engine::Ref<engine::Button> closeButton;
    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void RegisterUIEvent() override;
};
