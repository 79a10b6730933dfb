/*
 * Draws come from the installed source while one is set, otherwise from the engine generator;
 * setter and draw share one function-local static.
 */
#include "core/tables/RandomDraw.h"

#include <algorithm>

#include "engine/core/util/Random.h"

namespace {

RandomDraw::Source& CurrentSource() {
    static RandomDraw::Source source;
    return source;
}

}  // namespace

int RandomDraw::Range(int low, int high) {
    if (high <= low) return low;
    if (const auto& source = CurrentSource()) return std::clamp(source(low, high), low, high - 1);
    return engine::Random::RangeInt(low, high);
}

void RandomDraw::SetSource(Source source) { CurrentSource() = std::move(source); }
