#pragma once
// The real-name form: the player types the legal name and the identity-card
// number for the server to check, or goes on as a guest while the guest's
// time allows. A passed check (after its success box) or the guest path runs
// the opener's callback and closes the form; a refused check leaves the
// fields for the player to correct. The close button only closes the form,
// so the start-up waits on the boot screen until the player leaves.
//
// The number is handed to the request and never logged or kept.
//
// Template fields (references): "idName", "idCard" (input fields),
// "closeBtn", "confirmBtn", "guestBtn" (buttons).
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "framework/panel/UIPanel.h"

class AuthenticationPanelData : public UIPanelData {
public:
    // The guest's play time is used up: the guest button only says so.
    bool IsGuestOvertime = false;
    // Run when the check passes or the player goes on as a guest.
    std::function<void()> authPassCallback;
};

class AuthenticationPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "AuthenticationPanel";
    static constexpr int kGuestOvertimeDoc = 880;

    // A check is in flight: confirm does nothing until it ends.
    bool authing = false;
    std::shared_ptr<AuthenticationPanelData> mData;

    engine::Ref<engine::InputField> idName;
    engine::Ref<engine::InputField> idCard;
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> confirmBtn;
    engine::Ref<engine::Button> guestBtn;

    void OnConfirmBtnClick();
    void OnGuestBtnClick();
    void OnCancelBtnClick();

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
    void OnAuthPassed();
    void OnAuthEnded();
};
