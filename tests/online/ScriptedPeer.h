#pragma once
// A small HTTP peer on a free loopback port for what the real server never
// answers (a failing key request, a 204, a body that is too short): it hands
// out a key of its own and answers every other request as scripted.
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/crypto/CipherKey.h"

namespace httplib {
class Server;
}

namespace onlinetest {

struct PeerAnswer {
    int status = 200;
    std::string body;
};

class ScriptedPeer {
public:
    ScriptedPeer();
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    int Port() const { return port_; }
    std::string Host() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    // The key request's answer; by default 200 with this peer's key.
    void AnswerKeyRequest(PeerAnswer answer);
    // Every other request's answer, as raw bytes; by default a sealed "{}".
    void AnswerRequests(PeerAnswer answer);
    // Every other request gets text sealed with this peer's key.
    void AnswerRequestsSealed(const std::string& text);

    const engine::crypto::CipherKey& Key() const { return key_; }
    std::string KeyAnswer() const;
    int KeyRequests() const { return keyRequests_; }
    std::vector<std::size_t> RequestSizes() const;

private:
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    int port_ = 0;
    engine::crypto::CipherKey key_;
    mutable std::mutex mutex_;
    PeerAnswer keyAnswer_;
    PeerAnswer requestAnswer_;
    std::vector<std::size_t> requestSizes_;
    std::atomic<int> keyRequests_{0};
};

}  // namespace onlinetest
