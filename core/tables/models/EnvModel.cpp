/*
 * Maps a running hour count onto a repeating year of slots, then reads the season and time of day
 * from the slot or rolls a weather on its weights. The hour lookups go through GetSlot, which has
 * MakeCalendar build the slot order on first use, so callers need no set-up call. GetWeather draws
 * anew on every call, so a caller that wants steady weather must keep the result.
 */
#include "core/tables/models/EnvModel.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "core/tables/ConstDataModel.h"
#include "core/tables/RandomDraw.h"
#include "framework/log/Log.h"

namespace {

constexpr int kStartRowConst = 1013;

// The weights in the order the weather numbers follow.
std::array<int, 7> Weights(const Env& row) {
    return {row.sunWeight, row.lightRainWeight, row.windWeight, row.stormWeight,
            row.LightSnowWeight, row.heavySnowWeight, row.fogWeight};
}

}  // namespace

bool EnvModel::MakeCalendar() {
    if (made_) return true;
    std::vector<const Env*> rows;
    rows.reserve(Rows().size());
    for (const Env& row : Rows()) rows.push_back(&row);
    // The stable sort keeps file order among rows that share an id.
    std::stable_sort(rows.begin(), rows.end(), [](const Env* a, const Env* b) { return a->id < b->id; });
    const int startId = ConstDataModel::Instance().GetInt(kStartRowConst);
    const auto start = std::find_if(rows.begin(), rows.end(), [startId](const Env* row) { return row->id == startId; });
    if (start == rows.end()) {
        Log::E("Error Weather id " + std::to_string(startId));
        return false;
    }
    // Sorted ids 1, 2, 3, 4 with start id 3 become 3, 4, 1, 2, so hour 0 falls into the start row.
    std::rotate(rows.begin(), start, rows.end());
    sortEnv = std::move(rows);
    // Set only on success, so a missing start row leaves the calendar empty and the next lookup
    // tries again.
    made_ = true;
    return true;
}

const std::vector<const Env*>& EnvModel::Calendar() {
    MakeCalendar();
    return sortEnv;
}

const Env* EnvModel::GetSlot(std::int64_t totalHour) {
    if (!MakeCalendar()) return nullptr;
    // The remainder keeps the sign of the hour: every hour before the start
    // falls into the first slot.
    const std::int64_t y = totalHour % kYearHours;
    std::int64_t sum = 0;
    for (const Env* row : sortEnv) {
        sum += row->duration;
        // The bound is inclusive: with durations 10 and 20, hour 10 still belongs to the first
        // slot and hour 11 to the second. Null follows when the durations add up to less than the
        // remainder.
        if (sum >= y) return row;
    }
    return nullptr;
}

int EnvModel::GetSeason(std::int64_t totalHour) {
    const Env* slot = GetSlot(totalHour);
    return slot ? slot->seasonType : 1;
}

int EnvModel::GetTime(std::int64_t totalHour) {
    const Env* slot = GetSlot(totalHour);
    return slot ? slot->timeType : 1;
}

std::int64_t EnvModel::WeatherWeightTotal(const Env& row) {
    std::int64_t total = 0;
    for (const int weight : Weights(row)) total += weight;
    return total;
}

int EnvModel::WeatherForDraw(const Env& row, int draw) {
    const auto weights = Weights(row);
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        sum += weights[i];
        // Weights 3 and 2 have sums 3 and 5: draws 0 to 3 give weather 1, draw 4 gives weather 2.
        if (sum >= draw) return static_cast<int>(i) + 1;
    }
    // Negative weights can leave every sum below the draw.
    return 1;
}

EnvEx EnvModel::GetWeather(std::int64_t totalHour) {
    EnvEx result;
    const Env* slot = GetSlot(totalHour);
    if (!slot) return result;
    result.env = slot;
    // The clamp keeps the cast to int below from overflowing and turns a negative total into 0.
    const std::int64_t total = std::clamp<std::int64_t>(WeatherWeightTotal(*slot), 0, std::numeric_limits<int>::max());
    // All weights zero: the draw is 0, which the first sum meets: sun.
    const int draw = total > 0 ? RandomDraw::Range(0, static_cast<int>(total)) : 0;
    result.type = WeatherForDraw(*slot, draw);
    return result;
}

int EnvModel::GetFirstTimePause() {
    if (!MakeCalendar()) return 0;
    const int startId = ConstDataModel::Instance().GetInt(kStartRowConst);
    int pause = 0;
    // The rotated calendar opens with the start row, so the sum ends at the first row with a
    // higher id.
    for (const Env* row : sortEnv) {
        if (row->id > startId) break;
        pause += row->duration;
    }
    return pause;
}
