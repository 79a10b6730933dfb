/*
 * Builds a merchant's offer list from the goods rows unlocked so far. The level row supplies the
 * slot count, a shuffle chooses the regular goods, and a weighted draw may append one extra.
 */
#include "core/tables/models/GoodsItemModel.h"

#include <utility>

#include "core/tables/RandomDraw.h"
#include "core/tables/Utils.h"
#include "core/tables/models/LevelModel.h"

namespace {

constexpr int kExtraOfferType = 2;
constexpr int kSlotsWithoutLevelRow = 2;

// Offered so far: an earlier story season, or this one up to the level.
bool Offered(const GoodsItem& row, int level, int season) {
    // At season 2, level 3, every season 1 row counts whatever its level, but season 2 rows only
    // up to level 3.
    return row.season < season || (row.season == season && row.level <= level);
}

Goods ToGoods(const GoodsItem& row) { return Goods{row.id, row.counts, 0}; }

}  // namespace

std::vector<Goods> GoodsItemModel::GetRandomGoodsItemByLevel(int level, int season) const {
    const Level* levelRow = LevelModel::Instance().GetConditionBylevel(level, season);
    return PickGoods(Rows(), level, season, levelRow ? levelRow->slot : kSlotsWithoutLevelRow);
}

std::vector<Goods> GoodsItemModel::PickGoods(const std::vector<GoodsItem>& rows, int level, int season, int slots) {
    std::vector<const GoodsItem*> regular;
    std::vector<const GoodsItem*> extras;
    for (const GoodsItem& row : rows) {
        if (!Offered(row, level, season)) continue;
        (row.type == kExtraOfferType ? extras : regular).push_back(&row);
    }

    // Fisher-Yates: every order of the candidates is equally likely.
    for (std::size_t i = regular.size(); i > 1; --i) {
        // The range includes i - 1, so an element may stay in place; leaving that out would make
        // some orders impossible.
        const int j = RandomDraw::Range(0, static_cast<int>(i));
        std::swap(regular[i - 1], regular[static_cast<std::size_t>(j)]);
    }

    std::vector<Goods> offers;
    // Fewer candidates than slots shortens the list, and a slot count of 0 or less gives no
    // regular goods.
    for (std::size_t i = 0; i < regular.size() && static_cast<int>(i) < slots; ++i) {
        offers.push_back(ToGoods(*regular[i]));
    }

    // The extra does not use up a slot: 3 slots, 5 regular candidates and a weighted extra give 4
    // offers.
    if (!extras.empty()) {
        std::vector<int> weights;
        weights.reserve(extras.size());
        bool anyWeight = false;
        // Weights are added in the order of the extras, so the picked index fits both lists. The
        // flag avoids the error GetRandomByWeight logs when nothing can be drawn.
        for (const GoodsItem* row : extras) {
            weights.push_back(row->weight);
            anyWeight = anyWeight || row->weight > 0;
        }
        // Extras that all weigh nothing add nothing (and are no error).
        if (anyWeight) {
            const int pick = Utils::GetRandomByWeight(weights);
            if (pick >= 0) offers.push_back(ToGoods(*extras[static_cast<std::size_t>(pick)]));
        }
    }
    return offers;
}
