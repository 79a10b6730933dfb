/*
 * Shows a record's text and lets the record decide whether a tap may dismiss it. InitUI attaches
 * the click handler, OnShow sets text and tap state from the record, and ClearUIComponents
 * detaches the handler before letting go of the widgets.
 */
#include "screens/common/MessageClickTips.h"

#include "engine/core/data/ComponentFields.h"
#include "engine/ui/graphics/Graphic.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/util/UGUIHelper.h"

void MessageClickTips::InitUI(const UIDataPtr& data) {
    (void)data;
    UGUIHelper::AddOnClickEvent(closeBtn.Get(),
                                engine::Button::ClickListener::Bind(this, &MessageClickTips::OnCloseBtnClick));
}

void MessageClickTips::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    const auto record = DataAs<MessageClickTipsData>(data);
    // A missing record counts as disabled, with empty text. Both are written on every show, so
    // nothing carries over from an earlier record.
    const bool enabled = record && record->btnEnabled;
    if (engine::Text* text = content.Get()) text->SetText(record ? record->content : std::string());
    if (engine::Button* button = closeBtn.Get()) {
        button->SetInteractable(enabled);
        // Making the button non-interactable stops its click but its image would still catch the
        // tap; turning off the raycast target lets the tap reach what lies behind.
        if (engine::Graphic* hitArea = button->targetGraphic()) hitArea->SetRaycastTarget(enabled);
    }
}

void MessageClickTips::OnCloseBtnClick() { UIMgr::HidePanel<MessageClickTips>(); }

void MessageClickTips::ClearUIComponents() {
    if (engine::Button* button = closeBtn.Get()) {
        UGUIHelper::RemoveListener(button,
                                   engine::Button::ClickListener::Bind(this, &MessageClickTips::OnCloseBtnClick));
    }
    closeBtn = nullptr;
    content = nullptr;
}

void MessageClickTips::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E("MessageClickTips does not take messages: " + std::to_string(eventId));
}

void MessageClickTips::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("closeBtn", closeBtn);
    fields.ReadRef("content", content);
}
