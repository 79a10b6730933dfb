/*
 * Puts the record's text on show and closes the panel on a press. InitUI and ClearUIComponents
 * form a pair around the close handler, while OnShow rewrites the text each time.
 */
#include "screens/common/TipsPanel.h"

#include "engine/core/data/ComponentFields.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/util/UGUIHelper.h"

void TipsPanel::InitUI(const UIDataPtr& data) {
    (void)data;
    UGUIHelper::AddOnClickEvent(closebtn.Get(), engine::Button::ClickListener::Bind(this, &TipsPanel::OnCloseBtnClick));
}

void TipsPanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    const auto record = DataAs<TipsPanelData>(data);
    // Without a record the text is emptied, so words from an earlier show or from the template do
    // not remain.
    if (engine::Text* text = tips.Get()) text->SetText(record ? record->tips : std::string());
}

void TipsPanel::OnCloseBtnClick() { UIMgr::ClosePanel<TipsPanel>(); }

void TipsPanel::ClearUIComponents() {
    // Detached before closebtn is set to null, since the button is reached through that reference.
    if (engine::Button* button = closebtn.Get()) {
        UGUIHelper::RemoveListener(button, engine::Button::ClickListener::Bind(this, &TipsPanel::OnCloseBtnClick));
    }
    closebtn = nullptr;
    tipsbg = nullptr;
    tips = nullptr;
}

void TipsPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E("TipsPanel does not take messages: " + std::to_string(eventId));
}

void TipsPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("closebtn", closebtn);
    fields.ReadRef("tipsbg", tipsbg);
    fields.ReadRef("tips", tips);
}
