/*
 * Reads the player's row for the endpoints; TouchPlayer returns the record with the newly counted
 * seconds already in it, so a caller can hand it straight to the play-time rules without loading
 * it again.
 */
#include "server/realname/PlayerActivity.h"

#include "server/realname/PlayTimeRules.h"
#include "server/storage/StorageError.h"

namespace server {

PlayerRecord LoadPlayer(ServerContext& context, std::int32_t uid) {
    std::optional<PlayerRecord> player = context.storage.FindPlayer(uid);
    if (!player) throw StorageError("player " + std::to_string(uid) + " is missing");
    return *player;
}

PlayerRecord TouchPlayer(ServerContext& context, std::int32_t uid, std::int64_t now) {
    PlayerRecord player = LoadPlayer(context, uid);
    player.playTime = RecordActivity(context.settings.playTime, player.playTime, now);
    context.storage.SavePlayTime(uid, player.playTime);
    return player;
}

}  // namespace server
