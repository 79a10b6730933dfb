#pragma once
// A text in three languages; texts are addressed everywhere by this id. The table record holds the rows in file
// order.
#include <string>
#include <vector>

#include "engine/json/Record.h"

struct Doc {
    int id = 0;
    std::string content_chs;   // simplified Chinese
    std::string content_eng;   // English
    std::string content_hk;    // traditional Chinese
};
ENGINE_JSON_RECORD(Doc, id, content_chs, content_eng, content_hk)

struct DocTable {
    static constexpr const char* Name = "DocTable";
    std::vector<Doc> TableData;
};
ENGINE_JSON_RECORD(DocTable, TableData)
