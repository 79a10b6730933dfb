// Pictures of the bridge's screens in each language, for looking at them:
// run with WOODCARVER_SCREENSHOT_DIR set to a folder (under Xvfb, or with the
// SDL dummy driver when there is no display). Skipped otherwise.
#include <gtest/gtest.h>

#include <httplib.h>

#include <cstdlib>
#include <thread>

#include "BridgeTest.h"
#include "core/settings/GameInnerSetting.h"
#include "engine/host/UiHostDialogs.h"
#include "engine/host/WebView.h"
#include "framework/manager/UIMgr.h"
#include "online/webview/WebViewPanel.h"

#ifdef WOODCARVER_HAS_WINDOW
#include "engine/render/SdlWindowRenderer.h"
#endif

namespace bridgetest {
namespace {

#ifdef WOODCARVER_HAS_WINDOW
TEST_F(BridgeTest, ScreenshotsOfTheHostDialogsAndTheNoticePage) {
    const char* dir = std::getenv("WOODCARVER_SCREENSHOT_DIR");
    // An empty value counts as unset, so the test is skipped in an ordinary run.
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "WOODCARVER_SCREENSHOT_DIR is not set";
    // Must happen before the window is installed. Without a display the dummy driver is forced,
    // even over a value already set.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::SdlWindowOptions options;
    options.hidden = true;
    engine::SdlWindowRenderer* window = engine::InstallSdlWindow(*app_, options);
    ASSERT_NE(nullptr, window);
    const std::filesystem::path out(dir);
    auto shoot = [&](const std::string& name) {
        // Twenty frames pass before the picture is saved, so that the screen has been laid out and
        // drawn.
        Step(20);
        EXPECT_TRUE(window->SaveScreenshot(out / (name + ".png"))) << name;
    };
    const char* languages[] = {"en", "zh-CN", "zh-HK"};
    for (int language = 0; language < 3; ++language) {
        GameInnerSetting::Instance().Language(language);
        const std::string suffix = std::string("-") + languages[language];
        // The dialogs take their language from this lambda, the panels from GameInnerSetting, so
        // both are set in each round.
        engine::host::UiHostDialogs dialogs([language] { return language; });
        dialogs.AskSignIn(1, [](auto) {});
        shoot("host-sign-in" + suffix);
        // Removes the dialog at once, so that it is not in the next picture.
        app_->DestroyImmediate(dialogs.Showing());
        dialogs.ShowAdvertisement(5.0f, [] {}, [](bool) {});
        shoot("host-advertisement" + suffix);
        app_->DestroyImmediate(dialogs.Showing());
        dialogs.AskPayment(1, [](bool) {});
        shoot("host-payment" + suffix);
        app_->DestroyImmediate(dialogs.Showing());
    }
    // An opener that does nothing keeps the run from opening pages outside the test.
    engine::host::WebView::SetOpener([](const std::string&) {});
    httplib::Server pages;
    // Each connection serves one request and is then closed, so no idle one delays the server's
    // stop.
    pages.set_keep_alive_max_count(1);
    pages.Get("/notice_cn.html", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/html"); });
    // Binding before the thread starts makes the port known here, and any free one will do.
    const int port = pages.bind_to_any_port("127.0.0.1");
    std::thread listener([&pages] { pages.listen_after_bind(); });
    while (!pages.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int language = 0; language < 3; ++language) {
        GameInnerSetting::Instance().Language(language);
        const std::string suffix = std::string("-") + languages[language];
        auto data = std::make_shared<WebViewPanelData>();
        // Not a web address, so the panel shows its error state without needing the network.
        data->Url = "file:///not-a-web-page";
        UIMgr::OpenPanel<WebViewPanel>(UILevel::Level2, data);
        shoot("notice-error" + suffix);
        WebViewPanel* panel = UIMgr::GetPanel<WebViewPanel>();
        ASSERT_NE(nullptr, panel);
        panel->OnReloadBtnClick();
        // Stopped before a frame passes, so the load cannot finish and the picture keeps the
        // loading state.
        panel->webView().Stop();
        shoot("notice-loading" + suffix);
        // The panel reads the address from its data again on reload, so changing it in place is
        // enough.
        panel->mData->Url = "http://127.0.0.1:" + std::to_string(port) + "/notice_cn.html";
        panel->OnReloadBtnClick();
        // The page loads over a real connection, so this waits for the end of loading instead of a
        // fixed number of frames.
        Pump([panel] { return !panel->webView().isLoading(); });
        shoot("notice-shown" + suffix);
        UIMgr::ClosePanel<WebViewPanel>();
        Step();
    }
    // Stopping the server lets the listening call return; without that, join would wait forever.
    pages.stop();
    listener.join();
}
#endif

}  // namespace
}  // namespace bridgetest
