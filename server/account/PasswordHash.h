#pragma once
// Account passwords are kept only as libsodium's Argon2id hash strings. A
// guest's secret is a random value made by its client, too long to guess, so
// it is kept as a plain BLAKE2b hash and costs no memory-hard hashing.
#include <atomic>
#include <optional>
#include <semaphore>
#include <string>
#include <string_view>

namespace server {

std::optional<std::string> HashPassword(std::string_view password);
std::string HashGuestSecret(std::string_view secret);
// Either kind of hash.
bool VerifyPassword(std::string_view hash, std::string_view password);

// Each Argon2id hash takes 64 MB for a moment: only so many run at once, the
// others wait their turn.
class PasswordHashGate {
public:
    explicit PasswordHashGate(int atOnce) : slots_(atOnce) {}
    std::optional<std::string> Hash(std::string_view password);
    bool Verify(std::string_view hash, std::string_view password);

    // The most hashes that have run at the same time.
    int PeakAtOnce() const { return peak_.load(); }

private:
    friend class HashSlot;
    std::counting_semaphore<64> slots_;
    std::atomic<int> running_{0};
    std::atomic<int> peak_{0};
};

}  // namespace server
