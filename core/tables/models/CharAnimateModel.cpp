/*
 * Picks character animations by weight. Each random pick filters the rows, weighs every match by
 * status and calendar bonus, and hands the weights to one weighted draw whose index leads back to
 * the row. The overloads without a state use the current world state; the others let a caller
 * supply one.
 */
#include "core/tables/models/CharAnimateModel.h"

#include <vector>

#include "core/world/WorldState.h"
#include "framework/log/Log.h"

namespace {

bool CalendarMatches(const CharAnimate& row, const WorldState& state) {
    // Exact values only: a condition of -1 never earns the bonus here.
    return row.seasonCond == state.season && row.daynightCond == state.timeOfDay && row.weatherCond == state.weather;
}

// The bonus joins the basic weight before the status factor applies: basic 10, bonus 5 and factor
// 1.5 give 22.5, cut to 22.
std::int64_t Weight(const CharAnimate& row, int status, bool partner) {
    const int sum = row.basicWeight + (partner ? row.Bonus : 0);
    return TruncateWeight(CharAnimateModel::StateFactor(row, status) * static_cast<float>(sum));
}

}  // namespace

float CharAnimateModel::StateFactor(const CharAnimate& row, int status) {
    switch (status) {
        case 0: return row.state1;
        case 1: return row.state2;
        case 2: return row.state3;
        case 3: return row.state4;
        default: return 1.0f;
    }
}

int CharAnimateModel::GetRandomIdle(int charId, int status, int pos, std::string& trigger) const {
    return GetRandomIdle(charId, status, pos, trigger, WorldState::Current());
}

int CharAnimateModel::GetRandomIdle(int charId, int status, int pos, std::string& trigger,
                                    const WorldState& state) const {
    // The two lists grow together, so an index drawn from the weights also names the candidate.
    // The pointers stay valid because the table never changes.
    std::vector<const CharAnimate*> candidates;
    std::vector<std::int64_t> weights;
    for (const CharAnimate& row : Rows()) {
        // With pos -1 only first idles count; with a given position the isFirst flag is ignored.
        const bool wanted = pos == -1 ? (row.isFirst && row.charId == charId)
                                      : (row.charId == charId && row.position == pos);
        if (!wanted) continue;
        // The partner condition is compared with femaleTarrow here, while the relax pick needs
        // condition 1 and hasWife 1.
        const bool bonus = CalendarMatches(row, state) && row.partnerCond != -1 && row.partnerCond == state.femaleTarrow;
        candidates.push_back(&row);
        weights.push_back(Weight(row, status, bonus));
    }
    const int picked = PickWeighted(weights);
    // A negative pick also covers the case where no row matched, so the candidates must not be
    // indexed before this check.
    if (picked < 0) {
        Log::E("unreachable ");
        return 1;
    }
    const CharAnimate& row = *candidates[static_cast<std::size_t>(picked)];
    trigger = row.res;
    return row.position;
}

std::string CharAnimateModel::GetRandomRelax(int status, int position) const {
    return GetRandomRelax(status, position, WorldState::Current());
}

std::string CharAnimateModel::GetRandomRelax(int status, int position, const WorldState& state) const {
    std::vector<const CharAnimate*> candidates;
    std::vector<std::int64_t> weights;
    for (const CharAnimate& row : Rows()) {
        // There is no character filter: rows of every character at the position compete.
        if (row.isFirst || row.position != position) continue;
        const bool bonus = CalendarMatches(row, state) && row.partnerCond != -1 && row.partnerCond == 1 &&
                           state.hasWife == 1;
        candidates.push_back(&row);
        weights.push_back(Weight(row, status, bonus));
    }
    const int picked = PickWeighted(weights);
    return picked < 0 ? std::string() : candidates[static_cast<std::size_t>(picked)]->res;
}

const CharAnimate* CharAnimateModel::GetIdle(int position) const {
    for (const CharAnimate& row : Rows()) {
        // File order decides when several first idles share a position.
        if (row.isFirst && row.position == position) return &row;
    }
    return nullptr;
}
