#pragma once
// A visitor's letter. The table record holds the rows in file order.
#include <vector>

#include "engine/json/Record.h"

struct StoryMail {
    int id = 0;
    int title = 0;     // text id
    int content = 0;   // text id
    int name = 0;      // text id
    int icon = 0;      // icon id
};
ENGINE_JSON_RECORD(StoryMail, id, title, content, name, icon)

struct StoryMailTable {
    static constexpr const char* Name = "StoryMailTable";
    std::vector<StoryMail> TableData;
};
ENGINE_JSON_RECORD(StoryMailTable, TableData)
