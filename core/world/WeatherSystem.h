#pragma once
// The weather of the current calendar slot, kept in save slot 1: rolled once
// per slot and kept across restarts while the slot stays the same.
#include <string>
#include <vector>

#include "core/records/WeatherDetail.h"
#include "framework/singleton/MonoSingleton.h"

class WeatherSystem : public MonoSingleton<WeatherSystem> {
public:
    // Reads slot 1 (a new record when empty) and rolls the weather when the
    // calendar slot changed since it was stored, saving it then.
    void OnSingletonInit() override;

    int WeatherType() const { return _WeatherType; }
    // A story's forced weather: kept and saved until the slot changes.
    void SetWeather(int weather);
    // [front yard, house, backyard] scene names for the current season, time
    // of day and weather (row 10000 when that row is missing; empty names
    // when even that is missing).
    std::vector<std::string> GetThreeScene() const;
    // Debug: rolls the current slot again and stores it when the slot changed.
    void TestSetWeather();

    WeatherDetail _WeatherDetail;
    int _WeatherType = 1;

private:
    void RollForCurrentSlot();
};
