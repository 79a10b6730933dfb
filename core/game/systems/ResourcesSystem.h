#pragma once
// The player's wood count, which the server owns: read from the sign-in
// answer and changed only where a server answer says so, each change
// announced with WoodenUpdate [the change] after the count has changed.
#include <cstdint>
#include <functional>

#include "framework/singleton/MonoSingleton.h"

class ResourcesSystem : public MonoSingleton<ResourcesSystem> {
public:
    int Wooden = 0;
    // Chops left at the backyard's chopping block, and the server time of
    // their refill; both come from the server's answers.
    int CanClickTimes = 0;
    std::int64_t nexttime = 0;

    // Asks the server for its wood count; the callback gets it. Installed by
    // the server client; without it a drifted count cannot be mended.
    using WoodCountRequest = std::function<void(std::function<void(int wood)> answer)>;
    static inline WoodCountRequest requestWoodCount;

    // Wooden = the sign-in answer's wood.
    void OnSingletonInit() override;

    // A grant from the server: nothing for 0.
    void AddWood(int n);
    // A spend the server confirmed. With enough wood: Wooden -= n, then
    // WoodenUpdate [-n], true. With less wood than the server spent the local
    // count has drifted: false, nothing changes here, and the count is read
    // again from the server (WoodenUpdate [the correction] when it arrives).
    bool RequestWood(int n);
    // The server's count replaces the local one.
    void SyncWood(int serverWood);
};
