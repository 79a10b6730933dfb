/*
 * Picks an index by weight, laying the weights end to end as ranges and taking the first one that
 * holds the roll.
 */
#include "devtools/collections/IEnumerableExtension.h"

#include <numeric>

int IEnumerableExtension::PickWithPower(const std::vector<int>& weights, int roll) {
    int lower = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const int upper = lower + weights[i];
        // Weights 2 and 3 cover 0 to 2 and 2 to 5; a roll of 2 gives index 0, as the earlier range
        // wins.
        if (lower <= roll && roll <= upper) return static_cast<int>(i);
        lower = upper;
    }
    Log::E("权值范围计算错误！");
    return -1;
}

int IEnumerableExtension::GetRandomWithPower(const std::vector<int>& weights) {
    if (weights.empty()) {
        Log::E("权值范围计算错误！");
        return -1;
    }
    const int sum = std::accumulate(weights.begin(), weights.end(), 0);
    return PickWithPower(weights, engine::Random::RangeInt(0, sum));
}
