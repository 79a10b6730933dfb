/*
 * Makes and checks two kinds of stored hash, told apart by their prefix: slow salted ones for
 * passwords and fast ones for guest secrets. PasswordHashGate wraps the slow kind in a HashSlot,
 * which blocks until a slot is free. The free functions do not wait, so callers that need the
 * limit must go through the gate.
 */
#include "server/account/PasswordHash.h"

#include <sodium.h>

#include "engine/crypto/SodiumInit.h"

namespace server {

namespace {

constexpr std::string_view kGuestPrefix = "$blake2b$";

bool IsGuestHash(std::string_view hash) { return hash.substr(0, kGuestPrefix.size()) == kGuestPrefix; }

}  // namespace

// Holds one of the gate's slots while a hash runs, however it ends.
class HashSlot {
public:
    explicit HashSlot(PasswordHashGate& gate) : gate_(gate) {
        gate_.slots_.acquire();
        const int running = ++gate_.running_;
        int peak = gate_.peak_.load();
        // A failed exchange reloads peak, so the loop ends once the stored peak is no lower than
        // this thread's count.
        while (running > peak && !gate_.peak_.compare_exchange_weak(peak, running)) {
        }
    }
    ~HashSlot() {
        // Counted down before the slot is freed; otherwise the next holder could count itself
        // first and record a peak above the limit.
        --gate_.running_;
        gate_.slots_.release();
    }
    HashSlot(const HashSlot&) = delete;
    HashSlot& operator=(const HashSlot&) = delete;

private:
    PasswordHashGate& gate_;
};

std::optional<std::string> HashPassword(std::string_view password) {
    engine::crypto::EnsureSodium();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        return std::nullopt;
    }
    return std::string(out);
}

std::string HashGuestSecret(std::string_view secret) {
    engine::crypto::EnsureSodium();
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                       nullptr, 0);
    // Two digits per byte and the terminator: 32 bytes need 65.
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return std::string(kGuestPrefix) + hex;
}

bool VerifyPassword(std::string_view hash, std::string_view password) {
    if (IsGuestHash(hash)) {
        const std::string expected = HashGuestSecret(password);
        // Sizes must match first, as sodium_memcmp reads that many bytes from both.
        return expected.size() == hash.size() && sodium_memcmp(expected.data(), hash.data(), hash.size()) == 0;
    }
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    engine::crypto::EnsureSodium();
    // libsodium needs a terminated string, which a string_view does not promise.
    const std::string terminated(hash);
    return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

std::optional<std::string> PasswordHashGate::Hash(std::string_view password) {
    HashSlot slot(*this);
    return HashPassword(password);
}

bool PasswordHashGate::Verify(std::string_view hash, std::string_view password) {
    if (IsGuestHash(hash)) return VerifyPassword(hash, password);
    HashSlot slot(*this);
    return VerifyPassword(hash, password);
}

}  // namespace server
