/*
 * Implements four linked sample screens: menu, section list, game and settings. Deserialize fills
 * the references to the controls, RegisterUIEvent connects the buttons, and the click handlers
 * open the next panel through UIMgr. Going forward hides the panel left behind, while going back
 * from the section list closes it. The chosen section number travels to the game panel in a
 * UIGamePanelData.
 */
#include "devtools/samples/SamplePanels.h"

#include <string>

#include "engine/core/data/ComponentFields.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/core/util/Delegate.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/util/ColorExtension.h"
#include "framework/util/UGUIHelper.h"

namespace {

// Shared by the menu and the section list. Settings open on Level2, the other panels here on
// Level1, so the calling panel is neither hidden nor closed.
void OpenSettings() { UIMgr::OpenPanel<UISettingPanel>(UILevel::Level2, nullptr, {}, "Resources/UISettingPanel"); }

}  // namespace

void UIMenuPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("background", background);
    fields.ReadRef("playButton", playButton);
    fields.ReadRef("settingButton", settingButton);
}

void UIMenuPanel::InitUI(const UIDataPtr& data) {
    (void)data;
    if (engine::Image* image = background.Get()) image->SetColor(ColorExtension::HtmlStringToColor("#FFFFFFFF"));
    // Registers for the event that ProcessMsg answers by changing the background colour set just
    // above.
    RegisterEvent(kMenuEvent);
}

void UIMenuPanel::RegisterUIEvent() {
    UGUIHelper::AddOnClickEvent(playButton.Get(), engine::Button::ClickListener::Bind(this, &UIMenuPanel::OnPlayBtnClick));
    UGUIHelper::AddOnClickEvent(settingButton.Get(),
                                engine::Button::ClickListener::Bind(this, &UIMenuPanel::OnSettingBtnClick));
}

void UIMenuPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::I("Process");
    // The first log line appears for any message that arrives; only kMenuEvent goes further.
    if (eventId != kMenuEvent) return;
    Log::I("{0}:Process EventId {1}", name(), eventId);
    if (engine::Image* image = background.Get()) image->SetColor(ColorExtension::HtmlStringToColor("#00FFFFFF"));
}

void UIMenuPanel::OnPlayBtnClick() {
    Log::I("on btn play clicked");
    UIMgr::OpenPanel<UISectionPanel>(UILevel::Level1, nullptr, {}, "Resources/UISectionPanel");
    HideSelf();
}

void UIMenuPanel::OnSettingBtnClick() {
    Log::I("on btn setting clicked");
    OpenSettings();
}

void UISectionPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("sectionButton", sectionButton);
    fields.ReadRef("backButton", backButton);
    fields.ReadRef("settingButton", settingButton);
}

// Makes one button per section from sectionButton, under the same parent, labelled "Section1" to
// "Section4". Without that button the list stays empty.
void UISectionPanel::InitUI(const UIDataPtr& data) {
    (void)data;
    engine::Button* original = sectionButton.Get();
    if (!original) return;
    engine::Transform* parent = original->transform()->parent();
    const engine::Ref<UISectionPanel> self(this);
    for (int section = 1; section <= kSectionCount; ++section) {
        engine::Button* copy = engine::Instantiate(original, parent);
        // Checks that the panel still exists after Instantiate, before any member is used again.
        if (!self) return;
        if (!copy) continue;
        const std::string label = "Section" + std::to_string(section);
        copy->gameObject()->SetName(label);
        if (engine::Text* text = copy->GetComponentInChildren<engine::Text>(true)) text->SetText(label);
        // section is captured by value, so each button keeps its own number. The lambda holds a
        // plain this, hence the guard on the panel.
        auto listener = engine::Button::ClickListener::Keyed(this, label, [this, section] { OnSectionClick(section); });
        listener.GuardedBy(this);
        UGUIHelper::AddOnClickEvent(copy, listener);
    }
    // The template has no section listener of its own, so it is switched off once the last copy is
    // taken.
    original->gameObject()->SetActive(false);
}

void UISectionPanel::RegisterUIEvent() {
    UGUIHelper::AddOnClickEvent(backButton.Get(), engine::Button::ClickListener::Bind(this, &UISectionPanel::OnBackBtnClick));
    UGUIHelper::AddOnClickEvent(settingButton.Get(),
                                engine::Button::ClickListener::Bind(this, &UISectionPanel::OnSettingBtnClick));
}

void UISectionPanel::OnSectionClick(int section) {
    HideSelf();
    UIMgr::OpenPanel<UIGamePanel>(UILevel::Level1, std::make_shared<UIGamePanelData>(section), {}, "Resources/UIGamePanel");
}

void UISectionPanel::OnBackBtnClick() {
    UIMgr::OpenPanel<UIMenuPanel>(UILevel::Level1, nullptr, {}, "Resources/UIMenuPanel");
    CloseSelf();
}

void UISectionPanel::OnSettingBtnClick() { OpenSettings(); }

void UIGamePanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("title", title);
}

void UIGamePanel::OnShow(const UIDataPtr& data) {
    // Without a UIGamePanelData, mSection keeps its value: 0 at first, later the last section
    // shown. Section 3 gives the title "Section3".
    if (auto game = DataAs<UIGamePanelData>(data)) mSection = game->section;
    if (engine::Text* text = title.Get()) text->SetText("Section" + std::to_string(mSection));
    UIPanel::OnShow(data);
}

void UISettingPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("closeButton", closeButton);
}

void UISettingPanel::RegisterUIEvent() {
    // Binds the base class's CloseSelf directly, as closing needs no extra step here.
    UGUIHelper::AddOnClickEvent(closeButton.Get(), engine::Button::ClickListener::Bind(this, &UIPanel::CloseSelf));
}
