/*
 * Creates random cipher keys, derives the public id of a key by hashing, and converts bytes to and
 * from hexadecimal text. The functions that use libsodium make sure it is initialised first.
 */
#include "engine/crypto/CipherKey.h"

#include <sodium.h>

#include "engine/crypto/SodiumInit.h"

namespace engine::crypto {

namespace {

// Keeps key ids apart from any other digest of the same bytes.
constexpr std::string_view kKeyIdContext = "woodcarver cipher key id v1";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

CipherKey NewKey() {
    EnsureSodium();
    CipherKey key{};
    randombytes_buf(key.data(), key.size());
    return key;
}

// Reads exactly 32 bytes from key. The context is hashed ahead of the key, so changing either the
// text or the order changes every id, and both ends must agree on them.
KeyId KeyIdOf(const std::uint8_t* key) {
    EnsureSodium();
    KeyId id{};
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, id.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(kKeyIdContext.data()),
                              kKeyIdContext.size());
    crypto_generichash_update(&state, key, kKeyBytes);
    crypto_generichash_final(&state, id.data(), id.size());
    return id;
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0x0f]);
    }
    return text;
}

// Empty text gives an empty vector, not a failure. One bad digit discards everything read so far.
std::optional<std::vector<std::uint8_t>> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // "a7" gives 10 * 16 + 7 = 167.
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

}  // namespace engine::crypto
