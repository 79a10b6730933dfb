#pragma once
// The Tarrow's mate: while she lives with the player she brings wood at a
// steady pace, up to what she can carry, until it is collected.
#include <cstdint>

#include "server/rules/RuleSettings.h"
#include "server/storage/GameRecords.h"

namespace server {

// "tarrowState": 0 no mate, 1 present, 2 carrying wood.
enum TarrowState : int { kNoMate = 0, kMatePresent = 1, kMateCarryingWood = 2 };

std::int32_t MateWood(const RuleSettings& rules, const GameState& state, std::int64_t now);
int TarrowStateOf(const RuleSettings& rules, const GameState& state, std::int64_t now);

void MoveIn(GameState& state, std::int64_t now);
// Takes the wood she carries; the time towards her next load is kept unless
// she was full.
void CollectMateWood(const RuleSettings& rules, GameState& state, std::int64_t now);

}  // namespace server
