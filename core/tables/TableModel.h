#pragma once
// The shape every configuration table shares: a model created on first use
// that loads "Data/Table/<table record name>" once, keeps it for the process
// and never changes it, and finds rows by id.
//
//     class ItemModel : public TableModel<ItemModel, ItemTable> { ... };
//
// A lookup by id gives the first row with that id in file order; the index
// built at load time gives exactly that answer without a scan. Rows are
// returned by pointer into the table, valid for the whole process.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/tables/FileUtility.h"
#include "engine/base/LogSink.h"

namespace table_detail {

template <class Table>
Table LoadTable() {
    const std::string path = std::string("Data/Table/") + Table::Name;
    if (auto table = FileUtility::LoadJson<Table>(path)) {
        if (table->TableData.empty()) {
            engine::LogSink::Write(engine::LogSeverity::Warning, std::string(Table::Name) + " holds no rows");
        }
        return std::move(*table);
    }
    engine::LogSink::Write(engine::LogSeverity::Error,
                           std::string(Table::Name) + " could not be loaded; its lookups find nothing");
    return Table{};
}

}  // namespace table_detail

template <class Derived, class Table>
class TableModel {
public:
    using Row = typename decltype(Table::TableData)::value_type;

    static Derived& Instance() {
        static Derived instance;
        return instance;
    }

    TableModel(const TableModel&) = delete;
    TableModel& operator=(const TableModel&) = delete;

    const Table SData;
    // First row index of each id.
    const std::unordered_map<int, std::size_t> fastDict;

protected:
    TableModel() : SData(table_detail::LoadTable<Table>()), fastDict(Index(SData.TableData)) {}
    ~TableModel() = default;

    const std::vector<Row>& Rows() const { return SData.TableData; }

    const Row* FindById(int id) const {
        const auto it = fastDict.find(id);
        return it == fastDict.end() ? nullptr : &SData.TableData[it->second];
    }

private:
    static std::unordered_map<int, std::size_t> Index(const std::vector<Row>& rows) {
        std::unordered_map<int, std::size_t> index;
        index.reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) index.try_emplace(rows[i].id, i);
        return index;
    }
};
