/*
 * Derives the mate's wood from the time passed since mateSince; no count of wood is kept, so
 * collecting it means moving that time forward.
 */
#include "server/mate/MateRules.h"

#include <algorithm>

namespace server {

namespace {

std::int64_t Loads(const RuleSettings& rules, const GameState& state, std::int64_t now) {
    if (!state.matePresent || now <= state.mateSince) return 0;
    return (now - state.mateSince) / rules.mateWoodEverySeconds;
}

}  // namespace

std::int32_t MateWood(const RuleSettings& rules, const GameState& state, std::int64_t now) {
    // Multiplied in 64 bits and capped before narrowing, so a long absence does not overflow.
    const std::int64_t wood = Loads(rules, state, now) * rules.mateWoodEach;
    return static_cast<std::int32_t>(std::min<std::int64_t>(wood, rules.mateWoodMax));
}

int TarrowStateOf(const RuleSettings& rules, const GameState& state, std::int64_t now) {
    if (!state.matePresent) return kNoMate;
    return MateWood(rules, state, now) > 0 ? kMateCarryingWood : kMatePresent;
}

void MoveIn(GameState& state, std::int64_t now) {
    state.matePresent = true;
    state.mateSince = now;
}

void CollectMateWood(const RuleSettings& rules, GameState& state, std::int64_t now) {
    const std::int64_t loads = Loads(rules, state, now);
    if (loads * rules.mateWoodEach >= rules.mateWoodMax) {
        state.mateSince = now;
    } else {
        // With 600 seconds a load and 1500 passed, two loads move the clock by 1200 and 300
        // remain.
        state.mateSince += loads * rules.mateWoodEverySeconds;
    }
}

}  // namespace server
