#pragma once
// An HTTP exchange in flight, awaited frame by frame like any AsyncOperation.
// The result is filled in and IsDone() turns true on the main thread, when the
// frame loop drains engine::MainThreadQueue; the completion, if any, runs
// there too. Whoever holds the exchange may drop it at any time: an answer
// for an exchange nobody holds any more is dropped, and so is one that
// arrives after the queue's pending work was discarded (an Application's
// teardown) since the exchange began.
#include "engine/base/AsyncOperation.h"
#include "engine/net/HttpResult.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace engine {

namespace detail {
class HttpWorker;
struct HttpExchangeAccess;

// Shared by the exchange and the worker's transfer: the worker holds the
// gate while it runs a request's callbacks, so closing it waits for a running
// callback and no callback starts afterwards.
struct HttpTransferShared {
    std::recursive_mutex gate;
    bool closed = false;
    std::atomic<std::int64_t> received{0};
    std::atomic<std::int64_t> expected{-1};
};
}  // namespace detail

class HttpExchange : public AsyncOperation {
public:
    using Completion = std::function<void(HttpExchange&)>;

    ~HttpExchange() override;
    HttpExchange(const HttpExchange&) = delete;
    HttpExchange& operator=(const HttpExchange&) = delete;

    // Stops the exchange: it is done at once as a network error "Request
    // aborted"; the completion does not run; nothing more arrives.
    void Abort();

    // Runs on the main thread when the answer is in; at once when it already is.
    void OnComplete(Completion completion);

    const HttpResult& Result() const { return result_; }
    long ResponseCode() const { return result_.responseCode; }
    bool IsNetworkError() const { return result_.networkError; }
    const std::string& Error() const { return result_.error; }
    const std::vector<std::uint8_t>& Body() const { return result_.body; }
    std::string BodyText() const { return result_.BodyText(); }
    const std::string& Url() const { return url_; }

    // Share of the body received, when the server gave its length.
    float Progress() const override;

private:
    friend class detail::HttpWorker;
    friend struct detail::HttpExchangeAccess;
    HttpExchange(std::uint64_t id, std::string url, std::weak_ptr<detail::HttpWorker> worker,
                 std::shared_ptr<detail::HttpTransferShared> shared);
    void Deliver(HttpResult result);
    void Close();

    std::uint64_t id_;
    std::string url_;
    std::weak_ptr<detail::HttpWorker> worker_;
    std::shared_ptr<detail::HttpTransferShared> shared_;
    HttpResult result_;
    Completion completion_;
};

using HttpExchangePtr = std::shared_ptr<HttpExchange>;

}  // namespace engine
