#pragma once
// A tutorial step; no flow reads the table, the record keeps the file's form. The table record holds the rows in
// file order.
#include <string>
#include <vector>

#include "engine/json/Record.h"

struct Tutorial {
    int id = 0;
    int type = 0;
    int arrowType = 0;
    int nextId = 0;
    int delay = 0;
    bool isForced = false;
    int resType = 0;
    int resId = 0;
    std::string tipText;
    std::string path;
};
ENGINE_JSON_RECORD(Tutorial, id, type, arrowType, nextId, delay, isForced, resType, resId, tipText, path)

struct TutorialTable {
    static constexpr const char* Name = "TutorialTable";
    std::vector<Tutorial> TableData;
};
ENGINE_JSON_RECORD(TutorialTable, TableData)
