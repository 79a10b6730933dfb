/*
 * Two HTTP peers that run inside the test process, each on a free loopback port with a thread of
 * its own. LoopbackServer answers a fixed set of routes; its handlers run on the server's threads
 * and share the hit counts and the hold state with the test under one mutex. One condition
 * variable carries both signals of "/hold": that a request has arrived and that it may be
 * answered. RawPeer works on plain sockets, takes a single connection, stores the received bytes
 * and replies with a fixed "ok". Both have their port before the constructor returns, so Url can
 * be used at once, and both join their thread on destruction.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace engine::testing_support {

std::string LoopbackServer::FilePayload() {
    std::string payload(1000, '\0');
    // The pattern repeats after 251 bytes, which does not line up with blocks of 256 or 4096, so a
    // shifted or repeated block shows up as a difference.
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i % 251);
    return payload;
}

LoopbackServer::LoopbackServer() {
    // One request per connection, so stopping never waits for idle keep-alive.
    server_.set_keep_alive_max_count(1);
    server_.Get(R"(/status/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
        // Counted under the actual path, so "/status/200" and "/status/404" have separate counts.
        Count(request.path);
        const int status = std::stoi(request.matches[1].str());
        response.status = status;
        if (status != 204) response.set_content("status " + std::to_string(status), "text/plain");
    });
    server_.Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
        Count(request.path);
        // The answer's own type is fixed below, so the type that the request carried travels back
        // in a separate header.
        response.set_header("X-Content-Type-Seen", request.get_header_value("Content-Type"));
        response.set_content(request.body, "application/octet-stream");
    });
    server_.Get("/headers", [this](const httplib::Request& request, httplib::Response& response) {
        Count(request.path);
        std::string text;
        for (const char* name : {"appver", "channel", "language", "empty", "Range", "Connection"}) {
            text += std::string(name) + "=" + (request.has_header(name) ? request.get_header_value(name) : "<none>") +
                    "\n";
        }
        response.set_content(text, "text/plain");
    });
    server_.Get("/redirect", [this](const httplib::Request& request, httplib::Response& response) {
        Count(request.path);
        // The target is a counted route, so a client that followed the redirect would show up in
        // Hits.
        response.set_redirect("/status/200", 302);
    });
    server_.Get("/file", [this](const httplib::Request& request, httplib::Response& response) {
        Count(request.path);
        // Sets the whole payload even for a range request; httplib cuts out the asked part and
        // turns the status into 206.
        response.set_content(FilePayload(), "application/octet-stream");
    });
    server_.Get("/stream", [this](const httplib::Request& request, httplib::Response& response) {
        Count(request.path);
        response.set_chunked_content_provider("application/octet-stream",
                                              [](std::size_t offset, httplib::DataSink& sink) {
                                                  // Called again and again with the number of bytes
                                                  // sent so far. Offset 2000 yields 1000 times "c",
                                                  // and at 5000 the stream is closed after five
                                                  // pieces.
                                                  if (offset >= 5000) {
                                                      sink.done();
                                                      return true;
                                                  }
                                                  const std::string chunk(1000, static_cast<char>('a' + offset / 1000));
                                                  // The pause keeps the pieces apart on the wire, so a
                                                  // client can see them one by one and has time to
                                                  // leave midway.
                                                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                                  return sink.write(chunk.data(), chunk.size());
                                              });
    });
    server_.Get("/hold", [this](const httplib::Request& request, httplib::Response& response) {
        Count(request.path);
        std::unique_lock lock(mutex_);
        // Never counted down, so once one "/hold" has arrived, WaitForHeld returns at once for
        // later ones too.
        ++held_;
        // Wakes WaitForHeld. Handlers and the test wait on the same variable for different things,
        // hence notify_all and a predicate on both sides.
        released_.notify_all();
        // The wait gives up the mutex, so other routes can count and Release can get in. The
        // result is not looked at: after five seconds the answer goes out anyway.
        released_.wait_for(lock, std::chrono::seconds(5), [this] { return isReleased_; });
        response.set_content("held", "text/plain");
    });

    // Bound before the thread starts, so the port is known here and port_ is not written while
    // another thread runs.
    port_ = server_.bind_to_any_port("127.0.0.1");
    EXPECT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Gives the listener up to a second, 500 tries of 2 ms, to come up before the first request.
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

LoopbackServer::~LoopbackServer() {
    // Must come before the join: a handler still waiting in "/hold" would hold up the end of the
    // listening thread.
    Release();
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

void LoopbackServer::Count(const std::string& path) {
    std::lock_guard lock(mutex_);
    ++hits_[path];
}

int LoopbackServer::Hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = hits_.find(path);
    // Looks up without inserting, so a path that was never requested gives 0.
    return it == hits_.end() ? 0 : it->second;
}

void LoopbackServer::Release() {
    std::lock_guard lock(mutex_);
    // Stays set for the life of the server, so a "/hold" that arrives after this is answered
    // straight away.
    isReleased_ = true;
    released_.notify_all();
}

bool LoopbackServer::WaitForHeld(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // False means that the limit passed without a "/hold" request arriving.
    return released_.wait_for(lock, limit, [this] { return held_ > 0; });
}

int UnusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, which getsockname then reads back in network byte
    // order.
    address.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

RawPeer::RawPeer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    ::listen(listener_, 1);
    // Started after listen, so accept has a listening socket, and a client that connects earlier
    // waits in the backlog.
    thread_ = std::thread([this] {
        const int connection = ::accept(listener_, nullptr, nullptr);
        std::string text;
        if (connection >= 0) {
            char buffer[4096];
            // The largest possible value stands for "length not known yet" and keeps the loop
            // reading until the blank line has arrived.
            std::size_t expected = std::string::npos;
            while (text.size() < expected) {
                const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                text.append(buffer, static_cast<std::size_t>(n));
                const auto end = text.find("\r\n\r\n");
                if (end != std::string::npos && expected == std::string::npos) {
                    const auto field = text.find("Content-Length: ");
                    // 16 is the length of "Content-Length: ", and stoul stops at the line end.
                    // With the blank line at offset 150 and a body of 5, reading ends at 150 + 4 +
                    // 5 = 159 bytes. Without the field the body counts as empty.
                    const std::size_t body = field == std::string::npos ? 0 : std::stoul(text.substr(field + 16));
                    expected = end + 4 + body;
                }
            }
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            ::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(connection);
        }
        // Reached even if accept failed, so a waiting Request gets an empty string instead of
        // sitting out its limit.
        std::lock_guard lock(mutex_);
        request_ = std::move(text);
        received_ = true;
        done_.notify_all();
    });
}

// Shutting the listener down wakes a thread still blocked in accept. Without that, the join would
// not return when no client ever connected.
RawPeer::~RawPeer() {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    if (thread_.joinable()) thread_.join();
}

std::string RawPeer::Request() {
    std::unique_lock lock(mutex_);
    // After ten seconds without a request the still empty string is returned, so the caller's
    // checks fail instead of hanging.
    done_.wait_for(lock, std::chrono::seconds(10), [this] { return received_; });
    return request_;
}

}  // namespace engine::testing_support
