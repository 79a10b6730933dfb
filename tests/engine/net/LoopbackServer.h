#pragma once
// A real HTTP peer on a free loopback port, started by the test that needs it.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace engine::testing_support {

class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int Hits(const std::string& path) const;

    // "/hold" answers only once released (or after a few seconds).
    void Release();
    // Waits until a "/hold" request has arrived.
    bool WaitForHeld(std::chrono::milliseconds limit = std::chrono::seconds(5));

    // The payload of "/file": 1000 bytes, byte i = i % 251.
    static std::string FilePayload();

private:
    void Count(const std::string& path);

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool isReleased_ = false;
    int held_ = 0;
    std::map<std::string, int> hits_;
};

// A port nothing listens on: bound, read back and closed again.
int UnusedPort();

// A bare peer that takes one request and keeps its exact bytes, for what an
// HTTP library would tidy away (such as headers with empty values).
class RawPeer {
public:
    RawPeer();
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // The request as received; waits for it.
    std::string Request();

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool received_ = false;
    std::string request_;
};

}  // namespace engine::testing_support
