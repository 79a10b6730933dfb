#pragma once
// The season sub-system; the season itself is worked out by TimeSystem.
#include "framework/singleton/MonoSingleton.h"

class SeasonSystem : public MonoSingleton<SeasonSystem> {
public:
    void OnSingletonInit() override {}
};
