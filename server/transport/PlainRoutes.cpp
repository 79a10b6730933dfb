/*
 * Answers the two unenciphered requests: the configured switches as a JSON object, and a new
 * cipher key. IssueCipherKey checks the request's shape, nonce, time and signature in turn, and
 * creates and registers a key only when all have passed.
 */
#include "server/transport/PlainRoutes.h"

#include <nlohmann/json.hpp>
#include <sodium.h>

#include "engine/crypto/CryptoPlugin.h"
#include "server/core/RefusalLog.h"

namespace server {

namespace {

HttpOutcome Refuse(int status, const std::string& reason) {
    RefusalLog::Instance().Warn("[server] getCipher refused (" + std::to_string(status) + "): " + reason);
    return {status, reason, "text/plain"};
}

// sodium_memcmp takes the same time wherever the texts differ. It needs equal lengths, so the
// sizes are compared first.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

HttpOutcome AnswerSwitches(const ServerSettings& settings) {
    nlohmann::ordered_json answer = nlohmann::ordered_json::object();
    for (const auto& [name, value] : settings.switches) answer[name] = value;
    return {200, answer.dump(), "application/json"};
}

HttpOutcome IssueCipherKey(ServerContext& context, std::string_view body, const std::string& peerAddress) {
    const nlohmann::json request = nlohmann::json::parse(body, nullptr, false);
    if (request.is_discarded() || !request.is_object()) return Refuse(400, "key request is not a JSON object");
    const auto nonce = request.find("nonce");
    const auto timestamp = request.find("timestamp");
    const auto sign = request.find("sign");
    // Presence is tested before type in each pair, since an end iterator must not be dereferenced.
    if (nonce == request.end() || !nonce->is_string() || timestamp == request.end() ||
        !timestamp->is_number_integer() || sign == request.end() || !sign->is_string()) {
        return Refuse(400, "key request needs a text nonce, an integer timestamp and a text sign");
    }
    if (!SameText(nonce->get<std::string>(), context.settings.keyRequestNonce)) {
        return Refuse(403, "wrong nonce");
    }
    const std::int64_t stamp = timestamp->get<std::int64_t>();
    const std::int64_t now = context.clock();
    const std::int64_t window = context.settings.cipherTimestampWindowSeconds;
    // Both ends are allowed: with a window of 60 and now at 1000, stamps 940 to 1060 pass and 939
    // is refused.
    if (stamp < now - window || stamp > now + window) return Refuse(403, "timestamp outside the window");
    // The signature is checked over the decimal text of the parsed number, not over the request's
    // own characters.
    if (!engine::crypto::VerifySign(context.settings.keyRequestNonce, std::to_string(stamp),
                                    sign->get<std::string>())) {
        return Refuse(403, "bad signature");
    }

    CipherSession session;
    session.key = engine::crypto::NewKey();
    session.keyId = engine::crypto::KeyIdOf(session.key);
    session.createdAt = now;
    // The key is registered before it is answered, so the client's first enciphered request can
    // find it. A refused key is simply discarded.
    if (!context.sessions.TryIssue(session, peerAddress, now)) {
        return Refuse(429, "too many keys waiting for a sign-in from " + peerAddress);
    }

    nlohmann::ordered_json answer;
    answer["result"] = 0;
    answer["cipher"] = engine::crypto::ToHex(session.key);
    return {200, answer.dump(), "application/json"};
}

}  // namespace server
