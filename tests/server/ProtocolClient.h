#pragma once
// Talks to the game server exactly as the game client does: the signed key
// request, then enciphered POSTs with the "appver", "channel" and "language"
// headers, answers deciphered with the session key.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/crypto/CipherKey.h"

namespace servertest {

struct Reply {
    int status = 0;
    // The deciphered answer for status 200, else the raw body.
    std::string text;
    // Size of the body as it came over the wire.
    std::size_t wireBytes = 0;
    bool opened = false;

    nlohmann::json Json() const { return nlohmann::json::parse(text, nullptr, false); }
};

// The secret a test guest of this device signs in with.
std::string GuestSecretOf(const std::string& device);

class ProtocolClient {
public:
    ProtocolClient(int port, std::string nonce, std::function<std::int64_t()> clock);

    void SetPort(int port) { port_ = port; }

    // POSTs "getCipher" signed with the shared secret; keeps the key on 200.
    int RequestKey();
    // The key request body as the game writes it, for tests that alter it.
    std::string KeyRequestBody(const std::string& nonce, std::int64_t timestamp) const;
    Reply PostPlain(const std::string& endpoint, const std::string& body);
    Reply GetSetting();

    // Enciphers the request as the client writes it and posts it.
    Reply Post(const std::string& endpoint, const nlohmann::ordered_json& request);
    Reply PostText(const std::string& endpoint, const std::string& text);
    Reply PostBody(const std::string& endpoint, const std::string& body);
    // Post, expecting 200 and a JSON object.
    nlohmann::json Call(const std::string& endpoint, const nlohmann::ordered_json& request);

    // Signs in as a guest of the given device and returns the uid (0 on failure).
    std::int32_t SignInGuest(const std::string& imei);

    const std::optional<engine::crypto::CipherKey>& Key() const { return key_; }
    void SetKey(const engine::crypto::CipherKey& key) { key_ = key; }
    std::int32_t uid = 0;
    std::string imei;

private:
    Reply Send(const std::string& endpoint, const std::string& body, bool withGameHeaders);

    int port_;
    std::string nonce_;
    std::function<std::int64_t()> clock_;
    std::optional<engine::crypto::CipherKey> key_;
};

}  // namespace servertest
