#pragma once
// The draws of the game's table rules: the engine's generator, or a source a
// test installs to replay fixed draws.
#include <functional>

class RandomDraw {
public:
    // From [low, high); an empty range gives low.
    static int Range(int low, int high);

    // Takes (low, high) of a non-empty range and returns the draw; what it
    // returns is clamped into the range. Null: the engine's generator.
    using Source = std::function<int(int low, int high)>;
    static void SetSource(Source source);
};
