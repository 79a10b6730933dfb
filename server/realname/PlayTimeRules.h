#pragma once
// The server's real-name and play-time decisions, as the two states the
// client's rules react to.
#include <cstdint>

#include "server/core/ServerSettings.h"
#include "server/storage/StorageRecords.h"

namespace server {

// id_verify_state: 1 verified adult, 0 verified minor, -1 not verified.
// game_time_state: 0 may play; for minors 1 curfew, 2 day's time used up;
// for unverified players 3 trial time used up, 4 curfew.
struct PlayTimeState {
    int idVerifyState = 1;
    int gameTimeState = 0;
    // 0 when not known.
    int age = 0;
};

PlayTimeState EvaluatePlayTime(const PlayTimeSettings& settings, const RealNameState& realName,
                               const PlayTime& playTime, std::int64_t now);

// Adds the time since the player's last request when it was recent enough to
// be play, starting a new day's count when the local day changed.
PlayTime RecordActivity(const PlayTimeSettings& settings, PlayTime playTime, std::int64_t now);

// The player's age, from the birth date or the channel's report; 0 unknown.
int AgeOf(const PlayTimeSettings& settings, const RealNameState& realName, std::int64_t now);

}  // namespace server
