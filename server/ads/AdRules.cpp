/*
 * Counts the grants used per reward in the game state and sets them against the table's limits,
 * per reward and for all seven together. The counts belong to the day stored in adDay, so
 * StartAdDay has to run before the others read them; otherwise they still show the use of an
 * earlier day.
 */
#include "server/ads/AdRules.h"

#include <algorithm>

namespace server {

void StartAdDay(GameState& state, std::int32_t today) {
    if (state.adDay == today) return;
    state.adDay = today;
    state.adsUsed.fill(0);
}

std::int32_t AdsUsed(const GameState& state, int reward) {
    if (reward < 1 || reward > kAdKinds) return 0;
    return state.adsUsed[static_cast<std::size_t>(reward - 1)];
}

std::int32_t AdsLeft(const GameTables& tables, const GameState& state, int reward) {
    const Ads* row = tables.AdsRow(1000 + reward);
    if (row == nullptr || reward < 1 || reward > kAdKinds) return 0;
    // A limit of 3 with 5 already used, as after a table change, gives 0 and not -2.
    return std::max(0, row->chanceLimit - AdsUsed(state, reward));
}

std::int32_t AdsLeftInAll(const GameTables& tables, const GameState& state) {
    std::int32_t used = 0;
    for (const std::int32_t n : state.adsUsed) used += n;
    return std::max(0, tables.AdTotalLimit() - used);
}

void AddAdCounters(const GameTables& tables, const GameState& state, nlohmann::ordered_json& answer) {
    answer["wood_times"] = AdsLeft(tables, state, kAdWood);
    answer["speed_up_times"] = AdsLeft(tables, state, kAdSpeedUp);
    answer["buy_goods_times"] = AdsLeft(tables, state, kAdGoods);
    answer["beg_times"] = AdsLeft(tables, state, kAdFreeGift);
    answer["ad_total_times"] = AdsLeftInAll(tables, state);
}

}  // namespace server
