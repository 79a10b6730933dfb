/*
 * Takes one exchange to its single end, either Deliver with a result or Abort with an error.
 * Whichever comes first marks it done, and the other then returns without effect. A completion set
 * earlier waits for Deliver; one set afterwards runs at once unless the exchange was aborted.
 */
#include "engine/net/HttpExchange.h"

#include "engine/base/LogSink.h"
#include "engine/net/HttpWorker.h"

#include <algorithm>

namespace engine {

HttpExchange::HttpExchange(std::uint64_t id, std::string url, std::weak_ptr<detail::HttpWorker> worker,
                           std::shared_ptr<detail::HttpTransferShared> shared)
    : id_(id), url_(std::move(url)), worker_(std::move(worker)), shared_(std::move(shared)) {}

HttpExchange::~HttpExchange() {
    if (!IsDone()) Close();
}

void HttpExchange::Close() {
    {
        std::lock_guard gate(shared_->gate);
        shared_->closed = true;
    }
    // The gate is released by now, and the weak pointer yields nothing once the worker is gone.
    if (auto worker = worker_.lock()) worker->Cancel(id_);
}

void HttpExchange::Abort() {
    if (IsDone()) return;
    Close();
    result_ = HttpResult{};
    result_.networkError = true;
    result_.aborted = true;
    result_.error = "Request aborted";
    completion_ = nullptr;
    MarkDone();
}

void HttpExchange::OnComplete(Completion completion) {
    if (!IsDone()) {
        completion_ = std::move(completion);
        return;
    }
    if (completion && !result_.aborted) completion(*this);
}

float HttpExchange::Progress() const {
    if (IsDone()) return 1.0f;
    const auto expected = shared_->expected.load();
    // Covers both an unknown length, initially -1, and a zero one, which would otherwise be a
    // divisor.
    if (expected <= 0) return 0.0f;
    const auto received = shared_->received.load();
    return std::min(1.0f, static_cast<float>(static_cast<double>(received) / static_cast<double>(expected)));
}

void HttpExchange::Deliver(HttpResult result) {
    if (IsDone()) return;
    result_ = std::move(result);
    MarkDone();
    if (!completion_) return;
    // Moved out of the member, so the function and its captures are released after this one run,
    // even if they hold the exchange itself.
    Completion completion = std::move(completion_);
    completion_ = nullptr;
    // The frame loop drains the queue that runs this: nothing may escape.
    try {
        completion(*this);
    } catch (const std::exception& e) {
        LogSink::Write(LogSeverity::Error, std::string("HTTP completion failed: ") + e.what());
    } catch (...) {
        LogSink::Write(LogSeverity::Error, "HTTP completion failed");
    }
}

}  // namespace engine
