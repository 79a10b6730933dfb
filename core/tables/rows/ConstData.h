#pragma once
// A tuning constant, read as an integer, a real number or a text. The table record holds the rows in file order.
#include <string>
#include <vector>

#include "engine/json/Record.h"

struct ConstData {
    int id = 0;
    int valueInt = 0;
    float valueFloat = 0.0f;
    std::string valueString;
};
ENGINE_JSON_RECORD(ConstData, id, valueInt, valueFloat, valueString)

struct ConstDataTable {
    static constexpr const char* Name = "ConstDataTable";
    std::vector<ConstData> TableData;
};
ENGINE_JSON_RECORD(ConstDataTable, TableData)
