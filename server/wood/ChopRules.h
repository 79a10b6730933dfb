#pragma once
// The chopping block: a pile of chops that is refilled whole a fixed time
// after the first chop taken from a full pile, and the wood of a chop by
// how well it was timed.
#include <cstdint>
#include <optional>

#include "server/rules/RuleSettings.h"
#include "server/storage/GameRecords.h"

namespace server {

// Judgements of a chop, as the client sends them.
enum Judgement : int { kJudgeInBand = 1, kJudgeBelowBand = 2, kJudgeAboveBand = 3 };

// A new player's state: a full pile, today's advertisements unused.
GameState NewPlayerState(const RuleSettings& rules, std::int32_t today);

// Refills the pile when its time has come.
void RefillChops(const RuleSettings& rules, GameState& state, std::int64_t now);

// Takes one chop (the caller checked that one is left); a chop from a full
// pile starts the refill time.
void TakeChop(const RuleSettings& rules, GameState& state, std::int64_t now);

// The wood of a judgement; nothing for a value that is not one.
std::optional<std::int32_t> WoodOfJudgement(const RuleSettings& rules, std::int32_t judgement);

}  // namespace server
