#pragma once
// The build settings the transport shares with the game server: the nonce of
// the cipher-key request and the secret that signs it.
#include <string_view>

struct TransportSettings {
    static std::string_view KeyRequestNonce();
    static std::string_view SigningSecret();
};
