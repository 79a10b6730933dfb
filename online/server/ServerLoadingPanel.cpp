/*
 * Showing the overlay sets its text and starts a one-shot timer; hiding, closing or timing out
 * ends the wait and runs the opener's callback. The timer is static, so each showing replaces the
 * one before it and destruction kills it.
 */
#include "online/server/ServerLoadingPanel.h"

#include "engine/core/data/ComponentFields.h"
#include "engine/core/tween/Tweens.h"
#include "framework/manager/UIMgr.h"

void ServerLoadingPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("content", content);
}

void ServerLoadingPanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    mData = DataAs<ServerLoadingPanelData>(data);
    // Missing data, or data of another type, is replaced by defaults: template text, 30 seconds
    // and no callbacks.
    if (!mData) mData = std::make_shared<ServerLoadingPanelData>();
    if (!mData->text.empty()) {
        if (engine::Text* text = content.Get()) text->SetText(mData->text);
    }
    KillDelay();
    // Only 0 selects the default: 0 gives 30 seconds, 12 stays 12.
    const int seconds = mData->duration == 0 ? kDefaultDuration : mData->duration;
    delayTween = engine::Tweens::DelayedCall(static_cast<float>(seconds), [self = engine::Ref<ServerLoadingPanel>(this)] {
        if (ServerLoadingPanel* panel = self.Get()) panel->OnTimeOut();
    }, false);
    // A restart destroys the overlay with the canvas root; its time-out must not outlive it.
    if (delayTween) delayTween->SetTarget(this);
}

void ServerLoadingPanel::OnTimeOut() {
    // The call that is running now is the pending one: it is done, not to be killed.
    delayTween.reset();
    // The local pointer keeps the data alive even if the callback shows the overlay again and
    // replaces mData.
    const std::shared_ptr<ServerLoadingPanelData> data = mData;
    if (data && data->timeoutCallback) data->timeoutCallback();
    UIMgr::ClosePanel<ServerLoadingPanel>();
}

void ServerLoadingPanel::OnHide() {
    UIPanel::OnHide();
    Ended();
}

void ServerLoadingPanel::OnClose() {
    UIPanel::OnClose();
    Ended();
}

void ServerLoadingPanel::Ended() {
    const std::shared_ptr<ServerLoadingPanelData> data = mData;
    if (data && data->callback) data->callback();
    KillDelay();
}

void ServerLoadingPanel::OnDestroy() {
    KillDelay();
    UIPanel::OnDestroy();
}

void ServerLoadingPanel::KillDelay() {
    if (!delayTween) return;
    // The shared pointer is emptied before Kill, so a nested call finds nothing pending.
    engine::TweenPtr pending = std::move(delayTween);
    delayTween.reset();
    pending->Kill();
}
