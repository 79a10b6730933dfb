/*
 * Turns one enciphered HTTP body into one HttpOutcome. Handle takes the body through the session
 * table and the cipher in a fixed order: find the session, open the text, spend the nonce, then
 * let Run check the player and call the route's handler. Failures before Run are answered as plain
 * HTTP statuses; from Run on, a refusal is an ordinary JSON answer, sealed and sent with status
 * 200.
 */
#include "server/transport/EnvelopeDispatcher.h"

#include <cstring>

#include "engine/base/LogSink.h"
#include "engine/crypto/MessageCipher.h"
#include "server/core/BadRequest.h"
#include "server/core/Refusal.h"
#include "server/core/RefusalLog.h"
#include "server/realname/PlayTimeGate.h"
#include "server/storage/StorageError.h"

namespace server {

namespace {

void LogRefusal(const EnvelopeRoute& route, const std::string& what) {
    RefusalLog::Instance().Warn("[server] " + route.name + " refused: " + what);
}

// The request nonce follows the key id; its first bytes are random enough to
// tell requests apart.
std::uint64_t NonceTag(std::string_view body) {
    std::uint64_t tag = 0;
    // Copied rather than read through a pointer, because the bytes of a string_view carry no
    // alignment for a 64-bit value.
    std::memcpy(&tag, body.data() + engine::crypto::kKeyIdBytes, sizeof tag);
    return tag;
}

// The reason goes both to the log and, unenciphered, to the client as the body.
HttpOutcome Status(const EnvelopeRoute& route, int status, const std::string& reason) {
    LogRefusal(route, std::to_string(status) + " " + reason);
    return {status, reason, "text/plain"};
}

}  // namespace

HttpOutcome EnvelopeDispatcher::Handle(const EnvelopeRoute& route, std::string_view body, int language,
                                       std::string_view peerAddress) {
    engine::crypto::KeyId keyId{};
    if (!engine::crypto::ReadKeyId(reinterpret_cast<const std::uint8_t*>(body.data()), body.size(), keyId)) {
        return Status(route, 400, "body too short");
    }
    // One clock reading serves FindLive and Admit, so both judge expiry at the same moment.
    const std::int64_t now = context_.clock();
    // An unknown and an expired key read alike: the client drops its key and
    // fetches a new one.
    std::optional<CipherSession> session;
    try {
        session = context_.sessions.FindLive(keyId, now);
    } catch (const StorageError& e) {
        engine::LogSink::Write(engine::LogSeverity::Error, std::string("[server] storage: ") + e.what());
        return Status(route, 503, "storage unavailable");
    }
    if (!session) return Status(route, 403, "unknown cipher key");
    const std::optional<std::string> text = engine::crypto::OpenRequestText(session->key, body);
    if (!text) return Status(route, 400, "damaged body");
    SessionTable::Admission admission = SessionTable::Admission::Unknown;
    try {
        // Admit looks the key up again, because the session may have ended in another thread since
        // FindLive; hence the second 403 below. The nonce is spent before the route runs, so
        // posting the same body again gives 409 even if the handler failed.
        admission = context_.sessions.Admit(keyId, NonceTag(body), now);
    } catch (const StorageError& e) {
        engine::LogSink::Write(engine::LogSeverity::Error, std::string("[server] storage: ") + e.what());
        return Status(route, 503, "storage unavailable");
    }
    switch (admission) {
        case SessionTable::Admission::Admitted:
            break;
        case SessionTable::Admission::Unknown:
            return Status(route, 403, "unknown cipher key");
        case SessionTable::Admission::Replayed:
            return Status(route, 409, "request already served");
    }

    const nlohmann::ordered_json answer = Run(route, *session, *text, language, peerAddress);
    // Invalid UTF-8 in an answer is replaced instead of throwing: this line is outside Run's try
    // block, so an exception would leave Handle.
    const std::string plain = answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return {200, engine::crypto::SealAnswerText(session->key, plain), "application/octet-stream"};
}

nlohmann::ordered_json EnvelopeDispatcher::Run(const EnvelopeRoute& route, const CipherSession& session,
                                               std::string_view text, int language,
                                               std::string_view peerAddress) {
    // With false as the last argument, a parse error gives a discarded value instead of an
    // exception.
    const nlohmann::json request = nlohmann::json::parse(text, nullptr, false);
    if (request.is_discarded() || !request.is_object()) {
        LogRefusal(route, "malformed JSON");
        return Refusal(RET_FAIL, "malformed request");
    }
    const RequestFields fields(request);
    const EnvelopeRequest envelope{fields, session, context_.clock(), language, peerAddress};
    // Shared by both kinds of route below. It judges the same envelope.now that the handler sees,
    // and yields nothing when the handler may run.
    const auto outsidePlayTime = [&]() -> std::optional<nlohmann::ordered_json> {
        if (route.playTimeExempt) return std::nullopt;
        std::optional<nlohmann::ordered_json> refused = PlayTimeRefusal(context_, session.uid, envelope.now);
        if (refused) LogRefusal(route, "uid " + std::to_string(session.uid) + " is outside the allowed play time");
        return refused;
    };
    try {
        if (!route.playerBound) {
            if (std::optional<nlohmann::ordered_json> refused = outsidePlayTime()) return *refused;
            return route.handler(envelope);
        }
        const std::int32_t uid = fields.Int("uid");
        // The first test matters for a session not yet signed in: its uid is 0, so a request
        // naming uid 0 would otherwise match it.
        if (session.uid <= 0 || uid != session.uid) {
            LogRefusal(route, "uid " + std::to_string(uid) + " is not this session's player");
            return Refusal(RET_LOGIN_NEET_REAUTH, "uid does not belong to this session");
        }
        // Both holds are locals, so they last until the handler has returned and are given up in
        // reverse order. The play time is checked only once they are held.
        auto lock = context_.locks.Lock(uid);
        // Other server processes on the same database wait for the player too.
        const auto hold = context_.storage.HoldPlayer(uid);
        if (std::optional<nlohmann::ordered_json> refused = outsidePlayTime()) return *refused;
        return route.handler(envelope);
    } catch (const BadRequest& e) {
        // Only a BadRequest passes its own text to the client; the two handlers below log the
        // details and answer with a fixed text.
        LogRefusal(route, e.what());
        return Refusal(RET_FAIL, e.what());
    } catch (const StorageError& e) {
        engine::LogSink::Write(engine::LogSeverity::Error, "[server] " + route.name + " storage: " + e.what());
        return Refusal(RET_DB_ERROR, "storage failure");
    } catch (const std::exception& e) {
        engine::LogSink::Write(engine::LogSeverity::Error, "[server] " + route.name + " failed: " + e.what());
        return Refusal(RET_FAIL, "request not understood");
    }
}

}  // namespace server
