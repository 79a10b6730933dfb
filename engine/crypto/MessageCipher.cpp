/*
 * Seals and opens the two kinds of message, each with its own cipher and layout. A request passes
 * from encryptMsg to ReadKeyId, whose id selects the key, and then to OpenRequest; the answer goes
 * from SealAnswer to decryptMsg. The raw calls write into buffers the caller has sized and report
 * errors as negative codes. The text forms size the buffers themselves, and those that can fail
 * turn an error into an empty optional.
 */
#include "engine/crypto/MessageCipher.h"

#include <sodium.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/crypto/SodiumInit.h"

namespace engine::crypto {

namespace {

constexpr std::size_t kRequestNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kAnswerNonce = crypto_aead_chacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTag = crypto_aead_xchacha20poly1305_ietf_ABYTES;

// Ties the published overheads to the library's sizes: 32 + 24 + 16 = 72 for a request and 12 + 16
// = 28 for an answer. Callers size their buffers from these numbers.
static_assert(kKeyIdBytes + kRequestNonce + kTag == kRequestOverhead);
static_assert(kAnswerNonce + crypto_aead_chacha20poly1305_ietf_ABYTES == kAnswerOverhead);
static_assert(kKeyBytes == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
static_assert(kKeyBytes == crypto_aead_chacha20poly1305_ietf_KEYBYTES);

const unsigned char* Bytes(const char* text) { return reinterpret_cast<const unsigned char*>(text); }
unsigned char* Bytes(char* text) { return reinterpret_cast<unsigned char*>(text); }

}  // namespace

int encryptMsg(std::uint8_t* out, const std::uint8_t* key, int keyLen, const char* text, int length) {
    // The upper limit keeps length + 72 within an int.
    if (out == nullptr || key == nullptr || length < 0 || length > INT_MAX - kRequestOverhead) {
        return kErrorArgument;
    }
    if (text == nullptr && length > 0) return kErrorArgument;
    if (keyLen != static_cast<int>(kKeyBytes)) return kErrorKeyLength;
    EnsureSodium();

    // The id is both the visible prefix and the additional data of the seal, so a changed id makes
    // opening fail even if the ciphertext is intact.
    const KeyId id = KeyIdOf(key);
    std::memcpy(out, id.data(), id.size());
    std::uint8_t* nonce = out + kKeyIdBytes;
    // A nonce must not repeat under one key; 24 random bytes make a repeat negligible.
    randombytes_buf(nonce, kRequestNonce);
    unsigned long long sealed = 0;
    // Gives the cipher a valid address when the text is empty and its pointer may be null.
    const unsigned char empty = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(out + kKeyIdBytes + kRequestNonce, &sealed,
                                               length > 0 ? Bytes(text) : &empty,
                                               static_cast<unsigned long long>(length), id.data(),
                                               id.size(), nullptr, nonce, key);
    return 0;
}

int decryptMsg(std::uint8_t* out, const std::uint8_t* key, const std::uint8_t* data, int length) {
    if (key == nullptr || length < 0) return kErrorArgument;
    // Checked before the subtraction below. A body of exactly 28 bytes passes and holds an empty
    // text, for which out may be null.
    if (length < kAnswerOverhead || data == nullptr) return kErrorTooShort;
    const std::size_t plainLength = static_cast<std::size_t>(length - kAnswerOverhead);
    if (out == nullptr && plainLength > 0) return kErrorArgument;
    EnsureSodium();

    unsigned char scratch = 0;
    unsigned long long opened = 0;
    // The nonce is the first 12 bytes of data; the rest, tag included, goes in as ciphertext.
    const int rc = crypto_aead_chacha20poly1305_ietf_decrypt(
        plainLength > 0 ? out : &scratch, &opened, nullptr, data + kAnswerNonce,
        static_cast<unsigned long long>(length) - kAnswerNonce, nullptr, 0, data, key);
    if (rc != 0) {
        // After a failed check the caller's buffer holds only zeros, not leftovers.
        if (plainLength > 0) std::memset(out, 0, plainLength);
        return kErrorForged;
    }
    return 0;
}

// Only copies the prefix and authenticates nothing; the id is confirmed once OpenRequest succeeds
// with the key found for it.
bool ReadKeyId(const std::uint8_t* data, std::size_t length, KeyId& id) {
    if (data == nullptr || length < static_cast<std::size_t>(kRequestOverhead)) return false;
    std::memcpy(id.data(), data, id.size());
    return true;
}

int OpenRequest(std::uint8_t* out, const std::uint8_t* key, const std::uint8_t* data, std::size_t length) {
    if (key == nullptr) return kErrorArgument;
    if (data == nullptr || length < static_cast<std::size_t>(kRequestOverhead)) return kErrorTooShort;
    const std::size_t plainLength = length - kRequestOverhead;
    if (out == nullptr && plainLength > 0) return kErrorArgument;
    EnsureSodium();

    unsigned char scratch = 0;
    unsigned long long opened = 0;
    // The received id bytes are passed as additional data, mirroring encryptMsg. For an 80-byte
    // body the cipher gets the last 24 bytes and yields 8 of text.
    const int rc = crypto_aead_xchacha20poly1305_ietf_decrypt(
        plainLength > 0 ? out : &scratch, &opened, nullptr, data + kKeyIdBytes + kRequestNonce,
        length - kKeyIdBytes - kRequestNonce, data, kKeyIdBytes, data + kKeyIdBytes, key);
    if (rc != 0) {
        if (plainLength > 0) std::memset(out, 0, plainLength);
        return kErrorForged;
    }
    return 0;
}

int SealAnswer(std::uint8_t* out, const std::uint8_t* key, const std::uint8_t* text, std::size_t length) {
    if (out == nullptr || key == nullptr || (text == nullptr && length > 0)) return kErrorArgument;
    EnsureSodium();
    // The nonce is written straight into the front of the answer, where decryptMsg reads it.
    randombytes_buf(out, kAnswerNonce);
    unsigned long long sealed = 0;
    const unsigned char empty = 0;
    crypto_aead_chacha20poly1305_ietf_encrypt(out + kAnswerNonce, &sealed, length > 0 ? text : &empty,
                                              length, nullptr, 0, nullptr, out, key);
    return 0;
}

std::optional<std::string> SealRequestText(const CipherKey& key, std::string_view text) {
    // Must precede the cast to int below. A 5-byte text gives a 77-byte body.
    if (text.size() > static_cast<std::size_t>(INT_MAX - kRequestOverhead)) return std::nullopt;
    std::string body(text.size() + kRequestOverhead, '\0');
    if (encryptMsg(Bytes(body.data()), key.data(), static_cast<int>(key.size()), text.data(),
                   static_cast<int>(text.size())) != 0) {
        return std::nullopt;
    }
    return body;
}

std::optional<std::string> OpenAnswerText(const CipherKey& key, std::string_view body) {
    // The lower limit stops the unsigned subtraction from wrapping; the upper one keeps the size
    // valid as an int.
    if (body.size() < static_cast<std::size_t>(kAnswerOverhead) || body.size() > INT_MAX) {
        return std::nullopt;
    }
    std::string text(body.size() - kAnswerOverhead, '\0');
    if (decryptMsg(Bytes(text.data()), key.data(), Bytes(body.data()), static_cast<int>(body.size())) != 0) {
        return std::nullopt;
    }
    return text;
}

// Has no INT_MAX limit, since OpenRequest takes a size_t. An empty string is a valid result and
// differs from nullopt.
std::optional<std::string> OpenRequestText(const CipherKey& key, std::string_view body) {
    if (body.size() < static_cast<std::size_t>(kRequestOverhead)) return std::nullopt;
    std::string text(body.size() - kRequestOverhead, '\0');
    if (OpenRequest(Bytes(text.data()), key.data(), Bytes(body.data()), body.size()) != 0) {
        return std::nullopt;
    }
    return text;
}

std::string SealAnswerText(const CipherKey& key, std::string_view text) {
    std::string body(text.size() + kAnswerOverhead, '\0');
    // The result can be ignored: SealAnswer fails only on null pointers, and body always has at
    // least 28 bytes.
    SealAnswer(Bytes(body.data()), key.data(), Bytes(text.data()), text.size());
    return body;
}

}  // namespace engine::crypto
