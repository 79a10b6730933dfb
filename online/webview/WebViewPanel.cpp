/*
 * Shows one web page in a panel and switches its parts between loading, shown and failed. OnShow
 * resets the parts, sets the web view's handlers and starts the load; the handlers then lead to
 * OnPageFinished or OnErrorReceived, which end the loading state. After a failure the reload
 * button starts the same address again through the same handlers. Closing or destroying the panel
 * removes the handlers before it stops the web view, so that no late result reaches it.
 */
#include "online/webview/WebViewPanel.h"

#include "engine/base/LogSink.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/tween/Tweens.h"
#include "framework/hooks/FrameworkHooks.h"
#include "framework/manager/UIMgr.h"
#include "framework/util/UGUIHelper.h"

namespace {

// The reload button's label; the text table has none for it.
std::string ReloadLabel() {
    // Language 1 gets simplified Chinese and 2 traditional; every other value falls back to
    // English.
    switch (FrameworkHooks::Language()) {
        case 1: return "重新加载";
        case 2: return "重新載入";
        default: return "Reload";
    }
}

// What the page area says once the browser has the page.
std::string OpenedInBrowser() {
    switch (FrameworkHooks::Language()) {
        case 1: return "页面已在浏览器中打开";
        case 2: return "頁面已在瀏覽器中開啟";
        default: return "The page has opened in your browser";
    }
}

}  // namespace

// Copies the template references only. webView_ is a unique_ptr and cannot be shared, so its
// default initializer gives the copy a web view of its own, and mData stays null until OnShow.
WebViewPanel::WebViewPanel(const WebViewPanel& other)
    : UIPanel(other),
      closeBtn(other.closeBtn),
      reloadBtn(other.reloadBtn),
      loadingCricle(other.loadingCricle),
      errMsg(other.errMsg),
      content(other.content),
      address(other.address) {}

void WebViewPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("closeBtn", closeBtn);
    fields.ReadRef("reloadBtn", reloadBtn);
    fields.ReadRef("loadingCricle", loadingCricle);
    fields.ReadRef("errMsg", errMsg);
    fields.ReadRef("content", content);
    fields.ReadRef("address", address);
}

void WebViewPanel::RegisterUIEvent() {
    UGUIHelper::AddOnClickEvent(closeBtn.Get(), engine::Button::ClickListener::Bind(this, &WebViewPanel::OnCloseBtnClick));
    UGUIHelper::AddOnClickEvent(reloadBtn.Get(),
                                engine::Button::ClickListener::Bind(this, &WebViewPanel::OnReloadBtnClick));
}

// Can be called repeatedly with the same value: the old pulse is killed first, so pulses never
// pile up on the circle.
void WebViewPanel::SetLoading(bool loading) {
    engine::GameObject* circle = loadingCricle.Get();
    if (!circle) return;
    circle->SetActive(loading);
    // The pulse runs only while the circle shows, on real time.
    engine::Tweens::Kill(circle);
    // A pulse stopped halfway may leave the circle smaller than full size, and the next one would
    // start from there.
    circle->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (!loading) return;
    // The circle shrinks to 0.8 in half a second and grows back in the next, so a full beat takes
    // one second. SetTarget ties the pulse to the circle, which is what Kill looks it up by.
    if (engine::TweenPtr pulse = engine::Tweens::Scale(circle->transform(), 0.8f, 0.5f)) {
        pulse->SetLoops(-1, engine::LoopType::Yoyo)->SetIgnoreTimeScale(true)->SetTarget(circle);
    }
}

// Accepts null, so callers can pass a reference that the template left unset.
void WebViewPanel::SetActive(engine::Component* component, bool active) {
    if (component && component->gameObject()) component->gameObject()->SetActive(active);
}

void WebViewPanel::ShowPage(bool visible) {
    SetActive(content.Get(), visible);
    // The address text is written only on showing; hiding leaves the old text in place, unseen.
    if (visible && address.Get() && mData) address->SetText(OpenedInBrowser() + "\n\n" + mData->Url);
}

void WebViewPanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    if (engine::Button* button = reloadBtn.Get()) {
        // The label is found by its child name "Text"; a template without that child keeps its own
        // wording.
        if (engine::Transform* label = button->transform()->Find("Text")) {
            if (auto* text = label->gameObject()->GetComponent<engine::Text>()) text->SetText(ReloadLabel());
        }
    }
    mData = DataAs<WebViewPanelData>(data);
    // Opened without data, the panel still gets an object with an empty Url, so the load below can
    // read mData without a check.
    if (!mData) mData = std::make_shared<WebViewPanelData>();
    // A panel shown a second time may still carry the page, button or error of its last load, so
    // every part is set anew.
    ShowPage(false);
    SetActive(reloadBtn.Get(), false);
    SetActive(errMsg.Get(), false);
    SetLoading(true);

    // The handlers hold a Ref, not a plain pointer: a result that comes after the panel is gone
    // finds null and does nothing.
    engine::Ref<WebViewPanel> self(this);
    engine::host::WebView::Handlers handlers;
    handlers.pageFinished = [self](long status) {
        if (WebViewPanel* panel = self.Get()) panel->OnPageFinished(status);
    };
    handlers.errorReceived = [self](int code, const std::string& message) {
        if (WebViewPanel* panel = self.Get()) panel->OnErrorReceived(code, message);
    };
    handlers.shouldClose = [self] {
        WebViewPanel* panel = self.Get();
        // With no panel left to decide, the web view may close.
        return panel ? panel->OnShouldClose() : true;
    };
    // Set before Load, so that even a result that comes at once finds its handler.
    webView_->SetHandlers(std::move(handlers));
    webView_->Load(mData->Url);
}

void WebViewPanel::OnPageFinished(long status) {
    SetLoading(false);
    // Only 200 counts as success. A 404, for example, is logged, leaves the page hidden and brings
    // up the reload button without an error text.
    if (status == 200) {
        // The page appears at once, without a fade or a slide.
        ShowPage(true);
        return;
    }
    engine::LogSink::Write(engine::LogSeverity::Warning,
                           "[ WebViewPanel:] the page answered " + std::to_string(status));
    SetActive(reloadBtn.Get(), true);
}

void WebViewPanel::OnErrorReceived(int code, const std::string& message) {
    engine::LogSink::Write(engine::LogSeverity::Warning,
                           "[ WebViewPanel:] load error " + std::to_string(code) + ": " + message);
    // The text is set before the field is shown, so an earlier message does not appear first.
    if (engine::Text* text = errMsg.Get()) text->SetText(message);
    SetActive(errMsg.Get(), true);
    SetLoading(false);
    SetActive(reloadBtn.Get(), true);
}

bool WebViewPanel::OnShouldClose() {
    UIMgr::ClosePanel<WebViewPanel>();
    return true;
}

// The handlers set in OnShow still stand, so this load ends in the same two methods as the first.
// The page needs no hiding here, since a failed load never showed it.
void WebViewPanel::OnReloadBtnClick() {
    webView_->Load(mData ? mData->Url : std::string());
    SetActive(reloadBtn.Get(), false);
    SetLoading(true);
    SetActive(errMsg.Get(), false);
}

void WebViewPanel::OnCloseBtnClick() { UIMgr::ClosePanel<WebViewPanel>(); }

// The panel expects no messages, so one that arrives is logged as an error and otherwise ignored.
void WebViewPanel::ProcessMsg(int eventId, const engine::Payload&) {
    engine::LogSink::Write(engine::LogSeverity::Error,
                           "[ WebViewPanel:] message " + std::to_string(eventId) + " is not handled here");
}

void WebViewPanel::ClearUIComponents() {
    // A page still loading answers nobody once the panel goes.
    webView_->SetHandlers({});
    webView_->Stop();
}

// Repeats the steps of ClearUIComponents before the base class tears down, so the web view falls
// silent whichever way the panel goes.
void WebViewPanel::OnDestroy() {
    webView_->SetHandlers({});
    webView_->Stop();
    UIPanel::OnDestroy();
}
