#pragma once
// The embedded web view of a phone, on the desktop: a page is fetched once to
// learn how it answers (status, or the network error), and a page that
// answers 200 is opened in the desktop's browser, since the game's window
// draws no web pages. Only http and https addresses load; anything else is
// an error. Redirects are not followed (a 301 finishes with status 301).
// Answers arrive on the main thread; none arrives after the view is gone or
// loads another page.
#include <functional>
#include <memory>
#include <string>

#include "engine/net/HttpExchange.h"

namespace engine::host {

class WebView {
public:
    struct Handlers {
        std::function<void(long status)> pageFinished;
        std::function<void(int code, const std::string& message)> errorReceived;
        // The page or the system back asks to close; true allows it.
        std::function<bool()> shouldClose;
    };

    static constexpr int kRefusedAddress = -10;
    static constexpr int kNetworkError = -2;

    WebView() = default;
    ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    void SetHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
    void Load(const std::string& url);
    // The back key or the page's own close.
    bool RequestClose();
    const std::string& url() const { return url_; }
    bool isLoading() const { return exchange_ != nullptr; }
    // Drops the load under way; its answer reaches nobody.
    void Stop();

    // Where pages that answered 200 go; default: the URL opener. Tests
    // replace it; an empty one restores the default.
    using Opener = std::function<void(const std::string& url)>;
    static Opener SetOpener(Opener opener);

private:
    Handlers handlers_;
    std::string url_;
    HttpExchangePtr exchange_;
};

}  // namespace engine::host
