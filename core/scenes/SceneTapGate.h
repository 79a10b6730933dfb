#pragma once
// Whether a tap on a scene object of the given kind may count now: not while
// the scene fade runs, not while the game manager masks clicks, and only for
// kinds its event mask lets through (an empty mask lets every kind through).
#include "core/scenes/NPCType.h"

class SceneTapGate {
public:
    static bool Accepts(NPCType kind);
};
