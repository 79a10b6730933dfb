#pragma once
// Serves an enciphered request: finds the session from the key id, opens the
// body, refuses a nonce the session has seen before, checks the player
// against the session, runs the route and seals the answer. What cannot be
// answered enciphered (no such key or an expired one, a damaged body, a
// replay) is an HTTP status instead.
#include <string_view>

#include "server/core/EnvelopeRoute.h"
#include "server/core/ServerContext.h"
#include "server/transport/HttpOutcome.h"

namespace server {

class EnvelopeDispatcher {
public:
    explicit EnvelopeDispatcher(ServerContext& context) : context_(context) {}

    HttpOutcome Handle(const EnvelopeRoute& route, std::string_view body, int language,
                       std::string_view peerAddress);

private:
    nlohmann::ordered_json Run(const EnvelopeRoute& route, const CipherSession& session, std::string_view text,
                               int language, std::string_view peerAddress);

    ServerContext& context_;
};

}  // namespace server
