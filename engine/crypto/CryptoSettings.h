#pragma once
// What the cipher library needs from the program's settings at start-up.
#include <string>

namespace engine::crypto {

struct CryptoSettings {
    // Shared by the client and the server; signs the key request. Comes from
    // a settings file, never from the code.
    std::string signingSecret;
};

}  // namespace engine::crypto
