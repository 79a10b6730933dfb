#pragma once
// A picture by icon id. The table record holds the rows in file order.
#include <string>
#include <vector>

#include "engine/json/Record.h"

struct TexIcon {
    int number = 0;        // not read
    int id = 0;
    std::string picName;
};
ENGINE_JSON_RECORD(TexIcon, number, id, picName)

struct TexIconTable {
    static constexpr const char* Name = "TexIconTable";
    std::vector<TexIcon> TableData;
};
ENGINE_JSON_RECORD(TexIconTable, TableData)
