#pragma once
// A message that a tap dismisses (the front yard's hints). The close button
// covers the pop-up with an invisible hit area; it takes taps, and hides the
// pop-up, only when the record enables it.
//
// Template fields (references): "closeBtn" (a button whose own image is the
// hit area), "content".
#include <string>
#include <string_view>

#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Text.h"
#include "framework/panel/UIPanel.h"

class MessageClickTipsData : public UIPanelData {
public:
    std::string content;
    bool btnEnabled = false;
};

class MessageClickTips : public UIPanel {
public:
    static constexpr std::string_view NAME = "MessageClickTips";

    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Text> content;

    void OnCloseBtnClick();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void OnShow(const UIDataPtr& data) override;
    void ClearUIComponents() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;
};
