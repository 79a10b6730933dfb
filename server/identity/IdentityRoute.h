#pragma once
// "identityToken": the identity provider's sign-in page, in the clear like
// the switches. The host application posts {"logintype", "name", "password"}
// and gets {"result": 0, "token", "nick_name"}, or {"result": 1, "msg"}.
// Nothing of the request is logged but the kind.
#include <string_view>

#include "server/identity/IdentityTokens.h"
#include "server/transport/HttpOutcome.h"

namespace server::identity {

HttpOutcome IssueIdentityToken(const IdentityTokens& tokens, std::string_view body);

}  // namespace server::identity
