#pragma once
// The game's tables as the server reads them: the table sources the client's
// packed data is built from ("<folder>/<Name>.json", {"TableData":[rows]}),
// read into the same row records the client uses. Loaded once per folder
// and shared; never changed.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/tables/rows/Ads.h"
#include "core/tables/rows/ConstData.h"
#include "core/tables/rows/GoodsItem.h"
#include "core/tables/rows/IAP.h"
#include "core/tables/rows/Item.h"
#include "core/tables/rows/WoodCarving.h"
#include "core/tables/rows/WoodReward.h"

namespace server {

// Constants of the constants table the server's rules read.
enum GameConstant : int {
    kConstStartingWood = 1019,
    kConstMatePrice = 1056,
    kConstSealedLetterWood = 1057,
    kConstRepeatStoryWood = 1060,
};

class GameTables {
public:
    // Nothing with a reason naming the file when a table is missing or
    // malformed, or a constant the rules need is not there.
    static std::shared_ptr<const GameTables> Load(const std::filesystem::path& folder, std::string& error);

    // First row with the id, or nothing.
    const WoodCarving* Carving(int id) const { return Find(carvings_, carvingIndex_, id); }
    const Item* ItemRow(int id) const { return Find(items_, itemIndex_, id); }
    const GoodsItem* Goods(int id) const { return Find(goods_, goodsIndex_, id); }
    const Ads* AdsRow(int id) const { return Find(ads_, adsIndex_, id); }
    const WoodReward* WoodRewardRow(int id) const { return Find(woodRewards_, woodRewardIndex_, id); }
    // The store product with this store product id ("pay_addr"), or nothing.
    const IAP* Product(std::string_view payAddr) const;

    int Constant(GameConstant id) const { return constants_.at(id); }
    // The daily allowance of all advertisement rewards together: row 1000
    // of the advertisement table when there is one, else the sum of the rows.
    int AdTotalLimit() const { return adTotalLimit_; }

private:
    template <class Row>
    static const Row* Find(const std::vector<Row>& rows, const std::unordered_map<int, std::size_t>& index, int id) {
        const auto it = index.find(id);
        return it == index.end() ? nullptr : &rows[it->second];
    }

    std::vector<WoodCarving> carvings_;
    std::vector<Item> items_;
    std::vector<GoodsItem> goods_;
    std::vector<Ads> ads_;
    std::vector<WoodReward> woodRewards_;
    std::vector<IAP> products_;
    std::unordered_map<int, std::size_t> carvingIndex_, itemIndex_, goodsIndex_, adsIndex_, woodRewardIndex_;
    std::unordered_map<int, int> constants_;
    int adTotalLimit_ = 0;
};

// The tables of a folder, loaded on first use and kept for the process.
std::shared_ptr<const GameTables> SharedGameTables(const std::filesystem::path& folder, std::string& error);

}  // namespace server
