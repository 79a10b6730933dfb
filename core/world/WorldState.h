#pragma once
#include <cstdint>
#include <vector>

// What the weighted picks of the tables read from the running game: the
// calendar of this start and the state record's old man and mate. Defaults
// (season, time and weather 1, nothing else) stand where a part has not
// started yet.
struct WorldState {
    int season = 1;
    int timeOfDay = 1;
    int weather = 1;
    int omState = 0;        // GameSystemInfo::OMState
    int hasWife = 0;        // GameSystemInfo::HasWife as 0 or 1
    int femaleTarrow = 0;   // GameManager::ExsitFemaleTarrow: 0 none, 1 present, 2 carrying wood

    static WorldState Current();
};

// The weighted pick the tables share: running sums of the weights, a draw
// from 0 to the total - 1, the first entry whose sum is greater than the
// draw. -1 when the weights add up to nothing (no draw is made then).
// Negative weights count as 0.
int PickWeighted(const std::vector<std::int64_t>& weights);
// A weight built from float factors, truncated toward zero; out-of-range
// and NaN values are clamped (NaN reads 0).
std::int64_t TruncateWeight(float weight);
