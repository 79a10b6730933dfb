#pragma once
// A line of the credits. The table record holds the rows in file order.
#include <vector>

#include "engine/json/Record.h"

struct Staff {
    int id = 0;
    int title = 0;   // text id
    int name = 0;    // text id
    int word = 0;    // text id
};
ENGINE_JSON_RECORD(Staff, id, title, name, word)

struct StaffTable {
    static constexpr const char* Name = "StaffTable";
    std::vector<Staff> TableData;
};
ENGINE_JSON_RECORD(StaffTable, TableData)
