/*
 * Declares a worker that takes requests and cancellations from other threads into mutex-guarded
 * queues, while its own thread alone moves them to active_ and drives them through multi_.
 */
#pragma once
// The thread that drives libcurl. Internal to engine/net: use HttpClient.
#include "engine/net/HttpExchange.h"
#include "engine/net/HttpRequest.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::detail {

struct HttpTransfer;

class HttpWorker : public std::enable_shared_from_this<HttpWorker> {
public:
    HttpWorker();
    // Defined in the .cpp file, where HttpTransfer is complete, as unique_ptr needs that to delete
    // one.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    HttpExchangePtr Start(HttpRequest request, HttpExchange::Completion completion);
    void Cancel(std::uint64_t id);
    std::size_t InFlight() const;

private:
    void Run();
    void Wake();

    // Used by the worker thread while it runs, except for wake-ups.
    CURLM* multi_ = nullptr;
    mutable std::mutex mutex_;
    bool stopping_ = false;
    std::uint64_t nextId_ = 1;
    std::vector<std::unique_ptr<HttpTransfer>> pendingAdds_;
    std::vector<std::uint64_t> pendingCancels_;
    std::atomic<std::size_t> activeCount_{0};
    // Touched by the worker thread only.
    std::map<std::uint64_t, std::unique_ptr<HttpTransfer>> active_;
    std::thread thread_;
};

}  // namespace engine::detail
