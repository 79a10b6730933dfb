/*
 * Gathers the live values that weighted table picks depend on, and provides the arithmetic for
 * such picks. Current copies the values into a snapshot that does not follow later changes.
 * TruncateWeight turns a float weight into an integer, and PickWeighted chooses an index from a
 * list of integer weights.
 */
#include "core/world/WorldState.h"

#include <algorithm>
#include <limits>

#include "core/game/GameManager.h"
#include "core/tables/RandomDraw.h"
#include "core/world/TimeSystem.h"
#include "core/world/WeatherSystem.h"

WorldState WorldState::Current() {
    WorldState state;
    if (const TimeSystem* time = TimeSystem::Existing()) {
        state.season = time->SeasonType();
        state.timeOfDay = time->TimeType();
    }
    if (const WeatherSystem* weather = WeatherSystem::Existing()) state.weather = weather->WeatherType();
    if (const GameManager* manager = GameManager::Instance()) {
        state.femaleTarrow = manager->ExsitFemaleTarrow;
        if (manager->GameInfo) {
            state.omState = manager->GameInfo->OMState;
            state.hasWife = manager->GameInfo->HasWife ? 1 : 0;
        }
    }
    return state;
}

int PickWeighted(const std::vector<std::int64_t>& weights) {
    std::vector<std::int64_t> sums;
    sums.reserve(weights.size());
    std::int64_t total = 0;
    for (const std::int64_t weight : weights) {
        // The cap keeps the total within the int range that the draw takes. Entries after the cap
        // is reached add nothing to the sum and cannot be picked.
        total = std::min<std::int64_t>(total + std::max<std::int64_t>(weight, 0), std::numeric_limits<int>::max());
        sums.push_back(total);
    }
    if (total <= 0) return -1;
    const int draw = RandomDraw::Range(0, static_cast<int>(total));
    for (std::size_t i = 0; i < sums.size(); ++i) {
        // Weights 2, 0, 3 give sums 2, 2, 5: draws 0 and 1 pick index 0, draws 2 to 4 pick index
        // 2, and the zero weight is never first to exceed the draw.
        if (sums[i] > draw) return static_cast<int>(i);
    }
    return -1;
}

std::int64_t TruncateWeight(float weight) {
    // Only NaN differs from itself.
    if (!(weight == weight)) return 0;
    // As a float this literal rounds to 2147483648, so the comparison has to include equality; the
    // next smaller float fits an int.
    constexpr float kLimit = 2147483647.0f;
    if (weight >= kLimit) return std::numeric_limits<int>::max();
    if (weight <= -kLimit) return -static_cast<std::int64_t>(std::numeric_limits<int>::max());
    return static_cast<std::int64_t>(weight);
}
