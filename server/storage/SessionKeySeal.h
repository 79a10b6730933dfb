#pragma once
// Cipher keys as a shared database keeps them: enciphered with a key derived
// from the servers' common "sessionKeySecret", and bound to their key id, so
// that whoever reads the table (or a copy of it) cannot open the players'
// traffic, nor move a stored key to another session's row.
#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto/CipherKey.h"

namespace server {

class SessionKeySeal {
public:
    // The secret is at least 16 characters (the settings check it).
    explicit SessionKeySeal(std::string_view secret);
    ~SessionKeySeal();
    SessionKeySeal(const SessionKeySeal&) = delete;
    SessionKeySeal& operator=(const SessionKeySeal&) = delete;

    std::string Seal(const engine::crypto::CipherKey& key, const engine::crypto::KeyId& keyId) const;
    // Nothing when the bytes were altered, belong to another key id, or were
    // sealed with another secret.
    std::optional<engine::crypto::CipherKey> Open(std::string_view sealed, const engine::crypto::KeyId& keyId) const;

private:
    unsigned char key_[32];
};

}  // namespace server
