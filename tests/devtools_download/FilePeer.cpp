/*
 * Accepts connections on one thread and answers each on a thread of its own: read the request
 * head, note it, copy the route, send head and body. A connection serves one request and is then
 * closed. The mutex guards the routes, the noted requests, the two flags and the thread list, and
 * the condition variable wakes stalled answers when Release() or the destructor changes a flag.
 * The port is known before the constructor returns, so Url() can be used at once.
 */
#include "FilePeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace downloadtest {

std::string Payload(std::size_t size) {
    std::string payload(size, '\0');
    // i * 7 alone would repeat every 256 bytes; i / 251 adds one more after each 251. Byte 0 is 0,
    // while byte 256 is 1792 + 1, which leaves 1 in the low eight bits.
    for (std::size_t i = 0; i < size; ++i) payload[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return payload;
}

namespace {

std::string Lower(std::string text) {
    // Taking unsigned char matters: tolower() is undefined for negative values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string HeaderOf(const std::string& request, const std::string& name) {
    std::istringstream lines(request);
    std::string line;
    // Drops the request line, so a colon in the path is not read as a header.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto colon = line.find(':');
        // Header names are compared without regard to case, as HTTP requires.
        if (colon == std::string::npos || Lower(line.substr(0, colon)) != Lower(name)) continue;
        std::string value = line.substr(colon + 1);
        // For a value made of spaces only the search gives npos, and the whole value is erased.
        value.erase(0, value.find_first_not_of(' '));
        return value;
    }
    return {};
}

}  // namespace

FilePeer::FilePeer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname() below reads back which.
    address.sin_port = 0;
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(listener_, 16);
    socklen_t length = sizeof(address);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, because the loop uses the listener and the members set up before it.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

FilePeer::~FilePeer() {
    {
        std::lock_guard lock(mutex_);
        // Changed under the mutex, so an answer between checking its condition and falling asleep
        // cannot miss the wake-up.
        stopping_ = true;
    }
    changed_.notify_all();
    // Joined before the listener is closed and before connections_ is walked: from here on nobody
    // polls the socket or adds a thread, so the list needs no lock.
    acceptor_.join();
    close(listener_);
    for (auto& connection : connections_) connection.join();
}

void FilePeer::Serve(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
}

std::vector<SeenRequest> FilePeer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void FilePeer::Release() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    changed_.notify_all();
}

void FilePeer::AcceptLoop() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        pollfd waiting{listener_, POLLIN, 0};
        // The 20 ms limit bounds how long the loop takes to see stopping_ when no one connects.
        if (poll(&waiting, 1, 20) <= 0) continue;
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, connection] {
            Answer(connection);
            close(connection);
        });
    }
}

bool FilePeer::SendAll(int connection, const char* data, std::size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL turns a connection the client has dropped into a failed send, where SIGPIPE
        // would end the test program.
        const ssize_t sent = send(connection, data, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// True means the body went out to its end; a cut, a failed send or a stopping peer gives false,
// and then Answer() skips the orderly shutdown.
bool FilePeer::SendBody(int connection, const Route& route, const std::string& body) {
    const auto size = static_cast<std::int64_t>(body.size());
    std::int64_t sent = 0;
    bool stalledOnce = false;
    for (;;) {
        // Tested before the end of the body, so a stall at 0 or at the full size also takes place.
        // stalledOnce lets the loop pass the same position afterwards.
        if (!stalledOnce && route.stallAfter >= 0 && sent == route.stallAfter) {
            stalledOnce = true;
            std::unique_lock lock(mutex_);
            changed_.wait_for(lock, std::chrono::seconds(30), [this] { return released_ || stopping_; });
            if (stopping_) return false;
        }
        if (sent >= size) break;
        std::int64_t next = std::min<std::int64_t>(size, sent + 16384);
        // Shortens the piece so that the loop lands exactly on the stall: with 20000 it sends up
        // to 16384, then 20000, waits, and goes on to 36384.
        if (route.stallAfter >= 0 && !stalledOnce && next > route.stallAfter) next = route.stallAfter;
        if (route.cutAfter >= 0 && next > route.cutAfter) next = route.cutAfter;
        // Nothing is sent when cutAfter is 0; in a chunked body a piece of size zero would mark
        // its regular end.
        if (next > sent) {
            const auto piece = static_cast<std::size_t>(next - sent);
            if (route.chunked) {
                std::ostringstream head;
                head << std::hex << piece << "\r\n";
                if (!SendAll(connection, head.str().data(), head.str().size())) return false;
            }
            if (!SendAll(connection, body.data() + sent, piece)) return false;
            if (route.chunked && !SendAll(connection, "\r\n", 2)) return false;
        }
        sent = next;
        // A cut leaves out the closing chunk, which is how a client can tell a chunked body was
        // broken off.
        if (route.cutAfter >= 0 && sent >= route.cutAfter) return false;
    }
    return !route.chunked || SendAll(connection, "0\r\n\r\n", 5);
}

void FilePeer::Answer(int connection) {
    timeval wait{5, 0};
    // A client that connects and stays silent is given up after five seconds, so the destructor's
    // join does not hang.
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const ssize_t got = recv(connection, buffer, sizeof(buffer), 0);
        if (got <= 0) return;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    std::istringstream line(request.substr(0, request.find("\r\n")));
    std::string method, path;
    line >> method >> path;
    const std::string range = HeaderOf(request, "Range");
    Route route;
    bool known = false;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(SeenRequest{path, range, HeaderOf(request, "Connection")});
        const auto it = routes_.find(path);
        if (it != routes_.end()) {
            // The route is copied, so sending goes on without the lock and Serve() may replace the
            // entry meanwhile.
            route = it->second;
            known = true;
        }
        if (released_) route.stallAfter = -1;
    }
    if (!known) {
        route.status = 404;
        route.reason = "Not Found";
    }

    std::ostringstream head;
    std::string body = route.body;
    if (route.status != 0) {
        body = "status " + std::to_string(route.status);
        head << "HTTP/1.1 " << route.status << " " << route.reason << "\r\n";
    } else {
        std::int64_t start = -1;
        // Only the open form is understood. For "bytes=250000-" the number is read up to the dash;
        // other forms get the whole file.
        if (route.honourRange && range.starts_with("bytes=") && range.ends_with("-")) {
            start = std::stoll(range.substr(6));
        }
        const auto whole = static_cast<std::int64_t>(body.size());
        // A start at or past the end has nothing to send: 300000 for a file of 300000 bytes gives
        // 416. Without a range start is -1 and falls through to 200.
        if (start >= whole) {
            head << "HTTP/1.1 416 Range Not Satisfiable\r\n";
            body.clear();
        } else if (start >= 0) {
            head << "HTTP/1.1 206 Partial Content\r\n";
            head << "Content-Range: "
                 << route.contentRange.value_or("bytes " + std::to_string(start) + "-" + std::to_string(whole - 1) +
                                                "/" + std::to_string(whole))
                 << "\r\n";
            body = body.substr(static_cast<std::size_t>(start));
        } else {
            head << "HTTP/1.1 200 OK\r\n";
        }
    }
    if (route.chunked) {
        head << "Transfer-Encoding: chunked\r\n";
    } else {
        // The true length counts what is left after the range was cut off: 50000 for a start of
        // 250000 in 300000.
        head << "Content-Length: " << route.announcedLength.value_or(static_cast<std::int64_t>(body.size())) << "\r\n";
    }
    head << "Content-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
    const std::string headText = head.str();
    if (!SendAll(connection, headText.data(), headText.size())) return;
    // Stalls and cuts apply to files only; a status answer is always sent through.
    if (route.status != 0) route.stallAfter = route.cutAfter = -1;
    if (SendBody(connection, route, body)) shutdown(connection, SHUT_WR);
}

}  // namespace downloadtest
