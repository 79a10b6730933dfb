#pragma once
// An idle or relax animation of a character. The table record holds the rows in file order.
#include <string>
#include <vector>

#include "engine/json/Record.h"

struct CharAnimate {
    int id = 0;
    int charId = 0;
    bool isFirst = false;
    int position = 0;
    std::string res;        // animator trigger or state name
    float state1 = 0.0f;    // weights by the old man's state
    float state2 = 0.0f;
    float state3 = 0.0f;
    float state4 = 0.0f;
    int basicWeight = 0;
    int seasonCond = 0;
    int daynightCond = 0;
    int weatherCond = 0;
    int partnerCond = 0;
    int Bonus = 0;
};
ENGINE_JSON_RECORD(CharAnimate, id, charId, isFirst, position, res, state1, state2, state3, state4, basicWeight,
                   seasonCond, daynightCond, weatherCond, partnerCond, Bonus)

struct CharAnimateTable {
    static constexpr const char* Name = "CharAnimateTable";
    std::vector<CharAnimate> TableData;
};
ENGINE_JSON_RECORD(CharAnimateTable, TableData)
