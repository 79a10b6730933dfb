#pragma once
// An enciphered endpoint: the transport has found the session and opened the
// body; the handler gets the request's keys and returns the answer object.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "server/core/RequestFields.h"
#include "server/storage/StorageRecords.h"

namespace server {

struct EnvelopeRequest {
    const RequestFields& fields;
    const CipherSession& session;
    std::int64_t now;
    // The "language" header: a language number, 0 when absent.
    int language;
    // The client's network address, for limits kept per address.
    std::string_view peerAddress;
};

struct EnvelopeRoute {
    std::string name;
    // The request carries "uid", which must be the player that signed in with
    // this session's key; the player's lock is held while the handler runs.
    bool playerBound;
    std::function<nlohmann::ordered_json(const EnvelopeRequest&)> handler;
    // Served outside the allowed play time too: the sign-in, the real-name
    // check and the play-time query are how a player gets back in.
    bool playTimeExempt = false;
};

using EnvelopeRoutes = std::vector<EnvelopeRoute>;

}  // namespace server
