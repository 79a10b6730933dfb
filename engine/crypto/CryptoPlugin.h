#pragma once
// The cipher library that client and server share: the key-request
// signature, the request and answer boxes and the key helpers.
#include "engine/crypto/CipherKey.h"
#include "engine/crypto/CryptoSettings.h"
#include "engine/crypto/MessageCipher.h"
#include "engine/crypto/Signature.h"

namespace engine::crypto {

// Raised whenever the framing or the ciphers change.
int getVersion();

}  // namespace engine::crypto
