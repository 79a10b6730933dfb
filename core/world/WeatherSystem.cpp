/*
 * Holds the current weather and keeps it in step with the saved record. Initialisation loads that
 * record or builds a first one, then RollForCurrentSlot compares its row id with the calendar's
 * row for the present hour. A different id brings in new weather and a save; the same id restores
 * the stored weather. GetThreeScene turns the result into scene names through EnvResLookup.
 */
#include "core/world/WeatherSystem.h"

#include "core/records/GameSaveUtil.h"
#include "core/tables/ConstDataModel.h"
#include "core/tables/models/EnvModel.h"
#include "core/tables/models/EnvResModel.h"
#include "core/world/EnvResLookup.h"
#include "core/world/TimeSystem.h"
#include "framework/log/Log.h"

namespace {

constexpr int kFirstWeatherConst = 1014;
constexpr int kStartRowConst = 1013;

std::int64_t CurrentTotalHour() {
    const TimeSystem* time = TimeSystem::Existing();
    // Hour 0 is used when there is no TimeSystem, so that system must exist before this one
    // initialises if the roll is to follow the game clock.
    return time ? time->TotalHour() : 0;
}

}  // namespace

void WeatherSystem::OnSingletonInit() {
    Log::I("WeatherSystem");
    if (auto stored = GameSaveUtil::Load<WeatherDetail>(SaveDataType::Weather)) {
        _WeatherDetail = *stored;
    } else {
        _WeatherDetail = WeatherDetail{};
        _WeatherDetail.GameWeatherType = ConstDataModel::Instance().GetInt(kFirstWeatherConst);
        // The starting row id matters to the roll below: if the current slot has this same id, the
        // first weather from the constants stays.
        _WeatherDetail.GameWeatherId = ConstDataModel::Instance().GetInt(kStartRowConst);
        _WeatherDetail.GameYear = 1;
        _WeatherDetail.GameDay = 1;
    }
    RollForCurrentSlot();
}

void WeatherSystem::RollForCurrentSlot() {
    const EnvEx rolled = EnvModel::Instance().GetWeather(CurrentTotalHour());
    // No slot at all (a broken calendar) counts as no change: the stored
    // weather stays and nothing is saved.
    if (rolled.env && rolled.env->id != _WeatherDetail.GameWeatherId) {
        _WeatherType = rolled.type;
        _WeatherDetail.GameWeatherType = rolled.type;
        _WeatherDetail.GameWeatherId = rolled.env->id;
        GameSaveUtil::Save(_WeatherDetail, SaveDataType::Weather);
    } else {
        // The rolled type is dropped here. Another roll of the same row could give a different
        // type, and using it would change the weather on a restart.
        _WeatherType = _WeatherDetail.GameWeatherType;
    }
}

void WeatherSystem::SetWeather(int weather) {
    _WeatherType = weather;
    // The row id is left alone, so a later roll in the same slot finds it unchanged and keeps the
    // forced weather.
    _WeatherDetail.GameWeatherType = weather;
    GameSaveUtil::Save(_WeatherDetail, SaveDataType::Weather);
}

std::vector<std::string> WeatherSystem::GetThreeScene() const {
    const EnvRes* row = EnvResLookup::CurrentOrFallback();
    if (!row) return {"", "", ""};
    return {row->front, row->house, row->backyard};
}

void WeatherSystem::TestSetWeather() { RollForCurrentSlot(); }
