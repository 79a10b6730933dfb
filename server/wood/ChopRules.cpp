/*
 * Works out the chop pile and its refill time purely on the GameState passed in; storing the
 * result is left to the caller.
 */
#include "server/wood/ChopRules.h"

namespace server {

GameState NewPlayerState(const RuleSettings& rules, std::int32_t today) {
    GameState state;
    state.chopsLeft = rules.chopsPerRefill;
    state.adDay = today;
    return state;
}

void RefillChops(const RuleSettings& rules, GameState& state, std::int64_t now) {
    if (state.chopsLeft >= rules.chopsPerRefill) {
        state.nextRefill = 0;
        return;
    }
    if (state.nextRefill != 0 && now >= state.nextRefill) {
        state.chopsLeft = rules.chopsPerRefill;
        state.nextRefill = 0;
    }
}

void TakeChop(const RuleSettings& rules, GameState& state, std::int64_t now) {
    --state.chopsLeft;
    // Later chops do not move a running refill: with 600 seconds, a chop at 1000 sets 1600 and one
    // at 1200 leaves it there. Zero means that no refill is running.
    if (state.nextRefill == 0) state.nextRefill = now + rules.chopRefillSeconds;
}

std::optional<std::int32_t> WoodOfJudgement(const RuleSettings& rules, std::int32_t judgement) {
    switch (judgement) {
        case kJudgeInBand:
            return rules.woodInBand;
        case kJudgeBelowBand:
            return rules.woodBelowBand;
        case kJudgeAboveBand:
            return rules.woodAboveBand;
        default:
            return std::nullopt;
    }
}

}  // namespace server
