/*
 * Draws bounded integers and floats from one generator's state, so the same seed and order of
 * calls repeat the same sequence.
 */
#include "engine/core/util/Random.h"

#include "engine/core/app/Application.h"

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Computed in 64 bits so ranges wider than INT_MAX do not overflow.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Range(-2, 3) has span 5, draws 0 to 4 and returns -2 to 2.
    std::uniform_int_distribution<std::uint64_t> distribution(0, span - 1);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(distribution(engine_)));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<double> distribution(0.0, 1.0);
    const double t = distribution(engine_);
    const float value = static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t);
    // Narrowing to float may round up past the limit.
    return value > maxInclusive ? maxInclusive : value;
}

Random& Random::Shared() {
    if (Application* application = Application::TryCurrent()) return application->random();
    // Without an application, callers share this one default-seeded generator.
    static Random fallback;
    return fallback;
}

}  // namespace engine
