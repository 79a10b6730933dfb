#pragma once
// The two requests that travel in the clear: the server's switches
// ("setting") and the cipher key ("getCipher").
#include <string>
#include <string_view>

#include "server/core/ServerContext.h"
#include "server/transport/HttpOutcome.h"

namespace server {

HttpOutcome AnswerSwitches(const ServerSettings& settings);

// Checks the nonce, the timestamp window and the signature, and the address's
// share of keys that have not signed in (429 when it is used up); on success
// a fresh key is stored under its key id and answered as hexadecimal text.
HttpOutcome IssueCipherKey(ServerContext& context, std::string_view body, const std::string& peerAddress);

}  // namespace server
