#pragma once
// A special cut-scene. The table record holds the rows in file order.
#include <string>
#include <vector>

#include "engine/json/Record.h"

struct EventCutScene {
    int id = 0;
    std::string res;        // cut-scene name
    float state1 = 0.0f;    // weights by the old man's state 0, 1, 2
    float state2 = 0.0f;
    float state3 = 0.0f;
    int basicWeight = 0;
    int seasonCond = 0;
    int daynightCond = 0;
    int weatherCond = 0;
    int partnerCond = 0;
    int Bonus = 0;
};
ENGINE_JSON_RECORD(EventCutScene, id, res, state1, state2, state3, basicWeight, seasonCond, daynightCond, weatherCond,
                   partnerCond, Bonus)

struct EventCutSceneTable {
    static constexpr const char* Name = "EventCutSceneTable";
    std::vector<EventCutScene> TableData;
};
ENGINE_JSON_RECORD(EventCutSceneTable, TableData)
