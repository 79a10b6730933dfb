#pragma once
// A voice-over line of the old man. The table record holds the rows in file order.
#include <vector>

#include "engine/json/Record.h"

struct Voiceover {
    int id = 0;
    int type = 0;           // 1 place line, 2 global line
    int sceneCond = 0;      // 1 front yard, 2 house, 3 backyard, -1 any
    int seasonCond = 0;
    int daynightCond = 0;
    int weatherCond = 0;
    int oldCond = 0;        // the old man's state plus one, -1 any
    int extraCond = 0;      // situation value 0 to 5, -1 any
    int desc = 0;           // text id
};
ENGINE_JSON_RECORD(Voiceover, id, type, sceneCond, seasonCond, daynightCond, weatherCond, oldCond, extraCond, desc)

struct VoiceoverTable {
    static constexpr const char* Name = "VoiceoverTable";
    std::vector<Voiceover> TableData;
};
ENGINE_JSON_RECORD(VoiceoverTable, TableData)
