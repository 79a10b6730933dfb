/*
 * Loads the game's JSON tables from a folder, indexes rows by id and checks the constants that
 * must be present. SharedGameTables keeps each loaded set, so later callers for the same folder
 * share one read-only copy.
 */
#include "server/tables/GameTables.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/json/RecordSerializer.h"

namespace server {

namespace {

// The Table type supplies both the file name and the row type, so callers must name it explicitly.
// rows is replaced only after the whole file has parsed; on failure error names the file.
template <class Table>
bool ReadTable(const std::filesystem::path& folder, decltype(Table::TableData)& rows, std::string& error) {
    const std::filesystem::path file = folder / (std::string(Table::Name) + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Table table;
    std::string reason;
    if (!engine::json::ReadRecord(text.str(), table, &reason)) {
        error = file.string() + ": " + reason;
        return false;
    }
    rows = std::move(table.TableData);
    return true;
}

// Maps an id to a position in rows, so the vector must not be reordered afterwards. When an id
// occurs twice, the first row wins.
template <class Row>
std::unordered_map<int, std::size_t> Index(const std::vector<Row>& rows) {
    std::unordered_map<int, std::size_t> index;
    for (std::size_t i = 0; i < rows.size(); ++i) index.try_emplace(rows[i].id, i);
    return index;
}

}  // namespace

std::shared_ptr<const GameTables> GameTables::Load(const std::filesystem::path& folder, std::string& error) {
    auto tables = std::make_shared<GameTables>();
    std::vector<ConstData> constants;
    // Stops at the first table that fails, so error describes that one.
    if (!ReadTable<WoodCarvingTable>(folder, tables->carvings_, error) ||
        !ReadTable<ItemTable>(folder, tables->items_, error) ||
        !ReadTable<GoodsItemTable>(folder, tables->goods_, error) ||
        !ReadTable<AdsTable>(folder, tables->ads_, error) ||
        !ReadTable<WoodRewardTable>(folder, tables->woodRewards_, error) ||
        !ReadTable<ConstDataTable>(folder, constants, error) ||
        !ReadTable<IAPTable>(folder, tables->products_, error)) {
        return nullptr;
    }
    tables->carvingIndex_ = Index(tables->carvings_);
    tables->itemIndex_ = Index(tables->items_);
    tables->goodsIndex_ = Index(tables->goods_);
    tables->adsIndex_ = Index(tables->ads_);
    tables->woodRewardIndex_ = Index(tables->woodRewards_);
    for (const ConstData& c : constants) tables->constants_.try_emplace(c.id, c.valueInt);
    // Checked at load so that later code can count on these constants. Zero is accepted.
    for (const int id : {kConstStartingWood, kConstMatePrice, kConstSealedLetterWood, kConstRepeatStoryWood}) {
        const auto it = tables->constants_.find(id);
        if (it == tables->constants_.end() || it->second < 0) {
            error = (folder / "ConstDataTable.json").string() + ": constant " + std::to_string(id) +
                    " is missing or negative";
            return nullptr;
        }
    }
    // Row 1000, when present, sets the overall limit directly; otherwise the limits of all rows
    // are added, so 5, 3 and 10 contribute 18.
    if (const Ads* total = tables->AdsRow(1000)) {
        tables->adTotalLimit_ = total->chanceLimit;
    } else {
        for (const Ads& row : tables->ads_) tables->adTotalLimit_ += row.chanceLimit;
    }
    return tables;
}

// The result points into products_ and is valid only while these tables are alive; null means no
// product has that pay_addr.
const IAP* GameTables::Product(std::string_view payAddr) const {
    for (const IAP& row : products_) {
        if (row.pay_addr == payAddr) return &row;
    }
    return nullptr;
}

std::shared_ptr<const GameTables> SharedGameTables(const std::filesystem::path& folder, std::string& error) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::shared_ptr<const GameTables>> loaded;
    // Held during loading too, so simultaneous first callers read the files once. A failed load is
    // not remembered, and the next call tries again.
    std::lock_guard lock(mutex);
    const auto it = loaded.find(folder);
    if (it != loaded.end()) return it->second;
    std::shared_ptr<const GameTables> tables = GameTables::Load(folder, error);
    if (tables) loaded.emplace(folder, tables);
    return tables;
}

}  // namespace server
