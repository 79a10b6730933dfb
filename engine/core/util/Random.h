#pragma once
// The engine's seedable generator. Range(int, int) draws from [min, max) and
// gives min when the range is empty; Range(float, float) draws from [min, max].
// The static forms use the current application's generator.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    Random() : engine_(0x5eed1234u) {}
    explicit Random(std::uint32_t seed) : engine_(seed) {}

    void InitState(std::uint32_t seed) { engine_.seed(seed); }
    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);
    // In [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

    static Random& Shared();
    static int RangeInt(int minInclusive, int maxExclusive) { return Shared().Range(minInclusive, maxExclusive); }
    static float RangeFloat(float minInclusive, float maxInclusive) { return Shared().Range(minInclusive, maxInclusive); }

private:
    std::mt19937 engine_;
};

}  // namespace engine
