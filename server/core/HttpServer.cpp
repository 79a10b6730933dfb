/*
 * Accepts TCP connections and walks each through a loop of waiting, reading one request, handing
 * it to a worker pool and writing the answer. Read and write callbacks hold a shared pointer to
 * their connection, so it lives while such an operation is pending and reports its own end from
 * its destructor through Forget. Accepted sockets get a strand of their own, and workers post the
 * outcome back to it instead of answering themselves. Stop depends on the table of open
 * connections emptying: it closes the idle ones, waits for the rest, then joins the threads.
 */
#include "server/core/HttpServer.h"

#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/LogSink.h"
#include "server/core/RefusalLog.h"

namespace server {

namespace net = boost::asio;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;
using boost::system::error_code;

namespace {

constexpr int kListenBacklog = 1024;
constexpr std::uint32_t kHeaderLimit = 16 * 1024;
// Requests being served may take this long to answer once a stop begins.
constexpr auto kStopGrace = std::chrono::seconds(10);

// Half the cores, kept between 2 and 8: 12 cores give 6 threads, 32 give 8. hardware_concurrency
// may report 0 when it cannot tell, which max turns into 1.
int IoThreadCount() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<int>(std::clamp(cores / 2, 2u, 8u));
}

}  // namespace

struct HttpServer::Impl {
    Impl(HttpLimits l, Handler h)
        : limits(l), handler(std::move(h)), workers(static_cast<std::size_t>(l.workerThreads)) {}

    HttpLimits limits;
    Handler handler;

    // Declared before the I/O context: handlers still queued there when it is
    // destroyed end connections, which report back here.
    std::mutex mutex;
    std::condition_variable quiet;
    std::unordered_map<HttpConnection*, std::weak_ptr<HttpConnection>> open;
    std::unordered_map<std::string, int> perAddress;
    std::atomic<bool> stopping{false};

    net::io_context io;
    std::optional<net::executor_work_guard<net::io_context::executor_type>> work;
    tcp::acceptor acceptor{io};
    std::vector<std::thread> ioThreads;
    net::thread_pool workers;
    int port = 0;
    bool started = false;

    void Accept();
    // False when the address already holds its share of connections.
    bool Admit(const std::shared_ptr<HttpConnection>& connection, const std::string& address);
    void Forget(HttpConnection* connection, const std::string& address);
};

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(tcp::socket socket, HttpServer::Impl& server, std::string address)
        : socket_(std::move(socket)), timer_(socket_.get_executor()), server_(server), address_(std::move(address)) {}

    // Runs when the last reference goes, not when Close is called, so a closed connection counts
    // against its address until then. Forget takes the server's mutex, so the last reference must
    // not be dropped while that is held.
    ~HttpConnection() { server_.Forget(this, address_); }

    void Start() { WaitForRequest(); }

    // From any thread: ends the connection unless it is being served or
    // answered, in which case it ends once the answer is written.
    void CloseUnlessServing() {
        // serving_ belongs to the connection's strand, so the check is posted there rather than
        // made on the calling thread.
        net::post(socket_.get_executor(), [self = shared_from_this()] {
            if (!self->serving_) self->Close();
        });
    }

private:
    // An idle connection waits for readability only: no buffer, no worker.
    void WaitForRequest() {
        if (server_.stopping) return Close();
        // The last read may have taken in the start of a next request already. Those bytes would
        // not make the socket readable again, so waiting here could stall until the idle limit.
        if (buffer_.size() > 0) return ReadRequest();
        Arm(server_.limits.keepAliveIdle);
        socket_.async_wait(tcp::socket::wait_read, [self = shared_from_this()](const error_code& ec) {
            if (ec) return self->Close();
            self->ReadRequest();
        });
    }

    void ReadRequest() {
        parser_.emplace();
        parser_->body_limit(server_.limits.maxBodyBytes);
        parser_->header_limit(kHeaderLimit);
        Arm(server_.limits.requestDeadline);
        http::async_read_header(socket_, buffer_, *parser_,
                                [self = shared_from_this()](const error_code& ec, std::size_t) {
                                    if (ec) return self->OnRead(ec);
                                    self->OnHeader();
                                });
    }

    // A client that asks before sending its body is told to go on; the
    // deadline still runs from the request's first byte.
    void OnHeader() {
        const auto expect = parser_->get().find(http::field::expect);
        if (expect == parser_->get().end() || !boost::beast::iequals(expect->value(), "100-continue")) {
            return ReadBody();
        }
        static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        net::async_write(socket_, net::buffer(kContinue),
                         [self = shared_from_this()](const error_code& ec, std::size_t) {
                             if (ec) return self->OnRead(ec);
                             self->ReadBody();
                         });
    }

    void ReadBody() {
        http::async_read(socket_, buffer_, *parser_, [self = shared_from_this()](const error_code& ec, std::size_t) {
            self->OnRead(ec);
        });
    }

    void OnRead(const error_code& ec) {
        // From here until Answer arms it again no deadline runs, so a handler may take longer than
        // requestDeadline.
        timer_.cancel();
        if (ec == http::error::body_limit) {
            RefusalLog::Instance().Warn("[server] body over the limit from " + address_);
            // The rest of the body is still unread and would be taken for the next request, so the
            // connection is not kept alive after the 413. Both the header read, when
            // Content-Length is already too big, and the body read can end up here.
            serving_ = true;
            return Answer({413, "body too large", "text/plain"}, false);
        }
        if (ec) {
            // Clients that hang up, and reads ended by our own Close, are the normal end of a
            // connection and are not logged.
            if (ec != http::error::end_of_stream && ec != net::error::operation_aborted &&
                ec != net::error::eof && ec != net::error::connection_reset) {
                RefusalLog::Instance().Warn("[server] unreadable request from " + address_ + ": " + ec.message());
            }
            return Close();
        }
        http::request<http::string_body> request = parser_->release();
        parser_.reset();
        keepAlive_ = request.keep_alive();

        auto data = std::make_shared<HttpRequestData>();
        data->method = std::string(request.method_string());
        const std::string_view target(request.target().data(), request.target().size());
        data->path = std::string(target.substr(0, target.find('?')));
        data->body = std::move(request.body());
        data->peerAddress = address_;
        if (auto language = request.find("language"); language != request.end()) {
            data->language = std::string(language->value());
        }
        serving_ = true;
        net::post(server_.workers, [self = shared_from_this(), data] {
            HttpOutcome outcome;
            try {
                outcome = self->server_.handler(*data);
            } catch (const std::exception& e) {
                engine::LogSink::Write(engine::LogSeverity::Error, "[server] " + data->path + " failed: " + e.what());
                outcome = {500, "internal error", "text/plain"};
            }
            net::post(self->socket_.get_executor(), [self, outcome = std::move(outcome)]() mutable {
                self->Answer(std::move(outcome), self->keepAlive_);
            });
        });
    }

    void Answer(HttpOutcome outcome, bool keepAlive) {
        keepAlive = keepAlive && !server_.stopping;
        // response_ is a member because async_write refers to it until the write completes.
        response_ = {};
        response_.version(11);
        response_.result(static_cast<unsigned>(outcome.status));
        response_.set(http::field::content_type, outcome.contentType);
        response_.body() = std::move(outcome.body);
        response_.keep_alive(keepAlive);
        response_.prepare_payload();
        Arm(server_.limits.requestDeadline);
        http::async_write(socket_, response_,
                          [self = shared_from_this(), keepAlive](const error_code& ec, std::size_t) {
                              self->timer_.cancel();
                              self->serving_ = false;
                              // stopping is read again because a stop may have begun during the
                              // write; CloseUnlessServing passed this connection over then, so it
                              // has to close itself here.
                              if (ec || !keepAlive || self->server_.stopping) return self->Close();
                              self->WaitForRequest();
                          });
    }

    // The deadline of whatever the connection waits for now; when it passes
    // the connection is closed, which ends the wait.
    void Arm(std::chrono::milliseconds limit) {
        timer_.expires_after(limit);
        // A weak pointer, so a pending deadline does not keep a finished connection alive. Setting
        // a new expiry cancels the earlier wait, whose callback then gets an error and does
        // nothing.
        timer_.async_wait([weak = weak_from_this()](const error_code& ec) {
            if (ec) return;
            if (auto self = weak.lock()) self->Close();
        });
    }

    // Closing the socket makes pending operations complete with an error, and their callbacks then
    // release the connection. The deadline may close first and the read it ended may follow, so
    // later calls do nothing.
    void Close() {
        if (closed_) return;
        closed_ = true;
        error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
        timer_.cancel();
    }

    tcp::socket socket_;
    net::steady_timer timer_;
    HttpServer::Impl& server_;
    std::string address_;
    boost::beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::response<http::string_body> response_;
    bool keepAlive_ = false;
    bool serving_ = false;
    bool closed_ = false;
};

void HttpServer::Impl::Accept() {
    acceptor.async_accept(net::make_strand(io), [this](const error_code& ec, tcp::socket socket) {
        // Closing the acceptor in Stop completes the accept with an error, which must be neither
        // logged nor retried.
        if (stopping) return;
        if (ec) {
            // Out of descriptors or the like: wait a moment instead of spinning.
            RefusalLog::Instance().Warn("[server] accept failed: " + ec.message());
            auto pause = std::make_shared<net::steady_timer>(io, std::chrono::milliseconds(50));
            // The callback owns the timer, which would otherwise be destroyed, and so cancelled,
            // on leaving this block.
            pause->async_wait([this, pause](const error_code&) {
                if (!stopping) Accept();
            });
            return;
        }
        error_code endpointError;
        const tcp::endpoint peer = socket.remote_endpoint(endpointError);
        if (!endpointError) {
            socket.set_option(tcp::no_delay(true), endpointError);
            const std::string address = peer.address().to_string();
            auto connection = std::make_shared<HttpConnection>(std::move(socket), *this, address);
            if (Admit(connection, address)) {
                connection->Start();
            } else {
                RefusalLog::Instance().Warn("[server] connection refused: " + address + " holds " +
                                            std::to_string(limits.connectionsPerAddress) + " already");
            }
        }
        Accept();
    });
}

// With a limit of 64, the 65th connection raises the count to 65 and is refused, and its
// destructor brings the count back to 64.
bool HttpServer::Impl::Admit(const std::shared_ptr<HttpConnection>& connection, const std::string& address) {
    std::lock_guard lock(mutex);
    open.emplace(connection.get(), connection);
    int& count = perAddress[address];
    ++count;
    // Counted even when refused: the refused connection's end forgets it.
    return count <= limits.connectionsPerAddress;
}

void HttpServer::Impl::Forget(HttpConnection* connection, const std::string& address) {
    std::lock_guard lock(mutex);
    open.erase(connection);
    if (auto it = perAddress.find(address); it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
    if (open.empty()) quiet.notify_all();
}

HttpServer::HttpServer(HttpLimits limits, Handler handler)
    : impl_(std::make_unique<Impl>(limits, std::move(handler))) {}

HttpServer::~HttpServer() { Stop(); }

// Returns false with a text in error. A failed bind closes the acceptor, so Start may be tried
// again; after a success it may not, even once stopped, because started stays set. port must lie
// in 0 to 65535, since the cast keeps only its low 16 bits.
bool HttpServer::Start(const std::string& address, int port, std::string& error) {
    Impl& s = *impl_;
    if (s.started) {
        error = "already started";
        return false;
    }
    error_code ec;
    const net::ip::address ip = net::ip::make_address(address, ec);
    if (ec) {
        error = "bad address " + address;
        return false;
    }
    const tcp::endpoint endpoint(ip, static_cast<unsigned short>(port));
    s.acceptor.open(endpoint.protocol(), ec);
    if (!ec) s.acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) s.acceptor.bind(endpoint, ec);
    if (!ec) s.acceptor.listen(kListenBacklog, ec);
    if (ec) {
        error = "cannot bind " + address + ":" + std::to_string(port) + ": " + ec.message();
        error_code ignored;
        s.acceptor.close(ignored);
        return false;
    }
    s.port = s.acceptor.local_endpoint().port();
    s.started = true;
    s.work.emplace(s.io.get_executor());
    s.Accept();
    for (int i = 0; i < IoThreadCount(); ++i) s.ioThreads.emplace_back([&s] { s.io.run(); });
    return true;
}

int HttpServer::Port() const { return impl_->port; }

// Must not be called from a handler or an I/O thread, since it joins both kinds of thread.
// Repeated calls, such as the destructor's after an explicit Stop, return at once.
void HttpServer::Stop() {
    Impl& s = *impl_;
    if (!s.started || s.stopping.exchange(true)) return;
    net::post(s.io, [&s] {
        error_code ignored;
        s.acceptor.close(ignored);
    });
    std::vector<std::shared_ptr<HttpConnection>> live;
    {
        std::lock_guard lock(s.mutex);
        // The shared pointers outlive the lock: dropping the last one inside it would run Forget,
        // which locks the same mutex.
        for (auto& [raw, weak] : s.open) {
            if (auto connection = weak.lock()) live.push_back(std::move(connection));
        }
    }
    for (const auto& connection : live) connection->CloseUnlessServing();
    // References held here would keep the table from emptying and make the wait below run its full
    // 10 seconds.
    live.clear();
    {
        std::unique_lock lock(s.mutex);
        if (!s.quiet.wait_for(lock, kStopGrace, [&s] { return s.open.empty(); })) {
            engine::LogSink::Write(engine::LogSeverity::Warning, "[server] stopping with requests still running");
        }
    }
    s.work.reset();
    // Callbacks not yet run stay queued until the I/O context is destroyed. The workers are joined
    // last, and that wait has no time limit, so a slow handler can hold Stop past the grace.
    s.io.stop();
    for (std::thread& t : s.ioThreads) t.join();
    s.ioThreads.clear();
    s.workers.join();
}

}  // namespace server
