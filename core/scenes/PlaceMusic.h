#pragma once
// The place music of the front yard and the backyard: once the last
// tutorial (7) is done, "main" is asked for after a wait (the audio manager
// plays it once per run).
#include "engine/core/object/Component.h"

class PlaceMusic {
public:
    static constexpr int kWaitConst = 1054;
    static constexpr int kLastTutorial = 7;

    // Whether the music may be asked for now (the front yard also needs no visitor waiting).
    static bool Allowed(bool needsNoVisitor);
    // Starts the wait on the holder; nothing when not allowed.
    static void Start(engine::Component& holder, float waitSeconds, bool needsNoVisitor);
};
