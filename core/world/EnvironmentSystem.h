#pragma once
// The three calendar sub-systems side by side. Nothing in the game makes
// one: the game manager reaches each sub-system through its own instance.
#include "core/world/SeasonSystem.h"
#include "core/world/TimeSystem.h"
#include "core/world/WeatherSystem.h"
#include "engine/core/object/Ref.h"
#include "framework/singleton/Singleton.h"
#include "framework/singleton/SingletonCreator.h"

class EnvironmentSystem : public Singleton<EnvironmentSystem> {
public:
    engine::Ref<WeatherSystem> weather;
    engine::Ref<TimeSystem> dayNight;
    engine::Ref<SeasonSystem> season;

private:
    friend class SingletonCreator;
    EnvironmentSystem() = default;
};
