/*
 * Looks up the answer kept for a player, endpoint and request time; nothing means the request is
 * new and the caller should carry it out.
 */
#include "server/carving/RepeatedRequest.h"

#include <string>

#include "engine/base/LogSink.h"
#include "server/storage/StorageError.h"

namespace server {

std::optional<nlohmann::ordered_json> EarlierAnswer(Storage& storage, std::int32_t uid, std::string_view endpoint,
                                                    std::int64_t reqTime) {
    const std::optional<std::string> stored = storage.FindReply(uid, endpoint, reqTime);
    if (!stored) return std::nullopt;
    nlohmann::ordered_json answer = nlohmann::ordered_json::parse(*stored, nullptr, false);
    // Returning nothing here would make the caller carry out the request a second time, so a
    // damaged answer ends in an error.
    if (answer.is_discarded()) throw StorageError("stored answer is damaged");
    engine::LogSink::Write(engine::LogSeverity::Info, "[server] " + std::string(endpoint) + " of uid " +
                                                          std::to_string(uid) + " repeated; first answer sent again");
    return answer;
}

}  // namespace server
