/*
 * Fetches a page to learn its status and passes it to an opener if the status is 200. Load first
 * drops the previous fetch, then checks the address and starts an exchange, whose completion calls
 * one of the handlers. At most one exchange is held at a time, and holding it is what counts as
 * loading. The opener is shared by all views of the process.
 */
#include "engine/host/WebView.h"

#include "engine/base/LogSink.h"
#include "engine/host/DesktopHost.h"
#include "engine/io/UrlOpener.h"
#include "engine/net/HttpClient.h"

namespace engine::host {

namespace {

WebView::Opener& CurrentOpener() {
    static WebView::Opener opener;
    return opener;
}

}  // namespace

WebView::~WebView() { Stop(); }

void WebView::Stop() {
    if (!exchange_) return;
    HttpExchangePtr exchange = std::move(exchange_);
    // The member is emptied before the abort, so whatever the abort sets off already sees a view
    // that is not loading.
    exchange_.reset();
    exchange->Abort();
}

void WebView::Load(const std::string& url) {
    Stop();
    // Stored before the check, so url() names a refused address as well.
    url_ = url;
    if (!DesktopHost::IsWebAddress(url)) {
        LogSink::Write(LogSeverity::Warning, "WebView: refused, not an http or https address");
        if (handlers_.errorReceived) handlers_.errorReceived(kRefusedAddress, "Only http and https pages open");
        return;
    }
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = 30;
    exchange_ = HttpClient::Instance().Send(std::move(request));
    // The exchange is aborted before the view goes, so `this` outlives the call.
    exchange_->OnComplete([this, url](HttpExchange& exchange) {
        // Released before the handlers run: a handler may call Load again, and a later reset would
        // drop that new exchange.
        exchange_.reset();
        if (exchange.IsNetworkError()) {
            if (handlers_.errorReceived) handlers_.errorReceived(kNetworkError, exchange.Error());
            return;
        }
        const long status = exchange.ResponseCode();
        if (status == 200) {
            // A copy is called, so the opener may replace itself through SetOpener while it runs.
            const Opener opener = CurrentOpener();
            if (opener) {
                opener(url);
            } else {
                UrlOpener::Open(url);
            }
        }
        if (handlers_.pageFinished) handlers_.pageFinished(status);
    });
}

bool WebView::RequestClose() { return handlers_.shouldClose ? handlers_.shouldClose() : true; }

WebView::Opener WebView::SetOpener(Opener opener) {
    Opener previous = std::move(CurrentOpener());
    CurrentOpener() = std::move(opener);
    return previous;
}

}  // namespace engine::host
