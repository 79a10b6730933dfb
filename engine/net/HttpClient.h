#pragma once
// The HTTP client: libcurl driven by one worker thread that runs any number of
// exchanges side by side; answers come back to the main thread through
// engine::MainThreadQueue (see HttpExchange). Redirects are never followed.
#include "engine/net/HttpExchange.h"
#include "engine/net/HttpRequest.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace detail {
class HttpWorker;
}

class HttpClient {
public:
    static HttpClient& Instance();

    HttpExchangePtr Send(HttpRequest request, HttpExchange::Completion completion = {});
    HttpExchangePtr Get(std::string url, HttpHeaders headers = {}, HttpExchange::Completion completion = {});
    HttpExchangePtr Post(std::string url, std::vector<std::uint8_t> body, HttpHeaders headers = {},
                         HttpExchange::Completion completion = {});

    // Exchanges the worker still holds, finished ones not yet handed back
    // excluded; aborted ones leave it soon after.
    std::size_t InFlight() const;

    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    HttpClient();
    std::shared_ptr<detail::HttpWorker> worker_;
};

}  // namespace engine
