#pragma once

#include <string>
#include <vector>

namespace assets_check {

enum class ColumnType { Int, Float, Text, Bool };

struct Column {
    std::string name;
    ColumnType type;
};

struct TableSchema {
    std::string name;  // table record name, also the file name under Data/Table
    std::vector<Column> columns;
};

// The 24 tables the game loads, with the columns of their row records.
const std::vector<TableSchema>& TableSchemas();
const TableSchema* FindSchema(const std::string& table);
const char* TypeName(ColumnType type);

}  // namespace assets_check
