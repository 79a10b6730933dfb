#pragma once
// The server's own identity provider, standing in for the social and channel
// services a phone would ask. It vouches for a (sign-in kind, name, password)
// triple with a token the server signs; "channelAuth" and "bindAccount"
// accept a social or channel identity only with such a token, so the client's
// word alone never names a player.
//
// Token: "wci1.<kind>.<subject>.<mac>" with a 32-hex-digit subject and a
// 64-hex-digit HMAC-SHA-256 over the part before the last dot. The subject is
// a keyed hash of the kind, the name and the password: the same triple always
// gives the same player, another password another one, and nobody without the
// server's secret can work it out. The token is what the client keeps as its
// open id and replays at the next start, like a phone's channel open id.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server::identity {

struct VerifiedIdentity {
    int kind = -1;
    std::string subject;  // 32 hex digits
};

class IdentityTokens {
public:
    // Keys derived from the server's identity secret; an empty secret gives a
    // provider that issues and accepts nothing.
    explicit IdentityTokens(std::string_view secret);

    bool IsConfigured() const { return configured_; }

    // Nothing when the kind is not a social or channel kind, the name is empty,
    // longer than kMaxNameBytes or holds control characters, or the password
    // is shorter than kMinPasswordBytes or longer than kMaxPasswordBytes.
    std::optional<std::string> Issue(int kind, std::string_view name, std::string_view password) const;
    // The identity a token vouches for, when it is well formed, of this kind
    // and signed with this server's secret.
    std::optional<VerifiedIdentity> Verify(int kind, std::string_view token) const;

    // Kinds a token can be issued for: every sign-in kind but the account (2).
    static bool IsTokenKind(int kind);

    static constexpr std::size_t kMaxNameBytes = 32;
    static constexpr std::size_t kMinPasswordBytes = 6;
    static constexpr std::size_t kMaxPasswordBytes = 128;

private:
    std::string Mac(std::string_view signedPart) const;

    bool configured_ = false;
    std::array<std::uint8_t, 32> subjectKey_{};
    std::array<std::uint8_t, 32> macKey_{};
};

}  // namespace server::identity
