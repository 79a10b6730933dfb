#pragma once
// The HTTP layer. A few I/O threads read and write every connection
// asynchronously; only a request that has arrived whole goes to a worker
// thread, so a connection that is idle or trickles its bytes never holds a
// worker. A request must arrive within its deadline, an idle keep-alive
// connection is closed after its limit, and one client address may hold only
// so many connections at once.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "server/transport/HttpOutcome.h"

namespace server {

class HttpConnection;

struct HttpLimits {
    std::size_t maxBodyBytes = 1 << 20;
    // From the first byte of a request to its last (and for writing an answer).
    std::chrono::milliseconds requestDeadline{30000};
    // How long a kept-alive connection may wait for its next request.
    std::chrono::milliseconds keepAliveIdle{20000};
    int connectionsPerAddress = 64;
    int workerThreads = 32;
};

// One request that arrived whole.
struct HttpRequestData {
    std::string method;
    // Without the query.
    std::string path;
    std::string body;
    std::string peerAddress;
    // The "language" header's text, empty when absent.
    std::string language;
};

class HttpServer {
public:
    // Runs on a worker thread; may block (storage, password hashing).
    using Handler = std::function<HttpOutcome(HttpRequestData& request)>;

    HttpServer(HttpLimits limits, Handler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and starts serving; port 0 takes any free port.
    bool Start(const std::string& address, int port, std::string& error);
    int Port() const;
    // Stops accepting, closes idle and half-read connections at once, lets
    // the requests being served answer, then returns.
    void Stop();

private:
    friend class HttpConnection;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace server
