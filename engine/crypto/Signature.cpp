/*
 * Makes and checks request signatures with one process-wide secret. Configure installs the secret,
 * and until then ComputeSign yields nothing, so getSign returns -1 and VerifySign returns false.
 * Both go through ComputeSign, which keeps the signing and the checking side in step. Each access
 * to the secret takes the same mutex.
 */
#include "engine/crypto/Signature.h"

#include <sodium.h>

#include <array>
#include <cstring>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "engine/crypto/CipherKey.h"
#include "engine/crypto/SodiumInit.h"

namespace engine::crypto {

namespace {

std::mutex& SecretMutex() {
    static std::mutex mutex;
    return mutex;
}

// Hold SecretMutex for as long as the returned reference is in use.
std::string& Secret() {
    static std::string secret;
    return secret;
}

// HMAC-SHA-256 truncated to 15 bytes: 30 digits leave room for the zero in
// the client's 32-character buffer.
std::optional<std::string> ComputeSign(std::string_view nonce, std::string_view timestamp) {
    EnsureSodium();
    std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac{};
    {
        // Held until the MAC is final, so that ResetConfiguration cannot wipe the secret while it
        // is being read.
        std::lock_guard lock(SecretMutex());
        const std::string& secret = Secret();
        if (secret.empty()) return std::nullopt;
        crypto_auth_hmacsha256_state state;
        crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(secret.data()),
                                    secret.size());
        crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(nonce.data()),
                                      nonce.size());
        // The separator keeps "ab" + "12" and "a" + "b12" apart.
        const unsigned char separator = 0;
        crypto_auth_hmacsha256_update(&state, &separator, 1);
        crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(timestamp.data()),
                                      timestamp.size());
        crypto_auth_hmacsha256_final(&state, mac.data());
    }
    // Two digits per byte: 30 / 2 = 15 of the 32 MAC bytes are written out.
    std::string text = ToHex(std::span<const std::uint8_t>(mac.data(), kSignLength / 2));
    sodium_memzero(mac.data(), mac.size());
    return text;
}

}  // namespace

bool Configure(const CryptoSettings& settings) {
    if (settings.signingSecret.empty()) return false;
    EnsureSodium();
    std::lock_guard lock(SecretMutex());
    Secret() = settings.signingSecret;
    return true;
}

void ResetConfiguration() {
    std::lock_guard lock(SecretMutex());
    std::string& secret = Secret();
    // clear() only sets the length to zero, so the bytes are overwritten first.
    if (!secret.empty()) sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

bool IsConfigured() {
    std::lock_guard lock(SecretMutex());
    return !Secret().empty();
}

int getSign(char* out, const char* nonce, const char* timestamp, int capacity) {
    if (out == nullptr || capacity <= 0) return -1;
    // Done before the remaining checks, so a caller that ignores the -1 still reads an empty text.
    out[0] = '\0';
    if (nonce == nullptr || timestamp == nullptr) return -1;
    if (capacity < static_cast<int>(kSignLength) + 1) return -1;
    const std::optional<std::string> sign = ComputeSign(nonce, timestamp);
    if (!sign) return -1;
    std::memcpy(out, sign->data(), sign->size());
    out[sign->size()] = '\0';
    return static_cast<int>(sign->size());
}

bool VerifySign(std::string_view nonce, std::string_view timestamp, std::string_view sign) {
    const std::optional<std::string> expected = ComputeSign(nonce, timestamp);
    // sodium_memcmp reads the same number of bytes from both sides, so the lengths must match
    // first.
    if (!expected || sign.size() != expected->size()) return false;
    return sodium_memcmp(expected->data(), sign.data(), expected->size()) == 0;
}

}  // namespace engine::crypto
