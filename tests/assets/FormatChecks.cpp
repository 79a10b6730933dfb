/*
 * Compares every table with its declared columns and also runs the whole series of data checks.
 * CheckFormat goes through the schemas, so a table without a schema is not looked at. RunAllChecks
 * puts the load problems first and then appends the findings of each check in a fixed order.
 */
#include "assets/AssetChecks.h"
#include "assets/TableSchema.h"

#include <set>

namespace assets_check {

namespace {

// An integer such as 3 satisfies both Int and Float, whereas 3.0 satisfies only Float. The return
// after the switch covers values outside the enumerators.
bool HasType(const nlohmann::json& value, ColumnType type) {
    switch (type) {
        case ColumnType::Int: return value.is_number_integer();
        case ColumnType::Float: return value.is_number();
        case ColumnType::Text: return value.is_string();
        case ColumnType::Bool: return value.is_boolean();
    }
    return false;
}

}  // namespace

Problems CheckFormat(const DataSet& data) {
    Problems problems;
    for (const auto& schema : TableSchemas()) {
        if (!data.tables.contains(schema.name)) {
            problems.push_back(schema.name + ".json: table missing or unreadable");
            continue;
        }
        std::set<int> ids;
        std::size_t index = 0;
        for (const auto& row : data.Rows(schema.name)) {
            // Counted before the skip below, so the number is the row's position starting at 1. It
            // identifies rows that are not objects and so have no id to print.
            ++index;
            if (!row.is_object()) {
                problems.push_back(schema.name + ".json row " + std::to_string(index) + ": not an object");
                continue;
            }
            const auto label = RowLabel(schema.name, row);
            for (const auto& column : schema.columns) {
                const auto it = row.find(column.name);
                if (it == row.end()) {
                    problems.push_back(label + " column '" + column.name + "': missing");
                } else if (!HasType(*it, column.type)) {
                    problems.push_back(label + " column '" + column.name + "': must be " + TypeName(column.type));
                }
            }
            // The reverse direction of the loop above: a misspelt key gives two messages, the
            // proper column missing and the written one unknown.
            for (const auto& item : row.items()) {
                bool known = false;
                for (const auto& column : schema.columns) {
                    known = known || column.name == item.key();
                }
                if (!known) {
                    problems.push_back(label + " column '" + item.key() + "': not a column of " + schema.name +
                                       " (misspelt?)");
                }
            }
            // Rows without an integer id share the fallback -999999, so the second of them is also
            // reported as a duplicate.
            const int id = IntOf(row, "id");
            if (!ids.insert(id).second) {
                problems.push_back(label + ": duplicate id (lookups only ever find the first row)");
            }
        }
    }
    return problems;
}

Problems RunAllChecks(const DataSet& data) {
    Problems all = data.loadProblems;
    // The list deduces a single function pointer type, so a check added here must take just the
    // data set and return Problems. No check is skipped when an earlier one has found something.
    for (auto check : {CheckFormat, CheckReferences, CheckFixedIds, CheckCalendar, CheckProgress, CheckStoryPicks,
                       CheckDialogues, CheckLines, CheckTexts}) {
        auto found = check(data);
        all.insert(all.end(), found.begin(), found.end());
    }
    return all;
}

}  // namespace assets_check
