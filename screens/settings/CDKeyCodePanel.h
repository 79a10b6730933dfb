#pragma once
// The gift-code box: the player types a code and the server redeems it. A
// granted code opens the reward panel with the code's name and items (a code
// of wood alone opens it with no items; the wood itself is counted by the
// request) and closes this box; any other status shows its message
// (text status + 1500) and keeps the box open for another try.
//
// Template fields (references): "closeBtn", "cancel", "oK", "cDKInput".
#include <memory>
#include <optional>
#include <string_view>

#include "core/records/CDKeyRspData.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "framework/panel/UIPanel.h"

class CDKeyCodePanelData : public UIPanelData {};

class CDKeyCodePanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "CDKeyCodePanel";
    static constexpr int kGranted = 1;
    static constexpr int kStatusDocOffset = 1500;

    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> cancel;
    engine::Ref<engine::Button> oK;
    engine::Ref<engine::InputField> cDKInput;

    std::shared_ptr<CDKeyCodePanelData> _Data;

    void OnCloseBtnClick();
    void OnOKBtnClick();
    // What the panel does with the server's verdict.
    void OnCDKeyAnswer(int status, const std::optional<CDKeyRspData>& reward);

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void OnShow(const UIDataPtr& data) override;
    void ClearUIComponents() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;
};
