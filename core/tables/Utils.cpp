/*
 * Turns uniform integer draws into a per-mille chance and a weighted index, and compares floats
 * within a tolerance.
 */
#include "core/tables/Utils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/tables/ConstDataModel.h"
#include "core/tables/RandomDraw.h"

bool Utils::GetPrize(int constantId) {
    return RandomDraw::Range(0, 1000) < ConstDataModel::Instance().GetInt(constantId);
}

int Utils::GetRandomByWeight(std::span<const int> weights) {
    if (weights.empty()) {
        engine::LogSink::Write(engine::LogSeverity::Error, "Error !!!");
        return -1;
    }
    // The sums are 64-bit so that large weights cannot overflow before the range check below.
    std::vector<std::int64_t> sums;
    sums.reserve(weights.size());
    std::int64_t total = 0;
    for (const int weight : weights) {
        total += weight;
        sums.push_back(total);
    }
    // A total beyond the generator's range cannot be drawn fairly.
    if (total > std::numeric_limits<int>::max()) {
        engine::LogSink::Write(engine::LogSeverity::Error, "Error !!!! weights sum beyond range");
        return -1;
    }
    // Weights 2, 0, 3 give sums 2, 2, 5: draws 0 and 1 pick index 0, draws 2 to 4 pick index 2.
    // When all weights are zero the range is empty, the draw is 0 and no sum exceeds it.
    const std::int64_t draw = RandomDraw::Range(0, static_cast<int>(std::max<std::int64_t>(total, 0)));
    for (std::size_t i = 0; i < sums.size(); ++i) {
        if (draw < sums[i]) return static_cast<int>(i);
    }
    engine::LogSink::Write(engine::LogSeverity::Error, "Error !!!!");
    return -1;
}

bool Utils::EqualsTo(float a, float b, float epsilon) { return std::fabs(a - b) < epsilon; }
