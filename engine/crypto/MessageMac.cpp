/*
 * Computes HMAC-SHA256 over a text and writes or checks it as hexadecimal. Both directions share
 * one helper and refuse an empty key.
 */
#include "engine/crypto/MessageMac.h"

#include <sodium.h>

#include <array>

#include "engine/crypto/SodiumInit.h"

namespace engine::crypto {

namespace {

std::array<unsigned char, crypto_auth_hmacsha256_BYTES> Mac(std::string_view key, std::string_view text) {
    std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac{};
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    crypto_auth_hmacsha256_final(&state, mac.data());
    return mac;
}

}  // namespace

std::string MacHex(std::string_view key, std::string_view text) {
    // An empty result means there was no key; a real code has 64 digits.
    if (key.empty()) return {};
    EnsureSodium();
    const auto mac = Mac(key, text);
    // The encoder also writes a terminating zero, so 65 characters are reserved and the last is
    // dropped.
    std::string hex(mac.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), mac.data(), mac.size());
    hex.pop_back();
    return hex;
}

bool VerifyMacHex(std::string_view key, std::string_view text, std::string_view macHex) {
    if (key.empty() || macHex.size() != crypto_auth_hmacsha256_BYTES * 2) return false;
    EnsureSodium();
    std::array<unsigned char, crypto_auth_hmacsha256_BYTES> given{};
    std::size_t length = 0;
    // Accepts either letter case; a character that is not a hexadecimal digit makes the check
    // fail.
    if (sodium_hex2bin(given.data(), given.size(), macHex.data(), macHex.size(), nullptr, &length, nullptr) != 0 ||
        length != given.size()) {
        return false;
    }
    const auto expected = Mac(key, text);
    // Compares in constant time, so timing does not show how many leading bytes matched.
    return sodium_memcmp(given.data(), expected.data(), given.size()) == 0;
}

}  // namespace engine::crypto
