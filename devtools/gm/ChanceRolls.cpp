/*
 * Runs one chance draw many times in a plain loop on the calling thread and tallies the answers by
 * their text. RollWeather and RollAnimal each wrap a single draw in a callback; Roll calls it and
 * hands each answer to Add, and Json turns the finished tally into text for display.
 */
#include "devtools/gm/ChanceRolls.h"

#include <algorithm>

#include "core/game/systems/VisitorSystem.h"
#include "core/tables/models/EnvModel.h"
#include "engine/json/JsonValue.h"
#include "engine/json/JsonWriter.h"

OutcomeCounts OutcomeCounts::Roll(int requested, const std::function<std::string()>& outcome) {
    OutcomeCounts result;
    // A request of -5 makes 0 rolls; 250000 makes 100000 and sets capped.
    result.rolls = std::clamp(requested, 0, kMaxRolls);
    result.capped = requested > kMaxRolls;
    for (int i = 0; i < result.rolls; ++i) result.Add(outcome());
    return result;
}

void OutcomeCounts::Add(const std::string& outcome) {
    // A linear search over a vector keeps the first-seen order.
    for (auto& [name, count] : counts) {
        if (name == outcome) {
            ++count;
            return;
        }
    }
    counts.emplace_back(outcome, 1);
}

std::string OutcomeCounts::Json() const {
    engine::json::JsonValue object = engine::json::JsonValue::object();
    for (const auto& [name, count] : counts) object[name] = count;
    return engine::json::Write(object, {4, engine::json::TextEncoding::Utf8});
}

OutcomeCounts RollWeather(int requested, std::int64_t totalHour) {
    EnvModel& calendar = EnvModel::Instance();
    return OutcomeCounts::Roll(requested,
                               [&calendar, totalHour] { return std::to_string(calendar.GetWeather(totalHour).type); });
}

OutcomeCounts RollAnimal(int requested) {
    const VisitorSystem* visitors = VisitorSystem::Existing();
    return OutcomeCounts::Roll(requested, [visitors] { return visitors && visitors->CheckAnimal() ? "true" : "false"; });
}
