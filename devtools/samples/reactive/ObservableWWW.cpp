/*
 * Wraps one HTTP GET as a stream, with a shared flag deciding whether the answer or the disposal
 * came first.
 */
#include "devtools/samples/reactive/ObservableWWW.h"

#include <memory>

#include "engine/net/HttpClient.h"

namespace rx {

Observable<WWWResult> ObservableWWW::GetBytes(const std::string& url) {
    return Observable<WWWResult>([url](Observable<WWWResult>::Observer observer) {
        auto live = std::make_shared<bool>(true);
        engine::HttpExchangePtr exchange =
            engine::HttpClient::Instance().Get(url, {}, [live, observer](engine::HttpExchange& done) {
                // The flag is cleared before the observer runs, so an observer that disposes its
                // own subscription does not abort the finished exchange.
                if (!*live) return;
                *live = false;
                WWWResult result;
                result.responseCode = done.ResponseCode();
                result.ok = !done.IsNetworkError() && done.ResponseCode() >= 200 && done.ResponseCode() < 300;
                // Filled on success too: a 200 answer leaves "HTTP 200" here, so test ok, not an
                // empty error.
                result.error = done.IsNetworkError() ? done.Error() : "HTTP " + std::to_string(done.ResponseCode());
                result.bytes = done.Body();
                observer(result);
            });
        // The subscription keeps the exchange alive until it is disposed.
        return Disposable([live, exchange] {
            if (!*live) return;
            *live = false;
            exchange->Abort();
        });
    });
}

}  // namespace rx
