#pragma once
// The two requests that travel in the clear: the server's switches
// ("setting") and the cipher key ("getCipher").
#include <string_view>

#include "server/core/ServerContext.h"
#include "server/transport/HttpOutcome.h"

namespace server {

HttpOutcome AnswerSwitches(const ServerSettings& settings);

// Checks the nonce, the timestamp window and the signature; on success a
// fresh key is stored under its key id and answered as hexadecimal text.
HttpOutcome IssueCipherKey(ServerContext& context, std::string_view body);

}  // namespace server
