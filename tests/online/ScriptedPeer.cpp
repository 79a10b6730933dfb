/*
 * Runs a scripted HTTP server on a thread of its own. The handlers run on httplib's threads and
 * read the current answers under mutex_, so a test can change the script between requests. The key
 * is made once in the constructor and stays the same, which lets the client open whatever is
 * sealed with it.
 */
#include "ScriptedPeer.h"

#include <httplib.h>

#include <chrono>

#include "engine/crypto/MessageCipher.h"

namespace onlinetest {

namespace {

// An empty body sets no content and so no content type, as a 204 needs.
void Answer(httplib::Response& response, const PeerAnswer& answer) {
    response.status = answer.status;
    if (!answer.body.empty()) response.set_content(answer.body, "application/octet-stream");
}

}  // namespace

ScriptedPeer::ScriptedPeer() : http_(std::make_unique<httplib::Server>()), key_(engine::crypto::NewKey()) {
    keyAnswer_ = {200, KeyAnswer()};
    requestAnswer_ = {200, engine::crypto::SealAnswerText(key_, "{}")};
    // Registered before the pattern below, which matches this path too: httplib takes the first
    // handler that fits.
    http_->Post("/getCipher", [this](const httplib::Request&, httplib::Response& response) {
        ++keyRequests_;
        std::lock_guard lock(mutex_);
        Answer(response, keyAnswer_);
    });
    http_->Post(R"(/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex_);
        requestSizes_.push_back(request.body.size());
        Answer(response, requestAnswer_);
    });
    // Serves the GET that CloseIdleConnections sends; its size is not recorded, so RequestSizes
    // holds POST requests only.
    http_->Get("/setting", [this](const httplib::Request&, httplib::Response& response) {
        std::lock_guard lock(mutex_);
        Answer(response, requestAnswer_);
    });
    // One request per connection: the peer then stops without waiting for
    // the client's idle connections to time out.
    http_->set_keep_alive_max_count(1);
    port_ = http_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    // The socket is bound, so early connections wait in its backlog; this
    // only keeps the first exchange from racing the thread's start.
    for (int i = 0; i < 1000 && !http_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// stop makes listen_after_bind return, so the join can finish; both must happen before http_ is
// destroyed.
ScriptedPeer::~ScriptedPeer() {
    http_->stop();
    if (thread_.joinable()) thread_.join();
}

// Applies from the next key request on; one being answered keeps the lock until its response is
// filled.
void ScriptedPeer::AnswerKeyRequest(PeerAnswer answer) {
    std::lock_guard lock(mutex_);
    keyAnswer_ = std::move(answer);
}

void ScriptedPeer::AnswerRequests(PeerAnswer answer) {
    std::lock_guard lock(mutex_);
    requestAnswer_ = std::move(answer);
}

void ScriptedPeer::AnswerRequestsSealed(const std::string& text) {
    AnswerRequests({200, engine::crypto::SealAnswerText(key_, text)});
}

std::string ScriptedPeer::KeyAnswer() const {
    return R"({"result":0,"cipher":")" + engine::crypto::ToHex(key_) + R"("})";
}

std::vector<std::size_t> ScriptedPeer::RequestSizes() const {
    std::lock_guard lock(mutex_);
    return requestSizes_;
}

}  // namespace onlinetest
