#include "server/account/PasswordHash.h"

#include <sodium.h>

#include "engine/crypto/SodiumInit.h"

namespace server {

namespace {

constexpr std::string_view kGuestPrefix = "$blake2b$";

bool IsGuestHash(std::string_view hash) { return hash.substr(0, kGuestPrefix.size()) == kGuestPrefix; }

// Releases the slot however the hashing ends.
class Slot {
public:
    explicit Slot(std::counting_semaphore<64>& slots) : slots_(slots) { slots_.acquire(); }
    ~Slot() { slots_.release(); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

private:
    std::counting_semaphore<64>& slots_;
};

}  // namespace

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
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return std::string(kGuestPrefix) + hex;
}

bool VerifyPassword(std::string_view hash, std::string_view password) {
    if (IsGuestHash(hash)) {
        const std::string expected = HashGuestSecret(password);
        return expected.size() == hash.size() && sodium_memcmp(expected.data(), hash.data(), hash.size()) == 0;
    }
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    engine::crypto::EnsureSodium();
    const std::string terminated(hash);
    return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

std::optional<std::string> PasswordHashGate::Hash(std::string_view password) {
    Slot slot(slots_);
    return HashPassword(password);
}

bool PasswordHashGate::Verify(std::string_view hash, std::string_view password) {
    if (IsGuestHash(hash)) return VerifyPassword(hash, password);
    Slot slot(slots_);
    return VerifyPassword(hash, password);
}

}  // namespace server
