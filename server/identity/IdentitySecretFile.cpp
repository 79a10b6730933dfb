/*
 * Keeps one generated secret in a file and hands back the same text at each later start. An
 * existing file is read first, and a new secret is made only when it cannot be opened. The file is
 * created exclusively, then written and synced before the secret is returned.
 */
#include "server/identity/IdentitySecretFile.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <sstream>

#include "engine/base/LogSink.h"
#include "engine/crypto/CipherKey.h"

namespace server::identity {

namespace {

constexpr std::size_t kSecretBytes = 32;

std::optional<std::string> Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    std::string secret = text.str();
    while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
    return secret;
}

}  // namespace

std::optional<std::string> LoadOrCreateSecret(const std::filesystem::path& file) {
    if (std::optional<std::string> secret = Read(file)) {
        // A file made here holds 64 hex digits, so the floor of 16 concerns files that came about
        // otherwise. A short one is refused, not replaced.
        if (secret->size() >= 16) return secret;
        engine::LogSink::Write(engine::LogSeverity::Error,
                               "[server] identity secret file " + file.string() + " holds no usable secret");
        return std::nullopt;
    }
    // libsodium has to be initialised before its random source is used; a repeated call returns 1,
    // so only a negative result is a failure.
    if (sodium_init() < 0) return std::nullopt;
    std::array<std::uint8_t, kSecretBytes> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    const std::string secret = engine::crypto::ToHex(bytes);
    sodium_memzero(bytes.data(), bytes.size());
    // Exclusive creation: two servers starting at once keep the first one's.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Creation also fails for a missing folder or lacking permission; this second read then
        // finds nothing and the error is logged.
        if (std::optional<std::string> raced = Read(file); raced && raced->size() >= 16) return raced;
        engine::LogSink::Write(engine::LogSeverity::Error, "[server] cannot create " + file.string());
        return std::nullopt;
    }
    const std::string line = secret + "\n";
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // A partly written file would be read as the secret at the next start, so it is removed.
    if (!written) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        engine::LogSink::Write(engine::LogSeverity::Error, "[server] cannot write " + file.string());
        return std::nullopt;
    }
    engine::LogSink::Write(engine::LogSeverity::Info, "[server] made a new identity secret in " + file.string());
    return secret;
}

}  // namespace server::identity
