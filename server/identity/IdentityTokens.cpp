/*
 * Issues and checks the tokens that vouch for a sign-in. The constructor derives two keys from one
 * secret: Issue hashes kind, name and password under the first to get the subject, then signs the
 * text up to there under the second. Verify recomputes only the signature, so it needs neither
 * name nor password. No token is stored, and the same triple gives the same token as long as the
 * secret stays the same.
 */
#include "server/identity/IdentityTokens.h"

#include <sodium.h>

#include <algorithm>
#include <charconv>

#include "engine/crypto/CipherKey.h"

namespace server::identity {

namespace {

constexpr std::string_view kPrefix = "wci1.";
constexpr int kAccountKind = 2;
constexpr int kLastKind = 21;
constexpr std::size_t kSubjectBytes = 16;

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// A subkey per purpose, so the subject hash and the signature never share a key.
void DeriveKey(std::string_view secret, std::string_view purpose, std::array<std::uint8_t, 32>& out) {
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, out.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(purpose.data()), purpose.size());
    // The zero byte marks where the purpose ends; without it purpose "a" with secret "bc" would
    // hash like purpose "ab" with secret "c".
    const unsigned char separator = 0;
    crypto_generichash_update(&state, &separator, 1);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(secret.data()), secret.size());
    crypto_generichash_final(&state, out.data(), out.size());
}

void Absorb(crypto_generichash_state& state, std::string_view part) {
    // Length-prefixed, so ("ab", "c") and ("a", "bc") differ.
    const auto length = static_cast<std::uint32_t>(part.size());
    unsigned char prefix[4] = {static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
                               static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
    crypto_generichash_update(&state, prefix, sizeof prefix);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(part.data()), part.size());
}

bool IsLowerHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

IdentityTokens::IdentityTokens(std::string_view secret) {
    // configured_ is set last, so after a failed initialisation or with an empty secret Issue and
    // Verify return before they touch the keys.
    if (sodium_init() < 0 || secret.empty()) return;
    DeriveKey(secret, "woodcarver identity subject", subjectKey_);
    DeriveKey(secret, "woodcarver identity token", macKey_);
    configured_ = true;
}

// Kinds 0, 1 and 3 to 21 pass; -1, the default in VerifiedIdentity, does not.
bool IdentityTokens::IsTokenKind(int kind) { return kind >= 0 && kind <= kLastKind && kind != kAccountKind; }

std::string IdentityTokens::Mac(std::string_view signedPart) const {
    std::array<std::uint8_t, crypto_auth_hmacsha256_BYTES> mac{};
    crypto_auth_hmacsha256(mac.data(), reinterpret_cast<const unsigned char*>(signedPart.data()), signedPart.size(),
                           macKey_.data());
    return engine::crypto::ToHex(mac);
}

std::optional<std::string> IdentityTokens::Issue(int kind, std::string_view name, std::string_view password) const {
    if (!configured_ || !IsTokenKind(kind)) return std::nullopt;
    if (name.empty() || name.size() > kMaxNameBytes || HasControlCharacter(name)) return std::nullopt;
    if (password.size() < kMinPasswordBytes || password.size() > kMaxPasswordBytes) return std::nullopt;

    crypto_generichash_state state;
    // The output length is part of the hash's parameters, so the length given here and the one
    // given to the final call must agree.
    crypto_generichash_init(&state, subjectKey_.data(), subjectKey_.size(), kSubjectBytes);
    Absorb(state, std::to_string(kind));
    Absorb(state, name);
    Absorb(state, password);
    std::array<std::uint8_t, kSubjectBytes> subject{};
    crypto_generichash_final(&state, subject.data(), subject.size());

    // For kind 3 this is "wci1.3." and 32 hex digits; with the dot and the 64 digits of the
    // signature the token has 104 characters. The signature covers the prefix and the kind too, so
    // neither can be changed afterwards.
    const std::string signedPart = std::string(kPrefix) + std::to_string(kind) + "." + engine::crypto::ToHex(subject);
    return signedPart + "." + Mac(signedPart);
}

std::optional<VerifiedIdentity> IdentityTokens::Verify(int kind, std::string_view token) const {
    if (!configured_ || !IsTokenKind(kind) || !token.starts_with(kPrefix)) return std::nullopt;
    const std::size_t macDot = token.rfind('.');
    // The search starts behind the prefix, which has a dot of its own. With a single dot after the
    // prefix both positions are equal and the token is refused, so the lengths computed below
    // cannot wrap round.
    const std::size_t kindDot = token.find('.', kPrefix.size());
    if (macDot == std::string_view::npos || kindDot == std::string_view::npos || kindDot >= macDot) {
        return std::nullopt;
    }
    const std::string_view kindText = token.substr(kPrefix.size(), kindDot - kPrefix.size());
    const std::string_view subject = token.substr(kindDot + 1, macDot - kindDot - 1);
    const std::string_view mac = token.substr(macDot + 1);
    int tokenKind = -1;
    const auto parsed = std::from_chars(kindText.data(), kindText.data() + kindText.size(), tokenKind);
    // Only the spelling that Issue writes is accepted: "03" parses to 3 but differs from "3", and
    // "3x" leaves the parser short of the end.
    if (parsed.ec != std::errc{} || parsed.ptr != kindText.data() + kindText.size() || tokenKind != kind ||
        kindText != std::to_string(tokenKind)) {
        return std::nullopt;
    }
    // This also refuses extra dots, which would end up in the subject because the signature is
    // split off at the last one.
    if (subject.size() != kSubjectBytes * 2 || !IsLowerHex(subject)) return std::nullopt;
    const std::string expected = Mac(token.substr(0, macDot));
    // The lengths must match first, since sodium_memcmp reads expected.size() bytes from both
    // sides. Its running time does not depend on where the texts differ, so it does not tell how
    // much of a guessed signature was right.
    if (mac.size() != expected.size() || sodium_memcmp(mac.data(), expected.data(), expected.size()) != 0) {
        return std::nullopt;
    }
    return VerifiedIdentity{kind, std::string(subject)};
}

}  // namespace server::identity
