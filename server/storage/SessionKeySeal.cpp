/*
 * Encrypts session keys for storage with XChaCha20-Poly1305, under a key hashed from the
 * configured secret, so servers with the same secret can open each other's values. A sealed value
 * is the nonce, the ciphertext and the tag in one string. The key id is authenticated but not
 * stored inside, so Open needs the same id that Seal was given.
 */
#include "server/storage/SessionKeySeal.h"

#include <sodium.h>

#include "engine/crypto/SodiumInit.h"

namespace server {

namespace {

// Keeps this key apart from anything else the same secret might key.
constexpr std::string_view kPurpose = "cipher keys kept in the shared database";

}  // namespace

// The result depends on kPurpose, the secret and their order; a change to any of them makes values
// sealed earlier impossible to open.
SessionKeySeal::SessionKeySeal(std::string_view secret) {
    static_assert(sizeof key_ == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
    engine::crypto::EnsureSodium();
    // The secret may be of any length, so it is hashed as input, not as a key.
    crypto_generichash_state state;
    // The output length is part of the hash's setup, so it has to be the same here and in the
    // final call.
    crypto_generichash_init(&state, nullptr, 0, sizeof key_);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(kPurpose.data()), kPurpose.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(secret.data()), secret.size());
    crypto_generichash_final(&state, key_, sizeof key_);
    // The state is derived from the secret, so it is wiped; sodium_memzero is not optimised away
    // as a plain memset may be.
    sodium_memzero(&state, sizeof state);
}

SessionKeySeal::~SessionKeySeal() { sodium_memzero(key_, sizeof key_); }

std::string SessionKeySeal::Seal(const engine::crypto::CipherKey& key, const engine::crypto::KeyId& keyId) const {
    std::string sealed(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + key.size() +
                           crypto_aead_xchacha20poly1305_ietf_ABYTES,
                       '\0');
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    // A fresh nonce for each call, so sealing one key twice gives different strings. At 24 bytes
    // it can be drawn at random, without a counter shared between servers.
    randombytes_buf(out, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    unsigned long long length = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(out + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, &length,
                                               key.data(), key.size(), keyId.data(), keyId.size(), nullptr, out,
                                               key_);
    return sealed;
}

std::optional<engine::crypto::CipherKey> SessionKeySeal::Open(std::string_view sealed,
                                                              const engine::crypto::KeyId& keyId) const {
    engine::crypto::CipherKey key{};
    // Checked first, because a shorter string would make the length passed to the decryption wrap
    // around. The right size is the key's plus 40: 24 for the nonce and 16 for the tag.
    if (sealed.size() != crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + key.size() +
                             crypto_aead_xchacha20poly1305_ietf_ABYTES) {
        return std::nullopt;
    }
    const auto* in = reinterpret_cast<const unsigned char*>(sealed.data());
    unsigned long long length = 0;
    // Fails alike for another secret, altered bytes or a different key id, so the caller cannot
    // tell these apart.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            key.data(), &length, nullptr, in + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES,
            sealed.size() - crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, keyId.data(), keyId.size(), in, key_) != 0 ||
        length != key.size()) {
        return std::nullopt;
    }
    return key;
}

}  // namespace server
