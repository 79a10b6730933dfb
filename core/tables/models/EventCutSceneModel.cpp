/*
 * Weighs every cut-scene row against the world state and returns the resource text of one weighted
 * pick.
 */
#include "core/tables/models/EventCutSceneModel.h"

#include <vector>

#include "core/world/WorldState.h"

std::int64_t EventCutSceneModel::WeightOf(const EventCutScene& row, const WorldState& state) {
    // A state outside 0 to 2 keeps the factor at 0, which makes the weight 0 whatever the bonus.
    float factor = 0.0f;
    switch (state.omState) {
        case 0: factor = row.state1; break;
        case 1: factor = row.state2; break;
        case 2: factor = row.state3; break;
        default: break;
    }
    // A condition of -1 matches anything except for the season, which must be equal. Factor 0.5,
    // basic 10 and a bonus of 5 give 7.5, cut to 7.
    const bool bonus = row.seasonCond == state.season &&
                       (row.daynightCond == -1 || row.daynightCond == state.timeOfDay) &&
                       (row.weatherCond == -1 || row.weatherCond == state.weather) &&
                       (row.partnerCond == -1 || row.partnerCond == state.hasWife);
    const float weight = factor * static_cast<float>(row.basicWeight + (bonus ? row.Bonus : 0));
    return TruncateWeight(weight);
}

std::string EventCutSceneModel::GetRandomEvent() const { return GetRandomEvent(WorldState::Current()); }

std::string EventCutSceneModel::GetRandomEvent(const WorldState& state) const {
    std::vector<std::int64_t> weights;
    weights.reserve(Rows().size());
    for (const EventCutScene& row : Rows()) weights.push_back(WeightOf(row, state));
    const int picked = PickWeighted(weights);
    // Every row was weighed in table order, so the picked index is also the row index.
    return picked < 0 ? std::string() : Rows()[static_cast<std::size_t>(picked)].res;
}
