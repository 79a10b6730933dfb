/*
 * Offers one shared HTTP client that leaves the transfers to a worker object. Get and Post fill in
 * a request and pass it to Send, which starts it on the worker and returns the exchange, so each
 * request takes the same path.
 */
#include "engine/net/HttpClient.h"

#include "engine/net/HttpWorker.h"

namespace engine {

HttpClient& HttpClient::Instance() {
    // Built on the first call, which the language makes safe between threads, and destroyed at
    // program exit.
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : worker_(std::make_shared<detail::HttpWorker>()) {}

HttpClient::~HttpClient() = default;

HttpExchangePtr HttpClient::Send(HttpRequest request, HttpExchange::Completion completion) {
    return worker_->Start(std::move(request), std::move(completion));
}

HttpExchangePtr HttpClient::Get(std::string url, HttpHeaders headers, HttpExchange::Completion completion) {
    HttpRequest request;
    request.method = HttpMethod::Get;
    request.url = std::move(url);
    request.headers = std::move(headers);
    return Send(std::move(request), std::move(completion));
}

HttpExchangePtr HttpClient::Post(std::string url, std::vector<std::uint8_t> body, HttpHeaders headers,
                                 HttpExchange::Completion completion) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    request.body = std::move(body);
    request.headers = std::move(headers);
    return Send(std::move(request), std::move(completion));
}

std::size_t HttpClient::InFlight() const { return worker_->InFlight(); }

}  // namespace engine
