#pragma once
// Which stored identity a sign-in or binding request names.
#include <optional>
#include <string>
#include <string_view>

#include "server/identity/IdentityTokens.h"
#include "server/storage/StorageRecords.h"

namespace server {

// The sign-in kinds as the client numbers them.
enum LoginKind : int {
    kLoginWeChat = 0,
    kLoginQQ = 1,
    kLoginAccount = 2,
    kLoginGameCenter = 3,
    kLoginGoogle = 4,
    kLoginFacebook = 5,
    kLoginLastChannel = 21,
};

enum class SignInKind { Guest, Account, Channel };

struct SignInIdentity {
    SignInKind kind = SignInKind::Channel;
    Identity identity;
    // Answered as "openid"; the client stores it and replays it next start.
    std::string openid;
};

// Nothing when the request does not name a usable identity (unknown kind, an
// empty or oversized id, control characters, a social or channel id that is
// not a token of the identity provider).
std::optional<SignInIdentity> ResolveSignInIdentity(const identity::IdentityTokens& tokens, int logintype, std::string_view openid,
                                                    std::string_view authCode, std::string_view account,
                                                    std::string_view imei);

}  // namespace server
