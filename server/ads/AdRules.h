#pragma once
// Daily allowances of the advertisement rewards. Reward n (1 to 7) is row
// 1000 + n of the advertisement table; all rewards together share the
// table's total. Days are the server's local days.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "server/storage/GameRecords.h"
#include "server/tables/GameTables.h"

namespace server {

enum AdReward : int {
    kAdWood = 1,
    kAdMate = 2,
    kAdSpeedUp = 3,
    kAdGoods = 4,
    kAdSealedLetter = 5,
    kAdFreeGift = 6,
    kAdStoryWood = 7,
};

// A new day starts with no reward used.
void StartAdDay(GameState& state, std::int32_t today);

// Grants of a reward left today; 0 for a reward the table does not know.
std::int32_t AdsLeft(const GameTables& tables, const GameState& state, int reward);
std::int32_t AdsLeftInAll(const GameTables& tables, const GameState& state);
std::int32_t AdsUsed(const GameState& state, int reward);

// The five counters every "watchAd" and "reqData" answer carries.
void AddAdCounters(const GameTables& tables, const GameState& state, nlohmann::ordered_json& answer);

}  // namespace server
