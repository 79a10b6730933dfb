/*
 * Declares a panel that displays one string and the record that carries it; the opener fills the
 * record, and the panel reads it when shown.
 */
#pragma once
// A text pop-up (the album's hints); its close button closes it.
//
// Template fields (references): "closebtn", "tipsbg", "tips".
#include <string>
#include <string_view>

#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/panel/UIPanel.h"

class TipsPanelData : public UIPanelData {
public:
    // Shown as it stands, with no table lookup, so the opener supplies the finished text rather
    // than a document id.
    std::string tips;
};

class TipsPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "TipsPanel";

    engine::Ref<engine::Button> closebtn;
    engine::Ref<engine::Image> tipsbg;
    engine::Ref<engine::Text> tips;

    void OnCloseBtnClick();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void OnShow(const UIDataPtr& data) override;
    void ClearUIComponents() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;
};
