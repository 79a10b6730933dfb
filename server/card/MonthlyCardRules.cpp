/*
 * Derives a card's status from its last covered day, the day of the last collection and today; a
 * last day of 0 means no card.
 */
#include "server/card/MonthlyCardRules.h"

namespace server {

CardStatus CardStatusOf(const GameState& state, std::int32_t today) {
    CardStatus status;
    status.lastGot = state.cardClaimTime;
    if (state.cardLastDay == 0) return status;
    const bool claimedToday = state.cardClaimDay == today;
    if (today > state.cardLastDay || (claimedToday && today == state.cardLastDay)) {
        status.code = kCardExpired;
        return status;
    }
    // With last day 110 and today 101 there are 10 rewards left, or 9 once today's is collected.
    status.leftDays = state.cardLastDay - today + (claimedToday ? 0 : 1);
    status.code = claimedToday ? kCardClaimedToday : kCardRewardWaiting;
    return status;
}

void AddCardDays(GameState& state, std::int32_t today, std::int32_t days) {
    if (state.cardLastDay >= today) {
        state.cardLastDay += days;
    } else {
        // Today is the first covered day: 30 days from day 100 end on day 129.
        state.cardLastDay = today + days - 1;
    }
}

void ClaimCardReward(GameState& state, std::int32_t today, std::int64_t now) {
    state.cardClaimDay = today;
    state.cardClaimTime = now;
}

}  // namespace server
