#pragma once
// The player's game state (save slot 0). Times are game-clock seconds unless
// noted; states are the integers of StateTypes.h.
#include <cstdint>
#include <vector>

#include "engine/json/Record.h"

struct GameSystemInfo {
    int OMState = 0;
    std::int64_t OMMakeOverTime = 0;  // -1 once the start-up check moved the old man to rest
    std::int64_t OMMakeStartTime = 0;
    int OState = 0;
    std::int64_t TarrowBackTime = 0;  // the clock's value while it stands still; -1 once the story is done
    int VState = 0;
    int LastPerfumeLevel = 0;
    int RepeatCount = 0;             // stories in a row that were already collected
    std::int64_t TarrowLastTime = 0;  // server time at creation, never changed
    int FemaleTarrowBringWood = 0;
    std::int64_t GameStartTime = 0;  // origin of the game clock, server seconds
    std::int64_t GamePauseTime = 0;  // seconds taken off the server time
    bool GamePause = false;
    bool HasWife = false;
    int RandomStoryId = 0;  // story the running carving brings; -1 none
    int Level = 0;
    int Level2 = 0;  // 0 while season 2 is locked
    std::vector<int> tutoialList;

    // A new player's values; the creation times come from the server clock.
    GameSystemInfo& GameSystemInfoInit();
    // Every field of other, the tutorial list as a list of its own.
    GameSystemInfo& Copy(const GameSystemInfo& other);
};
ENGINE_JSON_RECORD(GameSystemInfo, OMState, OMMakeOverTime, OMMakeStartTime, OState, TarrowBackTime, VState,
                   LastPerfumeLevel, RepeatCount, TarrowLastTime, FemaleTarrowBringWood, GameStartTime, GamePauseTime,
                   GamePause, HasWife, RandomStoryId, Level, Level2, tutoialList)
