/*
 * Implements a test client that posts sealed requests to a server on the loopback address and
 * opens the answers. Call goes through Post, PostText, PostBody and Send in turn, each adding one
 * layer, so a test can enter at the level where it wants to alter something. PostText fetches the
 * session key with RequestKey when none is held yet. A successful guest sign-in leaves uid and
 * imei behind, from which later player requests are built.
 */
#include "ProtocolClient.h"

#include <httplib.h>

#include "TransportJson.h"
#include "engine/crypto/CryptoPlugin.h"

namespace servertest {

std::string GuestSecretOf(const std::string& device) { return "guest secret of " + device; }

ProtocolClient::ProtocolClient(int port, std::string nonce, std::function<std::int64_t()> clock)
    : port_(port), nonce_(std::move(nonce)), clock_(std::move(clock)) {}

// The signature covers the nonce and the decimal text of the timestamp, so that same text has to
// go into the body. The nonce is written unescaped and must hold no quotes or backslashes.
std::string ProtocolClient::KeyRequestBody(const std::string& nonce, std::int64_t timestamp) const {
    const std::string stamp = std::to_string(timestamp);
    char sign[engine::crypto::kSignCapacity];
    engine::crypto::getSign(sign, nonce.c_str(), stamp.c_str(), engine::crypto::kSignCapacity);
    return "{\"nonce\":\"" + nonce + "\",\"timestamp\":" + stamp + ",\"sign\":\"" + sign + "\"}";
}

// Returns the HTTP status, or -1 when a 200 answer holds no usable key. key_ is set only at the
// end, so a failed request leaves an earlier key in place.
int ProtocolClient::RequestKey() {
    const Reply reply = PostPlain("getCipher", KeyRequestBody(nonce_, clock_()));
    if (reply.status != 200) return reply.status;
    // With exceptions turned off, malformed JSON gives a discarded value, which is not an object
    // and so ends in -1.
    const nlohmann::json answer = nlohmann::json::parse(reply.text, nullptr, false);
    if (!answer.is_object() || !answer.contains("cipher") || !answer["cipher"].is_string()) return -1;
    const auto bytes = engine::crypto::FromHex(answer["cipher"].get<std::string>());
    if (!bytes || bytes->size() != engine::crypto::kKeyBytes) return -1;
    engine::crypto::CipherKey key{};
    std::copy(bytes->begin(), bytes->end(), key.begin());
    key_ = key;
    return 200;
}

Reply ProtocolClient::Send(const std::string& endpoint, const std::string& body, bool withGameHeaders) {
    httplib::Client http("127.0.0.1", port_);
    http.set_read_timeout(30, 0);
    httplib::Headers headers;
    if (withGameHeaders) headers = {{"appver", "1.0.0"}, {"channel", "0"}, {"language", "1"}};
    Reply reply;
    const httplib::Result result = http.Post(("/" + endpoint).c_str(), headers, body, "application/octet-stream");
    // A request that got no answer keeps status 0, which no HTTP answer carries.
    if (!result) return reply;
    reply.status = result->status;
    reply.wireBytes = result->body.size();
    reply.text = result->body;
    return reply;
}

Reply ProtocolClient::PostPlain(const std::string& endpoint, const std::string& body) {
    return Send(endpoint, body, false);
}

Reply ProtocolClient::GetSetting() {
    httplib::Client http("127.0.0.1", port_);
    Reply reply;
    const httplib::Result result =
        http.Get("/setting", {{"appver", "1.0.0"}, {"channel", "0"}, {"language", "1"}, {"appuuid", "test"}});
    if (!result) return reply;
    reply.status = result->status;
    reply.text = result->body;
    reply.wireBytes = result->body.size();
    return reply;
}

Reply ProtocolClient::PostBody(const std::string& endpoint, const std::string& body) {
    Reply reply = Send(endpoint, body, true);
    // If the text does not open, the raw body stays and opened remains false; Call counts that as
    // a failure even with status 200.
    if (reply.status == 200 && key_) {
        if (std::optional<std::string> text = engine::crypto::OpenAnswerText(*key_, reply.text)) {
            reply.text = std::move(*text);
            reply.opened = true;
        }
    }
    return reply;
}

Reply ProtocolClient::PostText(const std::string& endpoint, const std::string& text) {
    // A failed key request gives a default Reply: status 0 and empty text.
    if (!key_ && RequestKey() != 200) return {};
    return PostBody(endpoint, *engine::crypto::SealRequestText(*key_, text));
}

Reply ProtocolClient::Post(const std::string& endpoint, const nlohmann::ordered_json& request) {
    return PostText(endpoint, WriteTransportJson(request));
}

nlohmann::json ProtocolClient::Call(const std::string& endpoint, const nlohmann::ordered_json& request) {
    const Reply reply = Post(endpoint, request);
    if (reply.status != 200 || !reply.opened) return nlohmann::json();
    return reply.Json();
}

std::int32_t ProtocolClient::SignInGuest(const std::string& device) {
    imei = device;
    nlohmann::ordered_json request;
    request["logintype"] = 2;
    request["openid"] = "";
    request["auth_code"] = "";
    request["account"] = device;
    request["password"] = GuestSecretOf(device);
    request["channel"] = 0;
    request["imei"] = device;
    const nlohmann::json answer = Call("channelAuth", request);
    // The object check has to come first, because value() throws on the null JSON that Call
    // returns for a failed request.
    if (!answer.is_object() || answer.value("errcode", -1) != 0) return 0;
    uid = answer["uid"].get<std::int32_t>();
    return uid;
}

}  // namespace servertest
