/*
 * Takes the form from its opening data to the opener's callback. InitUI keeps the opener's record
 * in mData; a confirm click sends both fields through GameManager::RequestAuth18, and one of two
 * completions leads back into the panel. authing is set from the request until a completion clears
 * it, which blocks a second send meanwhile. Buttons are wired in RegisterUIEvent and unwired in
 * ClearUIComponents with equally bound listeners.
 */
#include "online/realname/AuthenticationPanel.h"

#include "core/game/GameManager.h"
#include "engine/core/data/ComponentFields.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "framework/util/UGUIHelper.h"

namespace {

constexpr std::string_view kLogPrefix = "[ AuthenticationPanel:]";

// An unset reference reads as empty text, which the confirm handler treats like a field left
// blank.
std::string FieldText(const engine::Ref<engine::InputField>& field) {
    const engine::InputField* input = field.Get();
    return input ? input->text() : std::string();
}

// The listener is removed before it is added, so wiring the same button twice still gives one call
// per click.
void Wire(const engine::Ref<engine::Button>& button, const engine::Button::ClickListener& listener) {
    if (engine::Button* target = button.Get()) {
        UGUIHelper::RemoveListener(target, listener);
        UGUIHelper::AddOnClickEvent(target, listener);
    }
}

void Unwire(const engine::Ref<engine::Button>& button, const engine::Button::ClickListener& listener) {
    if (engine::Button* target = button.Get()) UGUIHelper::RemoveListener(target, listener);
}

}  // namespace

void AuthenticationPanel::InitUI(const UIDataPtr& data) {
    mData = DataAs<AuthenticationPanelData>(data);
    // Opened without a record, the form gets a default one: IsGuestOvertime is false and the
    // callback is empty, so the guest button just closes the form.
    if (!mData) mData = std::make_shared<AuthenticationPanelData>();
}

void AuthenticationPanel::RegisterUIEvent() {
    using Listener = engine::Button::ClickListener;
    Wire(confirmBtn, Listener::Bind(this, &AuthenticationPanel::OnConfirmBtnClick));
    Wire(guestBtn, Listener::Bind(this, &AuthenticationPanel::OnGuestBtnClick));
    Wire(closeBtn, Listener::Bind(this, &AuthenticationPanel::OnCancelBtnClick));
}

void AuthenticationPanel::OnShow(const UIDataPtr& data) { UIPanel::OnShow(data); }

void AuthenticationPanel::OnHide() { UIPanel::OnHide(); }

void AuthenticationPanel::OnClose() { UIPanel::OnClose(); }

void AuthenticationPanel::OnConfirmBtnClick() {
    const std::string name = FieldText(idName);
    const std::string number = FieldText(idCard);
    // A blank field sends nothing and gives no message; the last test drops clicks made while a
    // check is out.
    if (name.empty() || number.empty() || authing) return;
    GameManager* game = GameManager::Instance();
    // Tested before authing is set, so a later click can try again.
    if (!game) {
        Log::E(std::string(kLogPrefix) + " no game manager to send the check through");
        return;
    }
    // Must come before the request. If a completion ran inside the call and the flag were set
    // afterwards, it would be cleared first and then stay true, and confirm would stop responding.
    authing = true;
    // The completions hold a reference instead of a bare this, because the panel may be closed
    // while the check is out; each tests it and drops the answer when the panel is gone.
    const engine::Ref<AuthenticationPanel> self(this);
    game->RequestAuth18(
        name, number,
        [self] {
            if (AuthenticationPanel* panel = self.Get()) panel->OnAuthPassed();
        },
        [self] {
            if (AuthenticationPanel* panel = self.Get()) panel->OnAuthEnded();
        });
}

void AuthenticationPanel::OnAuthPassed() {
    Log::I(std::string(kLogPrefix) + " real-name check passed");
    // Copied first: the callback may close this panel or restart the game.
    const std::shared_ptr<AuthenticationPanelData> data = mData;
    authing = false;
    if (data && data->authPassCallback) data->authPassCallback();
    // No member is touched after the callback: the close goes by panel type, since this panel may
    // already be closed.
    UIMgr::ClosePanel<AuthenticationPanel>();
}

// The form stays open with its text untouched, and clearing the flag lets confirm send again.
void AuthenticationPanel::OnAuthEnded() {
    authing = false;
    Log::I(std::string(kLogPrefix) + " real-name check ended without a pass");
}

void AuthenticationPanel::OnGuestBtnClick() {
    const std::shared_ptr<AuthenticationPanelData> data = mData;
    // With the guest's time used up, the box is all that happens: the form stays open and the
    // callback does not run.
    if (data && data->IsGuestOvertime) {
        MessageBox::Show(kGuestOvertimeDoc);
        return;
    }
    if (data && data->authPassCallback) data->authPassCallback();
    UIMgr::ClosePanel<AuthenticationPanel>();
}

void AuthenticationPanel::OnCancelBtnClick() { UIMgr::ClosePanel<AuthenticationPanel>(); }

void AuthenticationPanel::ClearUIComponents() {
    using Listener = engine::Button::ClickListener;
    // Unwiring comes before the references are cleared, because Unwire does nothing on an empty
    // reference and the listener would stay on the button.
    Unwire(confirmBtn, Listener::Bind(this, &AuthenticationPanel::OnConfirmBtnClick));
    Unwire(guestBtn, Listener::Bind(this, &AuthenticationPanel::OnGuestBtnClick));
    Unwire(closeBtn, Listener::Bind(this, &AuthenticationPanel::OnCancelBtnClick));
    idName = nullptr;
    idCard = nullptr;
    closeBtn = nullptr;
    confirmBtn = nullptr;
    guestBtn = nullptr;
}

void AuthenticationPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E(std::string(kLogPrefix) + " takes no messages: " + std::to_string(eventId));
}

void AuthenticationPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("idName", idName);
    fields.ReadRef("idCard", idCard);
    fields.ReadRef("closeBtn", closeBtn);
    fields.ReadRef("confirmBtn", confirmBtn);
    fields.ReadRef("guestBtn", guestBtn);
}
