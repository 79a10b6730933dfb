#pragma once
// A small HTTP peer on a loopback port that serves files the way a real
// server or a bad one would: honouring ranges or ignoring them, stalling in
// the middle of a body, cutting the connection, lying about lengths.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace downloadtest {

// Byte i of every test file; no short period, so a shifted copy shows.
std::string Payload(std::size_t size);

struct Route {
    std::string body;  // the whole file
    bool honourRange = true;                      // false: a range request gets the whole file with 200
    std::optional<std::int64_t> announcedLength;  // Content-Length sent instead of the true one
    bool chunked = false;                         // no length: a chunked body
    std::int64_t stallAfter = -1;                 // body bytes sent before the answer waits for Release()
    std::int64_t cutAfter = -1;                   // body bytes sent before the connection is closed
    int status = 0;                               // another status, sent with reason and a short body
    std::string reason;
    std::optional<std::string> contentRange;  // sent instead of the true one with 206
};

struct SeenRequest {
    std::string path;
    std::string range;  // "" when none was asked for
    std::string connection;
};

class FilePeer {
public:
    FilePeer();
    ~FilePeer();
    FilePeer(const FilePeer&) = delete;
    FilePeer& operator=(const FilePeer&) = delete;

    void Serve(const std::string& path, Route route);
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::vector<SeenRequest> Requests() const;
    // Stalled answers go on, and later ones do not stall.
    void Release();

private:
    void AcceptLoop();
    void Answer(int connection);
    bool SendAll(int connection, const char* data, std::size_t size);
    bool SendBody(int connection, const Route& route, const std::string& body);

    int listener_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    bool released_ = false;
    std::map<std::string, Route> routes_;
    std::vector<SeenRequest> requests_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

}  // namespace downloadtest
