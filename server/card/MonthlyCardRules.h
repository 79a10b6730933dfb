#pragma once
// The monthly card: it covers a run of the server's days, each with one
// reward of wood. Answer codes as the client reads them.
#include <cstdint>

#include "server/rules/RuleSettings.h"
#include "server/storage/GameRecords.h"

namespace server {

enum CardCode : int {
    kCardRewardWaiting = 0,
    kCardNone = 1300,
    kCardClaimedToday = 1301,
    // The card has run out, or its last day's reward is collected.
    kCardExpired = 1302,
};

struct CardStatus {
    int code = kCardNone;
    // Rewards left, today's included while it is not collected.
    std::int32_t leftDays = 0;
    // Unix time of the last collection, 0 none.
    std::int64_t lastGot = 0;
};

CardStatus CardStatusOf(const GameState& state, std::int32_t today);

// Starts a card today, or adds its days to one that still runs.
void AddCardDays(GameState& state, std::int32_t today, std::int32_t days);

void ClaimCardReward(GameState& state, std::int32_t today, std::int64_t now);

}  // namespace server
