#include "server/account/SignInIdentity.h"

#include <algorithm>

namespace server {

namespace {

constexpr std::size_t kMaxIdBytes = 128;

bool IsUsableId(std::string_view id) {
    return !id.empty() && id.size() <= kMaxIdBytes &&
           std::none_of(id.begin(), id.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

}  // namespace

std::optional<SignInIdentity> ResolveSignInIdentity(const identity::IdentityTokens& tokens, int logintype, std::string_view openid,
                                                    std::string_view authCode, std::string_view account,
                                                    std::string_view imei) {
    if (logintype == kLoginAccount) {
        // A guest sends its device id as account name; the replay of a stored
        // guest sign-in sends an empty one.
        if (account.empty() || account == imei) {
            if (!IsUsableId(imei)) return std::nullopt;
            return SignInIdentity{SignInKind::Guest, {"guest", std::string(imei)}, ""};
        }
        if (!IsUsableId(account)) return std::nullopt;
        return SignInIdentity{SignInKind::Account, {"account", std::string(account)}, ""};
    }
    if (logintype < 0 || logintype > kLoginLastChannel) return std::nullopt;
    // WeChat hands the client only a code, the provider's token; it is answered
    // as the open id that later sign-ins replay.
    const std::string_view id = (logintype == kLoginWeChat && openid.empty()) ? authCode : openid;
    if (!IsUsableId(id)) return std::nullopt;
    const std::optional<identity::VerifiedIdentity> verified = tokens.Verify(logintype, id);
    if (!verified) return std::nullopt;
    return SignInIdentity{SignInKind::Channel, {"login:" + std::to_string(logintype), verified->subject},
                          std::string(id)};
}

}  // namespace server
