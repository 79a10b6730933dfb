#pragma once
// The server requests the game manager sends, installed by the server client
// (which stands above the game core). Without one installed a request goes
// nowhere, as before sign-in.
#include <functional>

struct GameRequests {
    // The server clock request, without a callback (the heartbeat).
    static inline std::function<void()> reqTime;

    static void ReqTime() {
        if (reqTime) reqTime();
    }
    static void Reset() { reqTime = nullptr; }
};
