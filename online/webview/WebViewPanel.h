#pragma once
// The notice page on the dialog level: the loading animation while the page
// loads, the page once it answered 200 (on the desktop it opens in the
// browser and the panel shows its address), the reload button when it
// answered otherwise, and the web view's message beside it after a load
// error. Nothing is retried by itself.
#include <memory>

#include "engine/core/object/Ref.h"
#include "engine/host/WebView.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/panel/UIPanel.h"
#include "online/webview/WebViewPanelData.h"

class WebViewPanel : public UIPanel {
public:
    static constexpr float kShowSeconds = 0.4f;

    WebViewPanel() = default;
    WebViewPanel(const WebViewPanel& other);

    // Template fields.
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> reloadBtn;
    engine::Ref<engine::GameObject> loadingCricle;
    engine::Ref<engine::Text> errMsg;
    engine::Ref<engine::Image> content;
    engine::Ref<engine::Text> address;  // the page's address inside content
    std::shared_ptr<WebViewPanelData> mData;

    engine::host::WebView& webView() { return *webView_; }

    void Deserialize(const engine::ComponentFields& fields) override;

    void OnReloadBtnClick();
    void OnCloseBtnClick();

protected:
    void OnShow(const UIDataPtr& data) override;
    void RegisterUIEvent() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;
    void ClearUIComponents() override;
    void OnDestroy() override;

private:
    void OnPageFinished(long status);
    void OnErrorReceived(int code, const std::string& message);
    bool OnShouldClose();
    void ShowPage(bool visible);
    void SetLoading(bool loading);
    static void SetActive(engine::Component* component, bool active);

    std::unique_ptr<engine::host::WebView> webView_ = std::make_unique<engine::host::WebView>();
};
