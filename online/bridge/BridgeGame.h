#pragma once
// What the bridge, the advertisements and the notification read from the game
// manager, which stands on its own: installed once at start-up, e.g.
//   BridgeGame::Install({[] { return GameManager::Instance()->GameInitOver; }, ...});
// Until then start-up counts as unfinished, there is no state record and no
// advertisement allowance.
#include <cstdint>
#include <functional>

#include "core/records/GameSystemInfo.h"

struct BridgeGame {
    // GameManager::GameInitOver: start-up has finished.
    std::function<bool()> gameInitOver;
    // The live state record (OMState, TarrowBackTime); null when there is none.
    std::function<const GameSystemInfo*()> gameSystemInfo;
    // GameManager::GetCurrentTime without ignoring the pause: the game clock
    // in seconds, standing still while it is paused.
    std::function<double()> currentTime;
    // GameManager::adtotaltimes: advertisements the player may still watch.
    std::function<int()> adTotalTimes;

    static void Install(BridgeGame game) { Installed() = std::move(game); }
    static void Reset() { Installed() = {}; }

    static bool GameInitOver() { return Installed().gameInitOver && Installed().gameInitOver(); }
    static const GameSystemInfo* StateRecord() {
        return Installed().gameSystemInfo ? Installed().gameSystemInfo() : nullptr;
    }
    static double CurrentTime() { return Installed().currentTime ? Installed().currentTime() : 0.0; }
    static int AdTotalTimes() { return Installed().adTotalTimes ? Installed().adTotalTimes() : 0; }

private:
    static BridgeGame& Installed() {
        static BridgeGame game;
        return game;
    }
};
